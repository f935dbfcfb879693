/*
 * Drives a real Engine one Step at a time and compares the log written by Recorder components with
 * the exact hook order expected. Lambdas assigned to a Recorder's action members create, destroy
 * or instantiate from inside a hook, which reaches the moments where order matters. StepAndTake
 * clears the log before it steps, so its result holds that one frame and drops whatever setup
 * logged earlier. Ref handles are checked beside the log, since they show when an object is really
 * gone and not merely marked.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HookRecorder.h"

namespace horde {
namespace {

// Same step length that StepAndTake passes, so plain Step calls and logged frames advance time
// equally.
constexpr float Frame = 1.f / 60.f;

// The recorder notes a stage after the component hooks of that stage, so in the lists below
// "stage:Update" closes the Update stage rather than opening it.
TEST(Engine, RunsEachFrameInStageOrder) {
    HookLog log;
    Engine engine;
    // Stages are logged only from here on, because OnStage writes nothing while its log pointer is
    // null.
    engine.Service<StageRecorder>().log = &log;
    // A and B wake as they are created, but those notes are cleared before frame 1 and so do not
    // appear in its list.
    Recorder& a = AddRecorded(engine, log, "A");
    Recorder& b = AddRecorded(engine, log, "B");
    float probe = 0.f;
    const std::function<void(float)> setProbe = [&](float v) { probe = v; };
    // Three frames cover only 0.05 seconds, so the tween is still running in each of them and logs
    // one update ahead of the Tweens mark.
    engine.tweens().To<float>(&probe, 0.f, setProbe, 1.f, 10.f).OnUpdate([&] { log.push_back("tween"); });

    // Queued before the first Step, so the Input stage of frame 1 can take it in before A.Start
    // asks for it.
    engine.input().QueueKey("space", true);
    a.onStart = [](Recorder& r) {
        r.Note(Input::GetKeyDown("space") ? "saw space" : "missed space");  // the poll came first
        // With one NextFrame wait, a routine started in frame 1 notes itself in the Routines stage
        // of frame 2, not in the one that still follows in frame 1.
        r.StartRoutine(r.IENoteAfterFrames(1, "routine"));
    };
    a.onUpdate = [&](Recorder& r) {
        // The count reads 2 during the second Step, so the destroy and the create happen once, and
        // frames 1 and 3 pass through unchanged.
        if (Time::frameCount() != 2) return;
        r.engine().Destroy(&b.sceneObject());
        AddRecorded(r.engine(), log, "C");
    };

    const HookLog frame1 = StepAndTake(engine, log);
    EXPECT_EQ(frame1, (HookLog{"stage:Input", "A.Start", "A.saw space", "B.Start", "stage:Start", "A.Update",
                               "B.Update", "stage:Update", "stage:Routines", "stage:Animation", "tween", "stage:Tweens",
                               "stage:Navigation", "stage:Physics", "A.LateUpdate", "B.LateUpdate", "stage:LateUpdate",
                               "stage:Render", "stage:EndOfFrame"}));

    // B is destroyed and C created during A's Update: B lives out the frame and goes after
    // LateUpdate; C wakes at once but waits for the next frame to start and update.
    const HookLog frame2 = StepAndTake(engine, log);
    EXPECT_EQ(frame2,
              (HookLog{"stage:Input",     "stage:Start",      "A.Update",         "C.Awake",        "C.OnEnable",
                       "B.Update",        "stage:Update",     "A.routine",        "stage:Routines", "stage:Animation",
                       "tween",           "stage:Tweens",     "stage:Navigation", "stage:Physics",  "A.LateUpdate",
                       "B.LateUpdate",    "stage:LateUpdate", "stage:Render",     "B.OnDisable",    "B.OnDestroy",
                       "stage:EndOfFrame"}));

    // C now starts in the Start stage, ahead of A.Update, and updates after A where B used to be.
    // The finished routine adds nothing more.
    const HookLog frame3 = StepAndTake(engine, log);
    EXPECT_EQ(frame3, (HookLog{"stage:Input", "C.Start", "stage:Start", "A.Update", "C.Update", "stage:Update",
                               "stage:Routines", "stage:Animation", "tween", "stage:Tweens", "stage:Navigation",
                               "stage:Physics", "A.LateUpdate", "C.LateUpdate", "stage:LateUpdate", "stage:Render",
                               "stage:EndOfFrame"}));
}

// Components added by a build function stay asleep until that function returns. They then wake
// parent before child, in the order they were added, each getting Awake and OnEnable before the
// next one's Awake.
TEST(Engine, InstantiateWakesTheWholeTemplateOnceItIsBuilt) {
    HookLog log;
    Engine engine;
    bool sawSibling = false;
    bool sawLaterChild = false;
    glm::vec3 positionAtAwake{0.f};
    Recorder* sleeper = nullptr;

    Template t{"Unit", [&](SceneObject& root) {
                   Recorder& first = root.AddComponent<Recorder>(log, "Body");
                   first.onAwake = [&](Recorder& r) {
                       // The two are Body itself and Brain, which the build function adds only
                       // after this action is set.
                       sawSibling = r.sceneObject().components().size() == 2;
                       Transform* child = r.transform().Find("Weapon");
                       sawLaterChild = child && child->sceneObject().GetComponent<Recorder>();
                       positionAtAwake = r.transform().position();
                   };
                   root.AddComponent<Recorder>(log, "Brain");
                   Engine& e = root.engine();
                   e.CreateObject("Weapon", &root.transform()).AddComponent<Recorder>(log, "Weapon");
                   SceneObject& hidden = e.CreateObject("Sleeper", &root.transform());
                   // Switched off before it gets its component, so that component has nothing to
                   // wake it and is missing from the first log.
                   hidden.SetActive(false);
                   sleeper = &hidden.AddComponent<Recorder>(log, "Sleeper");
                   EXPECT_TRUE(log.empty()) << "a hook ran while the template was still being built";
               }};

    // glm takes w first, so this is the identity rotation. The position has to be applied before
    // Awake runs, which positionAtAwake checks.
    SceneObject* unit = engine.Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(log, (HookLog{"Body.Awake", "Body.OnEnable", "Brain.Awake", "Brain.OnEnable", "Weapon.Awake",
                            "Weapon.OnEnable"}));
    EXPECT_TRUE(sawSibling);
    EXPECT_TRUE(sawLaterChild);
    EXPECT_EQ(positionAtAwake, glm::vec3(1, 2, 3));

    // The inactive child's component wakes only when its object is activated.
    log.clear();
    sleeper->sceneObject().SetActive(true);
    EXPECT_EQ(log, (HookLog{"Sleeper.Awake", "Sleeper.OnEnable"}));

    // Outside instantiation a new component wakes at once.
    log.clear();
    unit->AddComponent<Recorder>(log, "Late");
    EXPECT_EQ(log, (HookLog{"Late.Awake", "Late.OnEnable"}));

    // Start comes before the first Update, in the order the components came alive.
    EXPECT_EQ(StepAndTake(engine, log),
              (HookLog{"Body.Start", "Brain.Start", "Weapon.Start", "Sleeper.Start", "Late.Start", "Body.Update",
                       "Brain.Update", "Weapon.Update", "Sleeper.Update", "Late.Update", "Body.LateUpdate",
                       "Brain.LateUpdate", "Weapon.LateUpdate", "Sleeper.LateUpdate", "Late.LateUpdate"}));
}

// A nested Instantiate is complete when it returns: Spark has had Awake and OnEnable before
// Spawner notes "spawned". The nested call must wake only its own objects; if it also woke the
// outer ones still waiting, Sibling would come before Spawner.OnEnable.
TEST(Engine, InstantiateInsideAwakeFinishesThatAwakeBeforeTheNextSiblingWakes) {
    HookLog log;
    Engine engine;
    const Template spark{"Spark", [&](SceneObject& root) { root.AddComponent<Recorder>(log, "Spark"); }};
    const Template unit{"Unit", [&](SceneObject& root) {
                            Recorder& spawner = root.AddComponent<Recorder>(log, "Spawner");
                            spawner.onAwake = [&](Recorder& r) {
                                r.engine().Instantiate(spark);
                                r.Note("spawned");
                            };
                            root.AddComponent<Recorder>(log, "Sibling");
                        }};

    engine.Instantiate(unit);
    EXPECT_EQ(log, (HookLog{"Spawner.Awake", "Spark.Awake", "Spark.OnEnable", "Spawner.spawned", "Spawner.OnEnable",
                            "Sibling.Awake", "Sibling.OnEnable"}));
}

// The object woken here is not part of the template being built. The log does not tell whether Hud
// wakes during the build or just after it, only that it wakes exactly once by the time Instantiate
// returns.
TEST(Engine, ActivatingAnObjectWhileATemplateIsBuiltStillWakesItsComponents) {
    HookLog log;
    Engine engine;
    SceneObject& hud = engine.CreateObject("Hud");
    // Inactive before the Recorder is added, so adding it logs nothing.
    hud.SetActive(false);
    hud.AddComponent<Recorder>(log, "Hud");
    ASSERT_TRUE(log.empty());

    // A scene builder or template that switches on an object made earlier.
    engine.Instantiate(Template{"Screen", [&](SceneObject&) { hud.SetActive(true); }});
    EXPECT_EQ(log, (HookLog{"Hud.Awake", "Hud.OnEnable"}));
    EXPECT_EQ(StepAndTake(engine, log), (HookLog{"Hud.Start", "Hud.Update", "Hud.LateUpdate"}));
}

TEST(Engine, DestroyWaitsForTheEndOfTheFrameThenEmptiesEveryHandleBelow) {
    HookLog log;
    Engine engine;
    Recorder& killer = AddRecorded(engine, log, "Killer");
    Recorder& victim = AddRecorded(engine, log, "Victim");
    Recorder& child = AddRecorded(engine, log, "Child", &victim.transform());
    // Handles to both objects and both components, because Destroy is given only the parent object
    // and the other three must empty along with it.
    const Ref<SceneObject> victimRef(&victim.sceneObject());
    const Ref<SceneObject> childRef(&child.sceneObject());
    const Ref<Recorder> victimPart(&victim);
    const Ref<Recorder> childPart(&child);
    // Gets every Start out of the way, so the frames logged later show only what the destruction
    // changes.
    engine.Step(Frame);

    bool presentInLateUpdate = false;
    killer.onUpdate = [&](Recorder& r) {
        r.engine().Destroy(&victim.sceneObject());
        r.engine().Destroy(&victim.sceneObject());  // twice is harmless
        // Destroy merely marks the object: the handle still resolves and destroyPending is already
        // true.
        EXPECT_TRUE(victimRef && victimRef->destroyPending());
    };
    // Runs later in the same frame than both Destroy calls, so all four handles and the lookup by
    // name must still succeed.
    killer.onLateUpdate = [&](Recorder&) {
        presentInLateUpdate = victimRef && childRef && victimPart && childPart && engine.FindObject("Child");
    };
    const HookLog frame = StepAndTake(engine, log);

    EXPECT_TRUE(presentInLateUpdate);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(victimPart);
    EXPECT_FALSE(childPart);
    EXPECT_EQ(engine.FindObject("Victim"), nullptr);
    EXPECT_EQ(engine.sceneRoots().size(), 1u);
    // Hooks run parent first, once each, after every LateUpdate.
    const HookLog tail(frame.end() - 4, frame.end());
    EXPECT_EQ(tail, (HookLog{"Victim.OnDisable", "Victim.OnDestroy", "Child.OnDisable", "Child.OnDestroy"}));

    // Both actions must go before the next frame: the first would call Destroy through `victim`, a
    // reference to a component that no longer exists.
    killer.onUpdate = nullptr;
    killer.onLateUpdate = nullptr;
    EXPECT_EQ(StepAndTake(engine, log), (HookLog{"Killer.Update", "Killer.LateUpdate"}));
}

// Each Update marks its own object and the next one and adds a new object, so the set being walked
// changes under the walk at every step.
TEST(Engine, DestroyingObjectsFromEveryUpdateOfTheWalkIsSafe) {
    HookLog log;
    Engine engine;
    constexpr int Count = 8;
    std::vector<Ref<SceneObject>> objects;
    objects.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        objects.emplace_back(&AddRecorded(engine, log, "N" + std::to_string(i)).sceneObject());
    }
    // Uses up the Start calls before the actions are set, so the next Step reaches all eight
    // updates with their actions in place.
    engine.Step(Frame);

    int updates = 0;
    for (int i = 0; i < Count; ++i) {
        Recorder* r = objects[static_cast<std::size_t>(i)]->GetComponent<Recorder>();
        // `i` is captured by value because the loop variable is gone by the time the action runs.
        r->onUpdate = [&, i](Recorder& self) {
            ++updates;
            Engine& e = self.engine();
            e.Destroy(&self.sceneObject());
            // The index wraps, so N7 marks N0. Every object is thus marked twice, once by itself
            // and once by the one before it.
            if (SceneObject* next = objects[static_cast<std::size_t>((i + 1) % Count)].get()) e.Destroy(next);
            e.CreateObject("Spawned").AddComponent<Recorder>(log, "Spawned");
        };
    }
    engine.Step(Frame);

    EXPECT_EQ(updates, Count) << "every object queued for destruction still runs out its frame";
    for (const auto& ref : objects) EXPECT_FALSE(ref);
    // Eight spawned objects stand where the eight destroyed ones were.
    EXPECT_EQ(engine.sceneRoots().size(), static_cast<std::size_t>(Count));
    log.clear();
    engine.Step(Frame);
    // The spawned objects first update one frame after they were created, once each.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Spawned.Update"), Count);
}

TEST(Engine, DestroyOfOneComponentLeavesItsObjectAndSiblings) {
    HookLog log;
    Engine engine;
    SceneObject& obj = engine.CreateObject("Holder");
    Recorder& doomed = obj.AddComponent<Recorder>(log, "Doomed");
    obj.AddComponent<Recorder>(log, "Kept");
    const Ref<Recorder> doomedRef(&doomed);
    engine.Step(Frame);

    // Called between frames, so the component still gets the whole next frame, Update and
    // LateUpdate included, before its OnDisable and OnDestroy.
    engine.Destroy(&doomed);
    EXPECT_TRUE(doomedRef) << "a component also goes only at the end of the frame";
    const HookLog frame = StepAndTake(engine, log);
    EXPECT_EQ(frame, (HookLog{"Doomed.Update", "Kept.Update", "Doomed.LateUpdate", "Kept.LateUpdate",
                              "Doomed.OnDisable", "Doomed.OnDestroy"}));
    EXPECT_FALSE(doomedRef);
    ASSERT_EQ(obj.components().size(), 1u);
    EXPECT_EQ(obj.GetComponent<Recorder>()->name(), "Kept");
    EXPECT_EQ(StepAndTake(engine, log), (HookLog{"Kept.Update", "Kept.LateUpdate"}));
}

// LoadScene only files a request. The next Step tears down the old scene, runs the new builder and
// fires sceneLoaded, all before the Start stage.
TEST(Engine, LoadSceneSwapsScenesAtTheNextFrameAndKeepsWhatWasKept) {
    HookLog log;
    Engine engine;
    engine.RegisterScene(0, [&](Engine& e) { AddRecorded(e, log, "Menu"); });
    engine.RegisterScene(1, [&](Engine& e) { AddRecorded(e, log, "Arena"); });
    std::vector<int> loaded;
    // Writes to both lists: `loaded` checks the indices, while the log entry places the signal
    // between Arena.OnEnable and Arena.Start.
    const Connection onLoaded = engine.sceneLoaded().Connect([&](int index) {
        loaded.push_back(index);
        log.push_back("loaded " + std::to_string(index));
    });

    engine.LoadScene(0);
    engine.Step(Frame);
    Recorder& kept = AddRecorded(engine, log, "Music");
    // Without this call Music would be an ordinary object of scene 0 and would go down with Menu.
    engine.DontDestroyOnLoad(&kept.sceneObject());
    const Ref<SceneObject> menu(engine.FindObject("Menu"));
    ASSERT_TRUE(menu);
    // Lets Music have its Start now, so that it does not show up in the frame checked below.
    engine.Step(Frame);

    engine.LoadScene(1);
    EXPECT_TRUE(menu) << "the old scene stays until the next frame begins";
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    const HookLog frame = StepAndTake(engine, log);

    // Music logs no Awake, OnEnable or Start here, so it came through as the same live component,
    // and it still updates before the newer Arena.
    EXPECT_EQ(frame, (HookLog{"Menu.OnDisable", "Menu.OnDestroy", "Arena.Awake", "Arena.OnEnable", "loaded 1",
                              "Arena.Start", "Music.Update", "Arena.Update", "Music.LateUpdate", "Arena.LateUpdate"}));
    EXPECT_FALSE(menu);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    // Kept and scene roots are separate lists: Music is found only in the first and Arena alone in
    // the second.
    ASSERT_EQ(engine.keptRoots().size(), 1u);
    EXPECT_EQ(engine.keptRoots()[0].get(), &kept.sceneObject());
    ASSERT_EQ(engine.sceneRoots().size(), 1u);
    EXPECT_EQ(engine.sceneRoots()[0]->name(), "Arena");
}

}  // namespace
}  // namespace horde
