/*
 * Opens the lobby's summon window in a full game, starts a draw and checks what it shows and
 * stores. The draw happens inside the animation, about two seconds after the request, so tests
 * step past that moment before reading the result. Closing must also put away the separately
 * rendered model.
 */
#include "game/lobby/GachaWindow.h"

#include <gtest/gtest.h>

#include "engine/ui/FadingGroup.h"
#include "game/data/Constant.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/lobby/GachaAnimation.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

// Both overloads treat an unset reference as hidden and take inactive parents into account.
bool Shown(const Ref<SceneObject>& obj) { return obj && obj->activeInHierarchy(); }
bool Shown(const Ref<FadingGroup>& group) { return group && group->sceneObject().activeInHierarchy(); }

/// The lobby's summon window, opened by hand: no control of the game opens it.
class WindowWorld : public test::ShellWorld {
public:
    GachaWindow& window() { return *TitleSceneController::instance()->_gachaWindow; }
    DataManager::Common& common() { return DataManager::commonData(); }
    // Takes the last child, as the newest model is added at the end while a deleted one lingers
    // until its frame is over. Null means no model.
    SceneObject* model() {
        Transform& root = window()._trfModelRoot->transform();
        return root.childCount() == 0 ? nullptr : &root.GetChild(root.childCount() - 1)->sceneObject();
    }
    // The result is not ready on return: this merely starts the animation that draws later.
    void OpenAndDraw() {
        window().Show(nullptr);
        window().SetGachaResult();
    }
};

TEST(GachaWindow, DrawsBehindTheShieldWithoutTakingCoins) {
    struct Case {
        const char* why;
        bool bossSelected;
        bool closeOffered;
    } cases[] = {
        {"a new player must leave with a boss", false, false},
        {"a player with a boss may close it", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WindowWorld world;
        const int first = CreatureMasterData::GetZombieBosses().front()->id;
        // The second player owns exactly one boss, so the random draw can be new or a duplicate.
        world.common().obtainedZombies = c.bossSelected ? std::vector<int>{first} : std::vector<int>{};
        world.common().selectedBossId = c.bossSelected ? first : 0;
        world.common().coin = Constant::GotchaCost;
        world.OpenAndDraw();

        // 1.9 s and then 2.1 s bracket the moment at which the shield turns opaque.
        world.StepSeconds(1.9);
        EXPECT_EQ(world.window().gachaResult(), 0) << "the draw waits for the opaque shield";
        EXPECT_FALSE(Shown(world.window()._objResultGroup));
        world.StepSeconds(0.2);

        GachaWindow& window = world.window();
        const int boss = window.gachaResult();
        ASSERT_NE(boss, 0);
        EXPECT_EQ(world.common().coin, Constant::GotchaCost);
        EXPECT_TRUE(Shown(window._objResultGroup));
        EXPECT_TRUE(Shown(window._objRenderGroup));
        EXPECT_EQ(Shown(window._objBtnClose), c.closeOffered);
        // Worked out from the state before the draw, because afterwards the boss counts as
        // obtained either way. A player without bosses can only get a new one.
        const bool isNew = boss != first || !c.bossSelected;
        EXPECT_EQ(Shown(window._objNew), isNew);
        EXPECT_EQ(Shown(window._objObtained), !isNew);
        EXPECT_TRUE(world.common().IsObtained(boss));
        SceneObject* model = world.model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->layer(), world.engine.NameToLayer(GachaWindow::RenderLayer))
            << "only the window's camera draws it";
        world.StepSeconds(0.6);
        EXPECT_FALSE(Shown(window._gachaAnim->_cvgRoot)) << "the animation faded away over the result";
    }
}

// Checks the selection in memory and in storage, then waits for the window to close and clean up.
TEST(GachaWindow, SelectSavesTheBossAndClosingPutsTheRenderAway) {
    WindowWorld world;
    const std::vector<const CreatureData*> bosses = CreatureMasterData::GetZombieBosses();
    world.common().obtainedZombies = {bosses[0]->id};
    world.common().selectedBossId = bosses[0]->id;
    // Everything else owned too: the first draw is final, whatever it picks.
    for (std::size_t i = 1; i < bosses.size(); ++i) world.common().obtainedZombies.push_back(bosses[i]->id);
    world.OpenAndDraw();
    world.StepSeconds(2.6);
    GachaWindow& window = world.window();
    ASSERT_TRUE(Shown(window._cvgBtnSelect));

    window.OnBtnSelectClick();
    EXPECT_EQ(world.common().selectedBossId, window.gachaResult());
    // Read back from storage, as the value in memory alone would not prove that a save took place.
    auto saved = DataManager::GetData<DataManager::Common>(DataManager::KeyName(DataManager::Key::Common));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->selectedBossId, window.gachaResult());

    world.StepSeconds(0.4);
    EXPECT_FALSE(window.isShowing());
    EXPECT_FALSE(Shown(window._objRenderGroup));
    world.Step();  // the model goes at the end of the frame that deleted it
    EXPECT_EQ(world.model(), nullptr);
}

}  // namespace
}  // namespace horde
