#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Camera;
class Canvas;
class RectTransform;
class TextLabel;
enum class SteeringMode : int;

/// Teaches a new player the match, one short hint at the moment each matters: how to steer as
/// the match begins, biting when the first human comes near, the safe circle when it first
/// shrinks. Each shows once in all (the settings record remembers it), goes by itself after a
/// few seconds or when it is done with, and a tap on it skips it. It sits below the boss on
/// screen and moves above it when the boss would be under it.
class FirstMatchHints : public Component {
public:
    enum class Hint { None = -1, Steering = 0, Bite = 1, SafeCircle = 2 };

    static constexpr const char* BiteText = "Bite humans to grow your horde";
    static constexpr const char* SafeCircleText =
        "The safe circle is shrinking: outside it you lose health.\nFollow the green line back in.";
    /// The steering hint for the way the boss steers now, with the other way and where to switch.
    static std::string SteeringText(SteeringMode mode);

    /// Longest time each hint stays, in match seconds (it waits while the match is paused).
    static constexpr float SteeringSeconds = 9.f;
    static constexpr float BiteSeconds = 6.f;
    static constexpr float SafeCircleSeconds = 7.f;
    /// The steering hint goes once the player has steered this long.
    static constexpr float SteeredEnough = 3.f;
    /// A human this near the boss (world units) brings the bite hint.
    static constexpr float NearHumanDistance = 10.f;

    void Update() override;
    void OnDisable() override;
    /// The tap on the hint: it goes now, and stays seen.
    void OnBtnHintClick();
    Hint showing() const { return _showing; }

    // --- assigned in the scene ---
    /// The hint's panel, a button; hidden while no hint shows.
    Ref<RectTransform> _rtHint;
    Ref<TextLabel> _lblHint;
    Ref<Canvas> _canvas;
    /// Canvas units from the bottom of the canvas to the bottom of the panel, where it sits
    /// below the boss; and from the top to its top, where it goes when the boss stands in the
    /// lower place. Both centred across. Where both would cover the boss it waits unseen.
    float lowerMargin = 28.f;
    float upperMargin = 210.f;

private:
    void Show(Hint hint);
    void Hide();
    Hint Due();
    /// Puts the panel where it leaves the boss in view, or hides it while there is no such place.
    void PlaceClearOfBoss();
    /// Whether the panel, where it is now, covers any of the boss's box on screen.
    bool CoversBoss(const RectTransform& panel);
    Camera* ScreenCamera();

    Hint _showing = Hint::None;
    float _shownFor = 0.f;
    float _steeredFor = 0.f;
    float _sinceHumanCheck = 0.f;
    int _minionsWhenShown = 0;
    Ref<Camera> _camera;
};

}  // namespace horde
