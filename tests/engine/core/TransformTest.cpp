#include "engine/core/Transform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace horde {
namespace {

constexpr float Tolerance = 1e-4f;

// Angles read back near straight up or down lose precision with the cosine of the pitch.
constexpr float DegreeTolerance = 0.01f;

#define EXPECT_VEC3_NEAR(actual, expected)                     \
    do {                                                       \
        const glm::vec3 a_ = (actual), e_ = (expected);        \
        EXPECT_NEAR(a_.x, e_.x, Tolerance) << "x of " #actual; \
        EXPECT_NEAR(a_.y, e_.y, Tolerance) << "y of " #actual; \
        EXPECT_NEAR(a_.z, e_.z, Tolerance) << "z of " #actual; \
    } while (0)

/// The gap between two angles in degrees, the short way round (359.99 is next to 0).
float AngleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.f)); }

/// Quaternions q and -q are the same rotation.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

TEST(Transform, WorldAndLocalPositionsRoundTripUnderARotatedScaledParent) {
    struct Case {
        glm::vec3 parentPosition, parentEuler, parentScale;
        glm::vec3 local, world;
        const char* reason;
    };
    const Case cases[] = {
        {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 0}, {10, 0, 0}, "the parent's origin"},
        {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {12, 0, 0}, "forward turns to +x and doubles"},
        {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {10, 0, -2}, "right turns to -z"},
        {{10, 0, 0}, {0, 90, 0}, {2, 1, 3}, {1, 1, 1}, {13, 1, -2}, "scale applies before the turn"},
        {{0, 5, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 2}, {0, 3, 0}, "a positive pitch points forward down"},
        {{1, 2, 3}, {0, 180, 0}, {0.5f, 0.5f, 0.5f}, {4, 0, 2}, {-1, 2, 2}, "a half turn, shrunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Engine engine;
        Transform& parent = engine.CreateObject("Parent").transform();
        parent.SetLocalPosition(c.parentPosition);
        parent.SetLocalEulerAngles(c.parentEuler);
        parent.SetLocalScale(c.parentScale);
        Transform& child = engine.CreateObject("Child", &parent).transform();

        child.SetLocalPosition(c.local);
        EXPECT_VEC3_NEAR(child.position(), c.world);
        EXPECT_VEC3_NEAR(parent.TransformPoint(c.local), c.world);
        EXPECT_VEC3_NEAR(parent.InverseTransformPoint(c.world), c.local);

        child.SetLocalPosition(glm::vec3(0.f));
        child.SetPosition(c.world);
        EXPECT_VEC3_NEAR(child.localPosition(), c.local);

        const glm::quat turn = Transform::Euler({0, 30, 0});
        child.SetRotation(turn);
        EXPECT_TRUE(SameRotation(child.rotation(), turn));
        EXPECT_TRUE(SameRotation(parent.rotation() * child.localRotation(), turn));
        EXPECT_VEC3_NEAR(child.lossyScale(), c.parentScale);
    }
}

TEST(Transform, SetParentKeepsEitherTheWorldOrTheLocalPlacement) {
    Engine engine;
    Transform& parent = engine.CreateObject("Parent").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2.f));
    Transform& kept = engine.CreateObject("KeepsWorld").transform();
    Transform& moved = engine.CreateObject("KeepsLocal").transform();
    for (Transform* t : {&kept, &moved}) {
        t->SetLocalPosition({12, 1, 0});
        t->SetLocalEulerAngles({0, 90, 0});
    }

    kept.SetParent(&parent, true);
    EXPECT_VEC3_NEAR(kept.position(), glm::vec3(12, 1, 0));
    EXPECT_TRUE(SameRotation(kept.rotation(), Transform::Euler({0, 90, 0})));
    EXPECT_VEC3_NEAR(kept.lossyScale(), glm::vec3(1.f));
    EXPECT_VEC3_NEAR(kept.localPosition(), glm::vec3(0, 0.5f, 1));
    EXPECT_VEC3_NEAR(kept.localScale(), glm::vec3(0.5f));
    EXPECT_TRUE(SameRotation(kept.localRotation(), glm::quat(1, 0, 0, 0)));

    moved.SetParent(&parent, false);
    EXPECT_VEC3_NEAR(moved.localPosition(), glm::vec3(12, 1, 0));
    EXPECT_VEC3_NEAR(moved.position(), glm::vec3(10, 2, -24));
    EXPECT_VEC3_NEAR(moved.forward(), glm::vec3(0, 0, -1));  // two quarter turns about y

    kept.SetParent(nullptr, true);
    EXPECT_VEC3_NEAR(kept.position(), glm::vec3(12, 1, 0));
    EXPECT_VEC3_NEAR(kept.localScale(), glm::vec3(1.f));
    EXPECT_EQ(engine.sceneRoots().size(), 2u);
    EXPECT_EQ(parent.childCount(), 1u);
}

TEST(Transform, CachedWorldValuesFollowEveryChangeAbove) {
    Engine engine;
    Transform& root = engine.CreateObject("Root").transform();
    Transform& middle = engine.CreateObject("Middle", &root).transform();
    Transform& leaf = engine.CreateObject("Leaf", &middle).transform();
    middle.SetLocalPosition({0, 0, 1});
    leaf.SetLocalPosition({0, 0, 1});
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(0, 0, 2));

    // Reading the middle first refreshes it and the root but leaves the leaf to catch up.
    root.SetLocalPosition({5, 0, 0});
    EXPECT_VEC3_NEAR(middle.position(), glm::vec3(5, 0, 1));
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(5, 0, 2));

    middle.SetLocalPosition({0, 0, 3});
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(5, 0, 4));

    root.SetLocalEulerAngles({0, 90, 0});
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(9, 0, 0));
    EXPECT_VEC3_NEAR(leaf.forward(), glm::vec3(1, 0, 0));

    root.SetLocalScale(glm::vec3(2.f));
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(13, 0, 0));

    // Moving the leaf under another parent uses that parent's fresh values.
    Transform& other = engine.CreateObject("Other").transform();
    EXPECT_VEC3_NEAR(other.position(), glm::vec3(0.f));
    other.SetLocalPosition({0, 7, 0});
    leaf.SetParent(&other, false);
    EXPECT_VEC3_NEAR(leaf.position(), glm::vec3(0, 7, 1));
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    struct Case {
        glm::vec3 euler, axis, expected;
        const char* reason;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "a quarter turn about y faces +x"},
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}, "the other way faces -x"},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "a positive pitch looks down"},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "a positive roll lifts the right side"},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, "roll before yaw: right goes up and stays up"},
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}, "pitch before yaw: up tips forward, then turns to +x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_VEC3_NEAR(Transform::Euler(c.euler) * c.axis, c.expected);
    }
}

TEST(Transform, ToEulerInvertsEuler) {
    struct Case {
        glm::vec3 euler, expected;  // as read back, wrapped into [0, 360]
        const char* reason;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, "identity"},
        {{30, 45, 60}, {30, 45, 60}, "all three axes"},
        {{-30, 200, 10}, {330, 200, 10}, "negative angles come back wrapped"},
        {{10, -90, 0}, {10, 270, 0}, "a turn to the left"},
        {{89, 0, 45}, {89, 0, 45}, "close to straight down"},
        {{89.5f, 20, 45}, {89.5f, 20, 45}, "closer still: a steep camera keeps its yaw and roll"},
        {{-89.7f, 0, 30}, {270.3f, 0, 30}, "nearly straight up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const glm::quat q = Transform::Euler(c.euler);
        const glm::vec3 back = Transform::ToEuler(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LT(AngleGap(back[axis], c.expected[axis]), DegreeTolerance) << "axis " << axis << ": " << back[axis];
            EXPECT_GE(back[axis], 0.f);
            EXPECT_LE(back[axis], 360.f);
        }
        EXPECT_TRUE(SameRotation(Transform::Euler(back), q));
    }
    // Straight down, yaw and roll are the same axis: the angles may differ, the rotation may not.
    const glm::quat down = Transform::Euler({90, 30, 10});
    EXPECT_TRUE(SameRotation(Transform::Euler(Transform::ToEuler(down)), down));
}

TEST(Transform, LookAtTurnsForwardToTheTargetKeepingUpUp) {
    Engine engine;
    Transform& t = engine.CreateObject("Looker").transform();
    t.SetPosition({1, 0, 1});
    t.LookAt({5, 0, 1});
    EXPECT_VEC3_NEAR(t.forward(), glm::vec3(1, 0, 0));
    EXPECT_VEC3_NEAR(t.up(), glm::vec3(0, 1, 0));
    EXPECT_NEAR(t.eulerAngles().y, 90.f, DegreeTolerance);
    t.LookAt({1, 0, -3});
    EXPECT_VEC3_NEAR(t.forward(), glm::vec3(0, 0, -1));
    EXPECT_VEC3_NEAR(t.right(), glm::vec3(-1, 0, 0));
}

}  // namespace
}  // namespace horde
