/*
 * Drives the charge before a summon through three phases: rest, charging and settling. Play starts
 * the charge, Release turns it into a flare that dies down by itself, and Stop drops everything
 * back to rest at once. Update advances the current phase from the elapsed time, and Apply turns
 * the result into light and camera position.
 */
#include "game/lobby/SummonBuildUp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/FadingGroup.h"

namespace horde {

namespace {
// The last stretch of the charge trembles, harder as it nears the draw.
constexpr float TrembleFrom = 0.65f;
constexpr float TrembleAmplitude = 0.05f;
constexpr float TrembleHertz = 23.f;
// The guide pulses twice a second between these alphas.
constexpr float GuidePulseHertz = 2.f;
constexpr float GuideAlphaLow = 0.35f;
// The flare at the release outshines the peak of the charge.
constexpr float FlareFactor = 1.6f;
}  // namespace

void SummonBuildUp::Play() {
    // The rest position is taken once. A replay during settling would otherwise record the pushed
    // camera as its rest, and the camera would creep further with each summon.
    if (SceneObject* cam = _trfCamera.get(); cam && !_cameraRestKnown) {
        _cameraRest = cam->transform().localPosition();
        _cameraRestKnown = true;
    }
    _phase = Phase::Charging;
    _elapsed = 0.f;
    _charge = 0.f;
    if (ParticleEffect* sparks = _fxCharge.get()) {
        sparks->Clear(true);
        sparks->ratePerSecond = _chargeRateRest;
        sparks->Play(true);
    }
    if (FadingGroup* guide = _cvgGuide.get()) {
        guide->DOKill();
        guide->SetAlpha(1.f);
        guide->sceneObject().SetActive(true);
    }
    Apply(_glowRest, 0.f, 0.f);
}

void SummonBuildUp::Release() {
    // Without a charge or flare under way there is nothing to release, so a call at rest causes no
    // flash.
    if (_phase == Phase::Rest) return;
    _phase = Phase::Settling;
    _elapsed = 0.f;
    _charge = 1.f;
    if (ParticleEffect* sparks = _fxCharge.get()) sparks->Stop(true);
    if (FadingGroup* guide = _cvgGuide.get()) guide->sceneObject().SetActive(false);
    Apply(_glowPeak * FlareFactor, 1.f, 0.f);
}

void SummonBuildUp::Stop() {
    _phase = Phase::Rest;
    _elapsed = 0.f;
    _charge = 0.f;
    if (ParticleEffect* sparks = _fxCharge.get()) {
        sparks->Stop(true);
        sparks->Clear(true);
    }
    if (FadingGroup* guide = _cvgGuide.get()) guide->sceneObject().SetActive(false);
    Apply(_glowRest, 0.f, 0.f);
}

void SummonBuildUp::Update() {
    if (_phase == Phase::Rest) return;
    _elapsed += Time::deltaTime();
    if (_phase == Phase::Charging) {
        // A length of zero or less counts as already complete, which avoids the division. A full
        // charge holds at 1 until Release or Stop.
        const float t = _chargeSeconds > 0.f ? std::min(_elapsed / _chargeSeconds, 1.f) : 1.f;
        _charge = t;
        // Slow at first and rushing at the end, as a charge should feel.
        const float eased = t * t;
        if (ParticleEffect* sparks = _fxCharge.get()) {
            sparks->ratePerSecond = _chargeRateRest + (_chargeRatePeak - _chargeRateRest) * eased;
        }
        if (FadingGroup* guide = _cvgGuide.get()) {
            // The cosine starts at its top, so the pulse begins at alpha 1, as Play set it, and
            // dips to 0.35 a quarter of a second later.
            const float wave = 0.5f + 0.5f * std::cos(_elapsed * GuidePulseHertz * 6.2831853f);
            guide->SetAlpha(GuideAlphaLow + (1.f - GuideAlphaLow) * wave);
        }
        // Rescales the last stretch to 0 to 1, so the shaking sets in without a jump: t = 0.825
        // gives 0.175 / 0.35 = 0.5.
        const float tremble = t > TrembleFrom ? (t - TrembleFrom) / (1.f - TrembleFrom) : 0.f;
        Apply(_glowRest + (_glowPeak - _glowRest) * eased, eased, tremble);
        return;
    }
    // Settling: the flare dies down to rest and the camera eases back.
    const float t = _settleSeconds > 0.f ? std::min(_elapsed / _settleSeconds, 1.f) : 1.f;
    // Falls fast and then eases out: halfway through, a quarter of the flare and of the camera
    // push is left.
    const float left = (1.f - t) * (1.f - t);
    Apply(_glowRest + (_glowPeak * FlareFactor - _glowRest) * left, left, 0.f);
    if (t >= 1.f) _phase = Phase::Rest;
}

void SummonBuildUp::Apply(float glow, float push, float tremble) {
    if (Light* light = _lightGlow.get()) light->intensity = glow;
    if (SceneObject* cam = _trfCamera.get(); cam && _cameraRestKnown) {
        const float shake = tremble * TrembleAmplitude;
        const glm::vec3 jitter(shake * std::sin(_elapsed * TrembleHertz * 6.2831853f),
                               shake * std::sin(_elapsed * TrembleHertz * 4.1f), 0.f);
        // Computed from the rest position each time, so push and jitter do not add up over frames.
        cam->transform().SetLocalPosition(_cameraRest + _cameraPush * push + jitter);
    }
}

}  // namespace horde
