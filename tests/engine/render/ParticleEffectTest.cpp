/*
 * Starts effects by hand and inspects their particles directly, with no camera or renderer
 * involved. The first test looks at a burst before any engine step, so positions and velocities
 * are still those of emission; the second steps the engine and checks where a steady stream has
 * drifted by then. Directions are random, so the checks use bounds instead of exact values.
 */
#include "engine/render/ParticleEffect.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

struct EmissionCase {
    const char* why;
    ParticleEffect::Shape shape;
    float radius;
    glm::vec3 turn;  // Euler degrees of the effect's object
};

// Particles emitted at once, before any step: where they start and which way they fly.
TEST(ParticleEffect, EmitsFromACircleRoundItsUpAxisAndRingsFlyOutAcrossIt) {
    const EmissionCase cases[] = {
        {"a ring from the centre spreads flat", ParticleEffect::Shape::Ring, 0.f, {0.f, 0.f, 0.f}},
        {"a ring with a radius starts on its circle", ParticleEffect::Shape::Ring, 2.f, {0.f, 0.f, 0.f}},
        {"a turned ring lies across its turned axis", ParticleEffect::Shape::Ring, 2.f, {90.f, 0.f, 0.f}},
        {"a trail with a radius rises as a hollow column", ParticleEffect::Shape::Trail, 1.5f, {0.f, 0.f, 0.f}},
        {"a burst without a radius keeps to its position", ParticleEffect::Shape::Burst, 0.f, {0.f, 0.f, 0.f}},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.why);
        Engine engine;
        SceneObject& obj = engine.CreateObject("Fx");
        obj.transform().SetLocalPosition({3.f, 1.f, -2.f});
        obj.transform().SetLocalEulerAngles(c.turn);
        auto& fx = obj.AddComponent<ParticleEffect>();
        fx.playOnAwake = false;
        fx.shape = c.shape;
        fx.emitRadius = c.radius;
        fx.burstCount = 64;
        fx.ratePerSecond = 0.f;
        fx.speed = 4.f;
        // With a rate of 0 the burst is the sole source, which makes the count exactly 64. No step
        // follows, so nothing has moved or aged.
        fx.Play(false);
        ASSERT_EQ(fx.particleCount(), 64);

        const glm::vec3 centre = obj.transform().position();
        // Measuring against the object's own up axis lets the turned case share the checks: its 90
        // degrees about x lay that axis level.
        const glm::vec3 up = obj.transform().up();
        int quadrants[4] = {0, 0, 0, 0};
        for (const ParticleEffect::Particle& p : fx.particles()) {
            const glm::vec3 offset = p.position - centre;
            EXPECT_NEAR(glm::dot(offset, up), 0.f, 1e-4f) << "off the plane through the position";
            EXPECT_NEAR(glm::length(offset), c.radius, 1e-4f);
            const float s = glm::length(p.velocity);
            // Speeds may vary between half and full, here 2 to 4.
            EXPECT_GE(s, 0.5f * fx.speed - 1e-4f);
            EXPECT_LE(s, fx.speed + 1e-4f);
            const glm::vec3 dir = p.velocity / s;
            if (c.shape == ParticleEffect::Shape::Ring) {
                EXPECT_NEAR(glm::dot(dir, up), 0.f, 1e-4f) << "a ring particle leaves its plane";
                // Without a radius the offset has no length, so there is no outward direction to
                // compare with.
                if (c.radius > 0.f) {
                    EXPECT_NEAR(glm::dot(dir, offset / c.radius), 1.f, 1e-4f) << "not straight out from the centre";
                }
                const float a = glm::dot(dir, obj.transform().right()), b = glm::dot(dir, obj.transform().forward());
                // The two signs form an index from 0 to 3: left and forward gives 1 + 0, left and
                // backward 1 + 2 = 3.
                ++quadrants[(a >= 0.f ? 0 : 1) + (b >= 0.f ? 0 : 2)];
            } else if (c.shape == ParticleEffect::Shape::Trail) {
                EXPECT_GT(glm::dot(dir, up), 0.9f) << "a trail particle does not rise";
            }
        }
        if (c.shape == ParticleEffect::Shape::Ring) {
            // An even spread would put about 16 of the 64 in each quarter; asking for 5 leaves
            // room for chance.
            for (int q : quadrants) EXPECT_GT(q, 4) << "the ring leaves a side empty";
        }
    }
}

TEST(ParticleEffect, AHollowColumnKeepsItsRadiusAsItRises) {
    Engine engine;
    SceneObject& obj = engine.CreateObject("Column");
    auto& fx = obj.AddComponent<ParticleEffect>();
    fx.playOnAwake = false;
    fx.shape = ParticleEffect::Shape::Trail;
    fx.emitRadius = 1.5f;
    fx.burstCount = 0;
    fx.ratePerSecond = 60.f;
    fx.duration = 0.5f;
    fx.particleLifetime = 1.f;
    fx.speed = 3.f;
    fx.Play(false);
    // Thirty steps cover the half second of emission, about 30 particles at 60 a second. They live
    // for a full second, so none has expired when they are counted.
    for (int i = 0; i < 30; ++i) engine.Step(Frame);
    ASSERT_GT(fx.particleCount(), 20);
    for (const ParticleEffect::Particle& p : fx.particles()) {
        EXPECT_GT(p.position.y, 0.f);
        // The little spread of a trail may drift a particle off the circle, never to its middle.
        const float fromAxis = glm::length(glm::vec2(p.position.x, p.position.z));
        // The allowed drift grows with age: at 0.5 seconds and speed 3 it is 0.3, so the distance
        // from the axis must lie between 1.2 and 1.8.
        EXPECT_GT(fromAxis, 1.5f - 0.2f * p.age * fx.speed - 1e-3f) << "at age " << p.age;
        EXPECT_LT(fromAxis, 1.5f + 0.2f * p.age * fx.speed + 1e-3f) << "at age " << p.age;
    }
}

}  // namespace
}  // namespace horde
