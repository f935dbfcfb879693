/*
 * Simulates one emitter's particles on the CPU. Play restarts the clock and emits the burst, then
 * each Update emits what the rate has built up, moves the particles and drops expired ones. Stop
 * only ends emission, as Update moves particles whether or not the effect is emitting. Emit is the
 * one place where particles are created, so the cap is kept there.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace horde {

// The definition can stay out of the header because its callers are all in this file.
template <typename F>
void ParticleEffect::ForEachInTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleEffect*> all;
    sceneObject().GetComponentsInChildren(all, true);
    for (auto* e : all) f(*e);
}

void ParticleEffect::OnEnable() {
    _renderPart.Join(*this);
    // Enabling the effect again does not replay it, nor does enabling it after an explicit Play.
    // Children are left out because each plays from its own OnEnable.
    if (playOnAwake && !_playedOnce) Play(false);
}

void ParticleEffect::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleEffect& e) {
        e._playedOnce = true;
        e._emitting = true;
        e._age = 0.f;
        e._emitDebt = 0.f;
        e.Emit(e.burstCount);
    });
}

void ParticleEffect::Stop(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleEffect& e) { e._emitting = false; });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleEffect& e) { e._particles.clear(); });
}

void ParticleEffect::Emit(int count) {
    // Reserving the full cap once means adding particles never reallocates the list.
    if (_particles.capacity() < MaxParticles) _particles.reserve(MaxParticles);
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().up();
    const bool aroundAxis = shape == Shape::Ring || emitRadius > 0.f;
    const glm::vec3 acrossA = aroundAxis ? transform().right() : glm::vec3(0.f);
    const glm::vec3 acrossB = aroundAxis ? transform().forward() : glm::vec3(0.f);
    // A private generator keeps effects out of the game's random sequence: the look of smoke
    // must not change which human a zombie picks.
    auto next = [this] {
        // This xorshift never reaches zero from a nonzero seed; a zero seed would stay zero
        // forever. The low 24 bits are scaled to 0 to 1, both ends included.
        _seed ^= _seed << 13;
        _seed ^= _seed >> 17;
        _seed ^= _seed << 5;
        return static_cast<float>(_seed & 0xFFFFFF) / 16777215.f;
    };
    for (int i = 0; i < count && _particles.size() < MaxParticles; ++i) {
        glm::vec3 dir(next() * 2.f - 1.f, next() * 2.f - 1.f, next() * 2.f - 1.f);
        // A vector this short has no reliable direction to normalize, so the up axis replaces it.
        if (glm::dot(dir, dir) < 1e-4f) dir = forward;
        dir = glm::normalize(dir);
        if (shape == Shape::Trail) dir = glm::normalize(dir * 0.2f + forward);
        // The lift is along world y and the result is not normalized again, so steeper splashes
        // also fly faster.
        if (shape == Shape::Splash) dir.y = std::abs(dir.y) + 0.3f;
        glm::vec3 start = origin;
        if (aroundAxis) {
            // Only effects that ask for it draw the angle, so the others keep their sequence.
            const float angle = next() * 6.2831853f;
            const glm::vec3 radial = std::cos(angle) * acrossA + std::sin(angle) * acrossB;
            start += radial * emitRadius;
            if (shape == Shape::Ring) dir = radial;
        }
        _particles.push_back({start, dir * speed * (0.5f + 0.5f * next()), 0.f});
    }
}

glm::vec4 ParticleEffect::ColorAt(float particleAge) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division.
    const float t = particleLifetime > 0.f ? std::clamp(particleAge / particleLifetime, 0.f, 1.f) : 1.f;
    return glm::mix(startColor, endColor, t);
}

float ParticleEffect::SizeAt(float particleAge) const {
    const float t = particleLifetime > 0.f ? std::clamp(particleAge / particleLifetime, 0.f, 1.f) : 1.f;
    return startSize + (endSize - startSize) * t;
}

void ParticleEffect::Update() {
    const float dt = Time::deltaTime();
    if (_emitting) {
        _age += dt;
        _emitDebt += dt * ratePerSecond;
        // The fraction is carried over so that the rate holds at any frame length. At 40 per
        // second and steps of 1/32 s the debt grows by 1.25: three steps emit 1 particle and the
        // fourth emits 2.
        const int n = static_cast<int>(std::floor(_emitDebt));
        _emitDebt -= static_cast<float>(n);
        Emit(n);
        // Tested after emitting, so the step that reaches the duration still adds its particles.
        if (!looping && _age >= duration) _emitting = false;
    }
    for (auto& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts on this step's movement,
        // including that of particles just emitted.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= particleLifetime; });
}

}  // namespace horde
