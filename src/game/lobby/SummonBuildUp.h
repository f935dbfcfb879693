#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class FadingGroup;
class Light;
class ParticleEffect;

/// The charge before a summoned boss shows: over `_chargeSeconds` the summoning circle's light
/// swells, sparks gather over the pedestal ever faster, the guide's "Summoning..." pulses and
/// the camera leans in, trembling at the end. `Release` lets it all go with the flash in which
/// the boss appears; the light and the camera then settle back. Runs on scaled time, so it
/// stands still under the quit dialog as the summon itself does.
class SummonBuildUp : public Component {
public:
    enum class Phase { Rest, Charging, Settling };

    void Update() override;

    /// Starts the charge from rest; called as the summon sequence starts.
    void Play();
    /// The boss appears: the charge ends in a flare that dies down.
    void Release();
    /// Back to rest at once, as when the screen is left.
    void Stop();

    Phase phase() const { return _phase; }
    /// How far the charge has come, 0 to 1 (1 once released).
    float charge() const { return _charge; }

    /// From the start of the sequence to the draw: the summon sequence sets it.
    float _chargeSeconds = 1.2f;
    Ref<Light> _lightGlow;
    float _glowRest = 1.5f;
    float _glowPeak = 6.f;
    /// Sparks rising over the circle; their emission runs from rest to peak over the charge.
    Ref<ParticleEffect> _fxCharge;
    float _chargeRateRest = 8.f;
    float _chargeRatePeak = 220.f;
    Ref<FadingGroup> _cvgGuide;
    /// The stage camera, moved by `_cameraPush` (in its parent's space) at the peak.
    Ref<SceneObject> _trfCamera;
    glm::vec3 _cameraPush{0.f, -0.25f, 1.6f};
    /// Seconds the flare takes to die down after the release.
    float _settleSeconds = 0.8f;

private:
    void Apply(float glow, float push, float tremble);

    Phase _phase = Phase::Rest;
    float _elapsed = 0.f;
    float _charge = 0.f;
    bool _cameraRestKnown = false;
    glm::vec3 _cameraRest{0.f};
};

}  // namespace horde
