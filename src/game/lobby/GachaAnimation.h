#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class FadingGroup;

/// The summon window's flat reveal: a rotating glow behind the summon icon, light rays growing
/// out of it, and a white light shield that covers the change to the result before the whole
/// animation fades away. Runs on real time, as the window it belongs to does.
class GachaAnimation : public Component {
public:
    static constexpr float BackLightsFadeDuration = 1.f;
    /// Seconds per turn of the glow; it turns without end until the next Play.
    static constexpr float BackLightsTurnDuration = 4.f;
    static constexpr float BackLightsTurnDegrees = 359.f;
    static constexpr float RayGrowDuration = 2.f;
    static constexpr float RayWidthScale = 2.4f;
    static constexpr float ShieldDelay = 1.f;
    static constexpr float ShieldFadeDuration = 1.f;
    static constexpr float RootFadeDelay = 0.2f;
    static constexpr float RootFadeDuration = 0.3f;

    /// Plays the reveal from its start; `onComplete` runs when the shield has turned opaque,
    /// which is when the caller swaps in the result underneath.
    void Play(std::function<void()> onComplete);
    /// Cancels every tween of the animation; nothing it promised is called any more.
    void Kill();

    Ref<FadingGroup> _cvgRoot;
    Ref<FadingGroup> _cvgBackLights;
    Ref<SceneObject> _trfBackLights;
    std::vector<Ref<SceneObject>> _trfBackLightRays;
    Ref<SceneObject> _trfIcon;
    Ref<FadingGroup> _cvgLightShield;

private:
    void OnShieldOpaque(const std::function<void()>& onComplete);
};

}  // namespace horde
