#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderPart.h"

namespace horde {

/// A particle effect (explosion, smoke trail, blood splash). Emission and live particles are
/// simulated on the CPU; playing and stopping reach child effects too, as one effect is usually
/// several layered emitters.
class ParticleEffect : public Component {
public:
    /// Burst and Sparkle fly every way, Trail mostly along the effect's up axis, Splash up and
    /// out; Ring flies outward across the plane normal to the up axis (a shock ring, a pool).
    enum class Shape { Burst, Trail, Splash, Sparkle, Ring };

    // --- authored settings ---
    Shape shape = Shape::Burst;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    float startSize = 0.5f;
    float endSize = 1.5f;
    float particleLifetime = 1.f;  // seconds a particle lives
    float duration = 1.f;          // seconds the effect emits; ignored when looping
    float ratePerSecond = 40.f;    // continuous emission
    int burstCount = 0;            // particles emitted at once when playing starts
    float speed = 3.f;
    float gravity = 0.f;
    /// Particles start on a circle of this radius round the up axis, at random angles; 0 starts
    /// them all at the effect's position. A Trail with a radius rises as a hollow column.
    float emitRadius = 0.f;
    bool looping = false;
    bool playOnAwake = true;

    void OnEnable() override;
    void OnDisable() override { _renderPart.Leave(*this); }
    void Update() override;

    void Play(bool withChildren = true);
    /// Stops emitting; live particles run out their lifetime.
    void Stop(bool withChildren = true);
    /// Removes every live particle at once.
    void Clear(bool withChildren = true);
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float age() const { return _age; }

    /// One live particle, in world space.
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };
    const std::vector<Particle>& particles() const { return _particles; }
    /// Colour and size of a particle at its age, for drawing.
    glm::vec4 ColorAt(float particleAge) const;
    float SizeAt(float particleAge) const;

    /// Enough for the densest effect; emission beyond it is dropped rather than allocated.
    static constexpr std::size_t MaxParticles = 256;

private:
    RenderPart _renderPart{RenderPart::Kind::Particles};
    template <typename F>
    void ForEachInTree(bool withChildren, F&& f);
    void Emit(int count);

    bool _emitting = false;
    bool _playedOnce = false;
    float _age = 0.f;
    float _emitDebt = 0.f;
    std::uint32_t _seed = 0x9E3779B9u;
    std::vector<Particle> _particles;
};

}  // namespace horde
