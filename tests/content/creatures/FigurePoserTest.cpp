#include "content/creatures/FigurePoser.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/creatures/CreatureAnimations.h"
#include "content/creatures/CreatureParts.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

/// One figure on its own, stepped at a fixed frame time with no renderer (so it is always posed).
struct Figure {
    explicit Figure(bool zombie) {
        engine.logger().SetEchoToStderr(false);
        root = &engine.CreateObject("Unit");
        model = &CreatureParts::Model(*root, *root, zombie, CreatureParts::Look{}, nullptr);
        animator = model->GetComponent<Animator>();
        body = model->transform().Find("Body");
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / Frame)); i < n; ++i) engine.Step(Frame);
    }
    Transform& Part(const char* name) const { return *body->Find(name); }
    // Legs turn about x only, so their swing is the angle of that one turn (positive: foot back).
    float Pitch(const char* name) const {
        const glm::quat q = Part(name).localRotation();
        return glm::degrees(2.f * std::atan2(q.x, q.w));
    }

    Engine engine;
    SceneObject* root = nullptr;
    SceneObject* model = nullptr;
    Animator* animator = nullptr;
    Transform* body = nullptr;
};

TEST(FigurePoser, WalkingSwingsTheLegsInOppositePhaseAboutTheHips) {
    Figure f(true);
    ASSERT_NE(f.body, nullptr);
    f.animator->SetFloat("HP", 100.f);
    f.Run(CreatureAnimations::RiseLength + 0.2f);  // up from the ground first
    const glm::vec3 hipL = f.Part("LegL").localPosition() + glm::vec3(0.f, 0.5f * f.Part("LegL").localScale().y, 0.f);
    f.animator->SetFloat("CurrentVelocity", 1.5f);
    f.Run(0.5f);  // into the walk and past the blend
    ASSERT_EQ(f.animator->currentState(0).clipName, "walk");
    float widest = 0.f, lowest = 0.f, highest = 0.f;
    for (int i = 0; i < 48; ++i) {  // one stride and a bit
        f.Run(Frame);
        const float left = f.Pitch("LegL");
        EXPECT_NEAR(left, -f.Pitch("LegR"), 1.f) << "frame " << i;
        widest = std::max(widest, std::abs(left));
        lowest = std::min(lowest, left);
        highest = std::max(highest, left);
        // The top of the leg stays at the hip however far it swings.
        const Transform& leg = f.Part("LegL");
        const glm::vec3 top =
            leg.localPosition() + leg.localRotation() * glm::vec3(0.f, 0.5f * leg.localScale().y, 0.f);
        EXPECT_NEAR(glm::distance(top, hipL), 0.f, 1e-3f) << "frame " << i;
    }
    EXPECT_GT(widest, 15.f);
    // Both ways within a stride: forward and back, not a limp held to one side.
    EXPECT_LT(lowest, -10.f);
    EXPECT_GT(highest, 10.f);
}

TEST(FigurePoser, DyingEndsLyingOnTheBackOnTheGround) {
    for (bool zombie : {true, false}) {
        SCOPED_TRACE(zombie ? "zombie" : "human");
        Figure f(zombie);
        f.animator->SetFloat("HP", 100.f);
        f.Run(CreatureAnimations::RiseLength + 0.2f);
        const float standingHead = f.Part("Head").position().y;
        EXPECT_GT(standingHead, 1.4f);
        f.animator->SetFloat("HP", 0.f);
        f.Run(CreatureAnimations::DieLength + 0.5f);
        ASSERT_EQ(f.animator->currentState(0).clipName, "afterdie");
        const glm::vec3 head = f.Part("Head").position();
        EXPECT_LT(head.y, 0.4f);
        EXPECT_GT(head.y, 0.4f * f.Part("Head").localScale().y) << "lying on the ground, not in it";
        EXPECT_LT(head.z, -1.2f) << "fallen backwards";
        // The torso lies flat: its up axis points along the ground.
        EXPECT_LT(std::abs(f.Part("Torso").up().y), 0.3f);
        for (const char* part : {"Torso", "Hips", "LegL", "LegR"}) {
            const Transform& t = f.Part(part);
            // Lying on its back, a box's depth is what stands off the ground.
            EXPECT_GT(t.position().y - 0.5f * t.localScale().z, -0.03f) << part << " sunk into the ground";
        }
    }
}

TEST(FigurePoser, AZombieRisesFromLyingWithoutAFrameStandingFirst) {
    Figure f(true);
    f.Run(Frame);
    EXPECT_LT(f.Part("Head").position().y, 0.5f);
    f.Run(CreatureAnimations::RiseLength + 0.5f);
    EXPECT_GT(f.Part("Head").position().y, 1.4f);
}

}  // namespace
}  // namespace horde
