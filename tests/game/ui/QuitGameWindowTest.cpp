/*
 * Checks that one shared quit dialog runs the action set last and then closes. SetDisplayMode
 * takes the action, Open shows the dialog, and BtnOkClick runs the action and starts the fade-out.
 */
#include "game/ui/QuitGameWindow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

class DialogWorld : public test::TestWorld {
public:
    DialogWorld() {
        Engine::ConstructionScope scope(engine);
        SceneObject& obj = engine.CreateObject("QuitDialog");
        dialog = &obj.AddComponent<QuitGameWindow>();
        SceneObject& root = engine.CreateObject("Root", &obj.transform());
        dialog->_cvgRoot = &root.AddComponent<FadingGroup>();
        dialog->_lblContent = &engine.CreateObject("Question", &root.transform()).AddComponent<TextLabel>();
        root.SetActive(false);
    }
    // Steps past the fade-in so that the dialog counts as showing before OK is pressed. A failed
    // ASSERT here ends only this method, and the calling test goes on.
    void Open() {
        dialog->Show(nullptr);
        StepSeconds(0.6);
        ASSERT_TRUE(dialog->isShowing());
    }

    QuitGameWindow* dialog = nullptr;
};

TEST(QuitGameWindow, OkRunsWhatTheLastOpenerAskedForThenCloses) {
    DialogWorld world;
    std::vector<std::string> done;
    world.dialog->SetDisplayMode(QuitGameWindow::Mode::Ingame, [&] { done.push_back("leave the match"); });
    // The one dialog serves every screen: the opener that set it last decides.
    world.dialog->SetDisplayMode(QuitGameWindow::Mode::Loading, [&] { done.push_back("leave the matchmaking"); });
    world.Open();
    world.dialog->BtnOkClick();
    // Checked before a frame is stepped, so OK runs the action inside the click and not after the
    // fade-out.
    EXPECT_EQ(done, std::vector<std::string>{"leave the matchmaking"});
    world.StepSeconds(0.4);
    EXPECT_FALSE(world.dialog->isOpen());

    // A mode set without an action leaves nothing of the earlier one: OK only closes.
    world.dialog->SetDisplayMode(QuitGameWindow::Mode::Gotcha);
    world.Open();
    world.dialog->BtnOkClick();
    // Still the single entry from the first round, so the earlier action did not run again.
    EXPECT_EQ(done.size(), 1u);
    world.StepSeconds(0.4);
    EXPECT_FALSE(world.dialog->isOpen());
}

}  // namespace
}  // namespace horde
