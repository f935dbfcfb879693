/*
 * Tests small helpers that move, parent and remove scene objects: a follower that keeps its
 * separation from a target, functions over the children of a transform, and a timer that destroys
 * its own object. Destruction happens at the end of a frame, so the tests step before they look.
 * Where they ask whether an object is gone they hold a Ref, which then turns false, while a plain
 * reference would be left dangling.
 */
#include <gtest/gtest.h>

#include "game/util/SelfDestroyer.h"
#include "game/util/TransformExtension.h"
#include "game/util/TransformFollower.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

TEST(TransformFollower, KeepsTheCapturedOffsetAndStopsWhenTheTargetGoes) {
    TestWorld world;
    SceneObject& target = world.engine.CreateObject("Target");
    SceneObject& followerObj = world.engine.CreateObject("Follower");
    followerObj.transform().SetPosition({0.f, 5.f, -3.f});
    auto& follower = followerObj.AddComponent<TransformFollower>();
    follower.AutoDisableWhenTargetIsNull = true;
    // The offset is taken here: (0, 5, -3) minus the target at the origin. Once the target is at
    // (10, 0, 10) the follower goes to (10, 5, 7).
    follower.SetTarget(&target.transform());
    world.Step();
    target.transform().SetPosition({10.f, 0.f, 10.f});
    world.Step();
    EXPECT_EQ(followerObj.transform().position(), glm::vec3(10.f, 5.f, 7.f));

    world.engine.Destroy(&target);
    world.Step();  // the target goes at the end of this frame
    world.Step();  // the follower notices on the next
    EXPECT_EQ(followerObj.transform().position(), glm::vec3(10.f, 5.f, 7.f)) << "stays where it was";
    EXPECT_FALSE(followerObj.activeSelf());
}

TEST(TransformFollower, AnEmptyTargetKeepsTheOffsetAndIgnoreOffsetSitsOnTheTarget) {
    TestWorld world;
    SceneObject& a = world.engine.CreateObject("A");
    SceneObject& b = world.engine.CreateObject("B");
    b.transform().SetPosition({4.f, 0.f, 0.f});
    SceneObject& followerObj = world.engine.CreateObject("Follower");
    followerObj.transform().SetPosition({0.f, 2.f, 0.f});
    auto& follower = followerObj.AddComponent<TransformFollower>();
    follower.SetTarget(&a.transform());
    follower.SetTarget(nullptr);
    follower.UpdatePosition();
    EXPECT_EQ(followerObj.transform().position(), glm::vec3(0.f, 2.f, 0.f));
    follower.SetTarget(&b.transform());  // the separation at this moment replaces the old one
    b.transform().SetPosition({5.f, 0.f, 0.f});
    follower.UpdatePosition();
    // The offset was taken with B at x = 4: (0, 2, 0) - (4, 0, 0) = (-4, 2, 0). With B at x = 5
    // that gives (1, 2, 0).
    EXPECT_EQ(followerObj.transform().position(), glm::vec3(1.f, 2.f, 0.f));
    follower.IgnoreOffset = true;
    follower.UpdatePosition();
    EXPECT_EQ(followerObj.transform().position(), glm::vec3(5.f, 0.f, 0.f));
}

TEST(TransformExtension, DeletesChildrenButTheExceptionsAndSetsLayersDeep) {
    TestWorld world;
    SceneObject& root = world.engine.CreateObject("Root");
    SceneObject& keep = world.engine.CreateObject("Keep", &root.transform());
    SceneObject& drop = world.engine.CreateObject("Drop", &root.transform());
    SceneObject& grandchild = world.engine.CreateObject("Grandchild", &drop.transform());
    SceneObject& deep = world.engine.CreateObject("Deep", &grandchild.transform());

    // Deep lies three levels below the root and Keep one, so the checks cover both a direct child
    // and the far end of the tree.
    TransformExtension::SetLayerRecursively(root.transform(), 7);
    EXPECT_EQ(deep.layer(), 7);
    EXPECT_EQ(keep.layer(), 7);

    Ref<SceneObject> dropRef(&drop), grandRef(&grandchild), keepRef(&keep);
    TransformExtension::DeleteAllChildren(root.transform(), {&keep.transform()});
    world.Step();
    EXPECT_FALSE(dropRef);
    EXPECT_FALSE(grandRef) << "grandchildren go with their parents";
    EXPECT_TRUE(keepRef);

    TransformExtension::DeleteAllChildren(root.transform(), {&keep.transform()});  // every child excepted
    TransformExtension::DeleteAllChildren(keep.transform());                       // no children: nothing happens
    world.Step();
    EXPECT_TRUE(keepRef);

    TransformExtension::DisableAllChildren(root.transform());
    EXPECT_FALSE(keep.activeSelf());
    SceneObject& moved = world.engine.CreateObject("Moved");
    moved.transform().SetLocalPosition({3.f, 3.f, 3.f});
    TransformExtension::SetParentOrigin(moved.transform(), &keep.transform());
    // SetParentOrigin clears the local position as well as changing the parent, so the (3, 3, 3)
    // set before is lost.
    EXPECT_EQ(moved.transform().localPosition(), glm::vec3(0.f));
    EXPECT_EQ(moved.transform().parent(), &keep.transform());
}

TEST(SelfDestroyer, CountsFromItsFirstFrameAndCallsBackOnceBeforeGoing) {
    TestWorld world;
    SceneObject& obj = world.engine.CreateObject("Fx");
    Ref<SceneObject> ref(&obj);
    auto& destroyer = obj.AddComponent<SelfDestroyer>();
    int calls = 0;
    bool existedAtCall = false;
    destroyer.Setup([&](SelfDestroyer& d) {
        ++calls;
        // A Ref taken inside the callback shows whether the object still exists at that moment.
        // The answer is copied to a local, because the object is gone by the time it is checked.
        existedAtCall = static_cast<bool>(Ref<SceneObject>(&d.sceneObject()));
    });
    destroyer.SetupDelayDuration(1.f);
    destroyer.SetupDelayDuration(0.5f);  // only the last count runs
    world.StepSeconds(0.4);
    EXPECT_TRUE(ref);
    // This makes 0.6 s in all, beyond the 0.5 s count but short of the 1 s one, so the object
    // going now shows that the second call replaced the first.
    world.StepSeconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(existedAtCall);
}

TEST(SelfDestroyer, WithoutACallbackGoesSilently) {
    TestWorld world;
    SceneObject& obj = world.engine.CreateObject("Fx");
    Ref<SceneObject> ref(&obj);
    // Setting the field directly, with neither Setup nor SetupDelayDuration called, is enough for
    // the count to run.
    obj.AddComponent<SelfDestroyer>()._delayDuration = 0.1f;
    world.StepSeconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 0);
}

}  // namespace
}  // namespace horde
