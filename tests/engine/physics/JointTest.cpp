#include "engine/physics/Joint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;
constexpr int Links = 6;
constexpr float LinkLength = 0.5f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A chain of capsules lying along +x, each a child of the one before, as the bones of a ragdoll
/// are; each is jointed to its parent at its own start. The root lies inactive until switched
/// on, as a ragdoll's root bone does.
class JointChain : public ::testing::Test {
protected:
    JointChain() {
        engine.logger().SetEchoToStderr(false);
        SceneObject& ground = engine.CreateObject("ground");
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(glm::vec3(60.f, 1.f, 60.f));

        Transform* parent = nullptr;
        for (int i = 0; i < Links; ++i) {
            SceneObject& link = engine.CreateObject("link" + std::to_string(i), parent);
            if (parent) {
                link.transform().SetLocalPosition({LinkLength, 0.f, 0.f});
            } else {
                link.transform().SetPosition({0.f, 4.f, 0.f});
            }
            link.AddComponent<CapsuleCollider>(0.1f, LinkLength, glm::vec3(LinkLength / 2.f, 0.f, 0.f),
                                               CapsuleCollider::Axis::X);
            Rigidbody& rb = link.AddComponent<Rigidbody>();
            rb.SetMass(3.f);
            if (i > 0) {
                Joint& j = link.AddComponent<Joint>();
                j.SetConnectedBody(links.back()->GetComponent<Rigidbody>());
            }
            links.push_back(&link);
            parent = &link.transform();
        }
        links[0]->SetActive(false);
    }

    /// How far apart each link's start is from the end of the link before it, at worst.
    float WorstGap() const {
        float worst = 0.f;
        for (int i = 1; i < Links; ++i) {
            const glm::vec3 end = links[i - 1]->transform().TransformPoint({LinkLength, 0.f, 0.f});
            worst = std::max(worst, glm::length(links[i]->transform().position() - end));
        }
        return worst;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }

    Engine engine;
    std::vector<SceneObject*> links;
};

TEST_F(JointChain, FallsOntoTheGroundAndStaysConnected) {
    Step(5);
    EXPECT_EQ(links[0]->transform().position().y, 4.f) << "switched off, it hangs where it was";
    links[0]->SetActive(true);
    for (SceneObject* l : links) {
        ASSERT_TRUE(l->GetComponent<Joint>() == nullptr || l->GetComponent<Joint>()->isConnected());
    }
    EXPECT_EQ(engine.Service<PhysicsWorld>().jointCount(), Links - 1);

    float worstWhileFalling = 0.f;
    for (int i = 0; i < 180; ++i) {
        Step(1);
        worstWhileFalling = std::max(worstWhileFalling, WorstGap());
    }
    EXPECT_LT(worstWhileFalling, 0.05f);
    for (SceneObject* l : links) {
        const glm::vec3 p = l->transform().position();
        ASSERT_TRUE(Finite(p));
        EXPECT_NEAR(p.y, 0.1f, 0.05f) << l->name() << " lies on the ground";
    }
}

TEST_F(JointChain, FliesFromABlastWithoutComingApart) {
    links[0]->SetActive(true);
    Step(1);
    // A blast under the middle of the chain, as the ragdoll of a unit caught by an airstrike.
    for (SceneObject* l : links) l->GetComponent<Rigidbody>()->AddExplosionForce(3000.f, {1.5f, 3.f, 0.5f}, 6.f);
    float highest = 0.f, worstGap = 0.f, fastest = 0.f;
    for (int i = 0; i < 300; ++i) {
        Step(1);
        for (SceneObject* l : links) {
            ASSERT_TRUE(Finite(l->transform().position())) << "frame " << i;
            highest = std::max(highest, l->transform().position().y);
            fastest = std::max(fastest, glm::length(l->GetComponent<Rigidbody>()->velocity()));
        }
        worstGap = std::max(worstGap, WorstGap());
    }
    EXPECT_GT(highest, 6.f) << "thrown up";
    EXPECT_LT(fastest, 40.f) << "no link is flung off by a numerical blow-up";
    // A blast many times harder than an airstrike's stretches the joints for a few frames
    // (at the blast and on landing) but never tears them.
    EXPECT_LT(worstGap, 0.15f);
    EXPECT_LT(WorstGap(), 0.01f) << "together again at rest";
    for (SceneObject* l : links) EXPECT_LT(l->transform().position().y, 0.5f) << l->name() << " came down again";
}

TEST_F(JointChain, ADisabledJointLetsGo) {
    links[0]->SetActive(true);
    Joint& last = *links[Links - 1]->GetComponent<Joint>();
    last.SetEnabled(false);
    EXPECT_EQ(engine.Service<PhysicsWorld>().jointCount(), Links - 2);
    // The last link falls free; hold the rest up by the root.
    links[0]->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Step(60);
    EXPECT_GT(glm::length(links[Links - 1]->transform().position() -
                          links[Links - 2]->transform().TransformPoint({LinkLength, 0.f, 0.f})),
              0.5f);
}

TEST_F(JointChain, DestroyingPartOfTheChainDropsItsJointsAndTheRestCarriesOn) {
    links[0]->SetActive(true);
    Step(10);
    engine.Destroy(links[3]);  // and the links below it, its children
    Step(120);
    PhysicsWorld& physics = engine.Service<PhysicsWorld>();
    EXPECT_EQ(physics.jointCount(), 2);
    EXPECT_EQ(physics.objectCount(), 1 + 3);  // the ground and three links
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(links[static_cast<std::size_t>(i)]->transform().position().y, 0.1f, 0.05f);
}

}  // namespace
}  // namespace horde
