/*
 * Steps a window through showing, hiding and showing again, and checks the timing and the order of
 * what it calls. RecordingWindow and the callback given to Show write to one shared list, so the
 * list tells which ran first and how often. The fades run on real time, and the tests step to just
 * before and just after their ends.
 */
#include "game/ui/BaseWindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/FadingGroup.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A window that writes down when its hook runs, beside the opener's callback.
class RecordingWindow : public BaseWindow {
public:
    void OnHideComplete() override { events->push_back("hidden"); }
    // Borrowed from WindowWorld, which sets it in its constructor. OnHideComplete writes through
    // it, so it has to be set before a hide can finish.
    std::vector<std::string>* events = nullptr;
};

class WindowWorld : public test::TestWorld {
public:
    WindowWorld() {
        Engine::ConstructionScope scope(engine);
        SceneObject& obj = engine.CreateObject("Window");
        window = &obj.AddComponent<RecordingWindow>();
        window->events = &events;
        SceneObject& root = engine.CreateObject("Root", &obj.transform());
        window->_cvgRoot = &root.AddComponent<FadingGroup>();
        root.SetActive(false);
    }
    FadingGroup& root() { return *window->_cvgRoot; }
    // The release is queued after the step and waits for the next frame, so a second press needs a
    // frame in between for the key to be seen going up.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
    }

    RecordingWindow* window = nullptr;
    std::vector<std::string> events;
};

TEST(BaseWindow, FadesInAndOutOnRealTimeWhileTheGameIsPaused) {
    WindowWorld world;
    world.engine.time().timeScale = 0.f;
    EXPECT_FALSE(world.window->isShowing()) << "a window starts hidden";
    world.window->Show([&] { world.events.push_back("closed"); });
    world.StepSeconds(0.45);
    EXPECT_FALSE(world.window->isShowing()) << "still fading in";
    EXPECT_GT(world.root().alpha(), 0.5f);
    // 0.45 s was too short and 0.55 s is enough, so the fade-in ends between the two; the fade-out
    // below ends between 0.3 s and 0.4 s.
    world.StepSeconds(0.1);
    EXPECT_TRUE(world.window->isShowing());
    EXPECT_FLOAT_EQ(world.root().alpha(), 1.f);

    world.window->Hide();
    world.StepSeconds(0.3);
    EXPECT_TRUE(world.window->isShowing()) << "showing until the fade-out ends";
    EXPECT_TRUE(world.events.empty());
    world.StepSeconds(0.1);
    EXPECT_FALSE(world.window->isShowing());
    EXPECT_FALSE(world.root().sceneObject().activeSelf());
    EXPECT_EQ(world.events, (std::vector<std::string>{"hidden", "closed"})) << "the hook first, the callback once";
    world.StepSeconds(0.5);
    EXPECT_EQ(world.events.size(), 2u);
}

TEST(BaseWindow, BackDuringTheFadeInDoesNothingTheFirstBackAfterItCloses) {
    WindowWorld world;
    world.window->Show(nullptr);
    world.Step(3);
    world.PressBack();
    world.StepSeconds(0.6);
    EXPECT_TRUE(world.window->isShowing()) << "the early Back was ignored";
    world.PressBack();
    world.StepSeconds(0.4);
    EXPECT_FALSE(world.root().sceneObject().activeSelf());
    EXPECT_EQ(world.events, std::vector<std::string>{"hidden"});
}

TEST(BaseWindow, ShowingAgainRestartsTheFadeAndDropsTheOldCallback) {
    WindowWorld world;
    int first = 0, second = 0;
    world.window->Show([&] { ++first; });
    world.StepSeconds(0.6);
    world.window->Show([&] { ++second; });
    // No frame has run since the second Show, so the reset to transparent happens inside the call
    // itself.
    EXPECT_FLOAT_EQ(world.root().alpha(), 0.f) << "from transparent again";
    EXPECT_FALSE(world.window->isShowing());
    world.StepSeconds(0.6);
    world.window->Hide();
    world.StepSeconds(0.4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace horde
