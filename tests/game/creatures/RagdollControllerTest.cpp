/*
 * Checks what a blast does to a ragdoll's bones and what activation changes. A small builder wires
 * a controller to one switched-off bone, and the single test then blasts the same model three
 * times: with no listed bodies, with the body listed but inactive, and after activation.
 */
#include "game/creatures/RagdollController.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A model whose ragdoll is one bone, 1 unit east of the origin, switched off.
struct RagdollModel {
    explicit RagdollModel(Engine& engine) {
        SceneObject& model = engine.CreateObject("Model");
        ragdoll = &model.AddComponent<RagdollController>();
        SceneObject& root = engine.CreateObject("Hips", &model.transform());
        root.transform().SetPosition({1.f, 0.f, 0.f});
        // Switched off before the collider and body are added, so the first listed push meets a
        // body that has not been active.
        root.SetActive(false);
        root.AddComponent<SphereCollider>(0.2f);
        bone = &root.AddComponent<Rigidbody>();
        // Without gravity, the velocity read later comes from the blasts alone.
        bone->SetUseGravity(false);
        ragdoll->_trfBoneRoot = &root;
    }
    RagdollController* ragdoll = nullptr;
    Rigidbody* bone = nullptr;
};

TEST(RagdollController, ThrowsEveryBoneAwayFromTheBlastWhetherOrNotItIsOn) {
    test::TestWorld world;
    RagdollModel model(world.engine);
    model.ragdoll->ApplyExplosionForce({0.f, 0.f, 0.f});
    EXPECT_EQ(model.bone->velocity(), glm::vec3(0.f)) << "a ragdoll without listed bodies is left alone";

    model.ragdoll->_rigidBodies = {model.bone};
    model.ragdoll->ApplyExplosionForce({0.f, 0.f, 0.f});
    // Saved as the baseline: the push after activation must raise x above this value, not merely
    // above zero.
    const glm::vec3 kept = model.bone->velocity();
    EXPECT_GT(kept.x, 0.f) << "an inactive bone keeps the push for when it is switched on";
    EXPECT_FALSE(model.ragdoll->trfBoneRoot()->sceneObject().activeSelf());

    model.ragdoll->Activate();
    EXPECT_TRUE(model.ragdoll->trfBoneRoot()->sceneObject().activeSelf());
    model.ragdoll->ApplyExplosionForce({0.f, 0.f, 0.f});
    world.Step();
    EXPECT_GT(model.bone->velocity().x, kept.x) << "and an active one takes a second push on top";
}

}  // namespace
}  // namespace horde
