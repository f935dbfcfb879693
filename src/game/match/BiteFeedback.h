#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Camera;
class Canvas;
class Image;
class MainCharacterController;
class RectTransform;
class TextLabel;

/// Answers every bite of the player's boss as it lands: a "+1" that rises over the boss and
/// fades, a ring that bursts out round the spot, and a bump of the HUD's horde count. It watches
/// the boss's horde grow (a bitten human joins it the moment it dies), so a giant that joins
/// counts too. Popups and bursts come from small fixed pools laid out by the HUD; a bite while
/// every popup shows takes the oldest.
class BiteFeedback : public Component {
public:
    struct Popup {
        Ref<RectTransform> rect;
        Ref<TextLabel> label;
        float age = -1.f;   // seconds; below 0: free
        float drift = 0.f;  // canvas units sideways, so popups of quick bites fan out
    };
    struct Burst {
        Ref<RectTransform> rect;
        Ref<Image> image;
        float age = -1.f;
    };

    void LateUpdate() override;

    /// Bites answered since the current boss took the field.
    int answered() const { return _answered; }

    std::vector<Popup> _popups;
    std::vector<Burst> _bursts;
    /// The HUD's horde count: its text follows the horde, and it bumps on each gain.
    Ref<TextLabel> _lblHordeCount;
    /// The canvas the popups lie on, for turning screen pixels into its units.
    Ref<Canvas> _canvas;
    /// World units above the boss's feet where the popups start.
    float headHeight = 2.4f;

    static constexpr float PopupLife = 0.9f;   // seconds
    static constexpr float PopupRise = 80.f;   // canvas units over its life
    static constexpr float BurstLife = 0.35f;  // seconds
    static constexpr float BurstFrom = 24.f;   // canvas units across
    static constexpr float BurstTo = 110.f;
    static constexpr float BumpLife = 0.3f;   // seconds
    static constexpr float BumpScale = 0.5f;  // extra share of the font size at the bump's peak
    static constexpr glm::vec4 BumpColor{1.f, 0.86f, 0.3f, 1.f};

private:
    void Answer(int gained);
    void ResetFor(MainCharacterController* boss);
    Camera* ScreenCamera();

    Ref<MainCharacterController> _boss;
    Ref<Camera> _camera;
    int _lastCount = 0;
    int _answered = 0;
    int _nextDrift = 0;
    float _bumpAge = -1.f;
    float _baseFontSize = 0.f;
    glm::vec4 _baseColor{1.f};
};

}  // namespace horde
