#include "engine/core/SceneObject.h"

#include <algorithm>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/HookRecorder.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

TEST(SceneObject, DeactivatingDisablesTheBranchAndStopsItsRoutines) {
    HookLog log;
    Engine engine;
    Recorder& parent = AddRecorded(engine, log, "Parent");
    Recorder& child = AddRecorded(engine, log, "Child", &parent.transform());
    engine.Step(Frame);
    const RoutineId routine = child.StartRoutine(child.IENoteAfterFrames(2, "routine"));

    log.clear();
    parent.sceneObject().SetActive(false);
    EXPECT_EQ(log, (HookLog{"Parent.OnDisable", "Child.OnDisable"}));
    EXPECT_FALSE(engine.routines().IsRunning(routine));
    EXPECT_TRUE(child.sceneObject().activeSelf());
    EXPECT_FALSE(child.sceneObject().activeInHierarchy());
    EXPECT_FALSE(child.isActiveAndEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StepAndTake(engine, log), HookLog{}) << "an inactive branch gets no hooks";

    log.clear();
    parent.sceneObject().SetActive(true);
    EXPECT_EQ(log, (HookLog{"Parent.OnEnable", "Child.OnEnable"}));
    // Already started, so no second Start; the stopped routine stays stopped.
    EXPECT_EQ(StepAndTake(engine, log),
              (HookLog{"Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"}));
    EXPECT_EQ(StepAndTake(engine, log),
              (HookLog{"Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"}));

    // A child switched off by itself stays off while its parent toggles.
    child.sceneObject().SetActive(false);
    log.clear();
    parent.sceneObject().SetActive(false);
    parent.sceneObject().SetActive(true);
    EXPECT_EQ(log, (HookLog{"Parent.OnDisable", "Parent.OnEnable"}));
    EXPECT_FALSE(child.sceneObject().activeInHierarchy());
}

TEST(SceneObject, ActiveInHierarchyFollowsEveryAncestor) {
    struct Case {
        bool root, middle, leaf;
        bool expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, true, true, true, "everything on"},
        {false, true, true, false, "an inactive root hides the whole branch"},
        {true, false, true, false, "an inactive parent in between is enough"},
        {true, true, false, false, "the leaf's own flag"},
        {false, false, false, false, "all off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        HookLog log;
        Engine engine;
        Recorder& root = AddRecorded(engine, log, "Root");
        Recorder& middle = AddRecorded(engine, log, "Middle", &root.transform());
        Recorder& leaf = AddRecorded(engine, log, "Leaf", &middle.transform());
        leaf.sceneObject().SetActive(c.leaf);
        middle.sceneObject().SetActive(c.middle);
        root.sceneObject().SetActive(c.root);
        EXPECT_EQ(leaf.sceneObject().activeInHierarchy(), c.expected);
        EXPECT_EQ(leaf.isActiveAndEnabled(), c.expected);
        EXPECT_EQ(leaf.sceneObject().activeSelf(), c.leaf);

        // Everything back on brings the leaf back with exactly one OnEnable.
        log.clear();
        root.sceneObject().SetActive(true);
        middle.sceneObject().SetActive(true);
        leaf.sceneObject().SetActive(true);
        EXPECT_TRUE(leaf.sceneObject().activeInHierarchy());
        EXPECT_EQ(std::count(log.begin(), log.end(), "Leaf.OnEnable"), c.expected ? 0 : 1);
    }
}

TEST(SceneObject, ReparentingUnderAnInactiveObjectDisablesTheComponents) {
    HookLog log;
    Engine engine;
    Recorder& shelf = AddRecorded(engine, log, "Shelf");
    Recorder& item = AddRecorded(engine, log, "Item");
    shelf.sceneObject().SetActive(false);

    log.clear();
    item.transform().SetParent(&shelf.transform());
    EXPECT_EQ(log, (HookLog{"Item.OnDisable"}));
    EXPECT_FALSE(item.sceneObject().activeInHierarchy());
    log.clear();
    item.transform().SetParent(nullptr);
    EXPECT_EQ(log, (HookLog{"Item.OnEnable"}));
    EXPECT_TRUE(item.sceneObject().activeInHierarchy());
}

TEST(SceneObject, SendMessageReachesOnlyTheComponentsThatRegisteredTheName) {
    HookLog log;
    Engine engine;
    SceneObject& target = engine.CreateObject("Target");
    auto listen = [&](Recorder& r, const std::string& message) {
        r.RegisterMessage(message, [&r](const MessageArg& arg) {
            r.Note(std::holds_alternative<float>(arg) ? "hit " + std::to_string(std::get<float>(arg)) : "hit");
        });
    };
    listen(target.AddComponent<Recorder>(log, "Body"), "OnHit");
    listen(target.AddComponent<Recorder>(log, "Healer"), "OnHeal");
    target.AddComponent<Recorder>(log, "Deaf");
    listen(target.AddComponent<Recorder>(log, "Armour"), "OnHit");
    SceneObject& bystander = engine.CreateObject("Bystander");
    listen(bystander.AddComponent<Recorder>(log, "Bystander"), "OnHit");

    log.clear();
    EXPECT_EQ(target.SendMessage("OnHit", 2.5f), 2);
    EXPECT_EQ(log, (HookLog{"Body.hit 2.500000", "Armour.hit 2.500000"}));

    log.clear();
    EXPECT_EQ(target.SendMessage("OnHit"), 2);
    EXPECT_EQ(log, (HookLog{"Body.hit", "Armour.hit"}));

    log.clear();
    EXPECT_EQ(target.SendMessage("OnMiss"), 0);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace horde
