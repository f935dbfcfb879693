// A new player's first match teaches it: steering, biting, the safe circle, each hint once.
#include "game/match/FirstMatchHints.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/util/Billboard.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"
#include "support/TunableSwap.h"

namespace horde {
namespace {

using Hint = FirstMatchHints::Hint;

/// The real game on a screen of `width` × `height` pixels, a player who has seen no hint yet,
/// and a match of the real scene past its countdown. The boss cannot die, so a test can wait
/// for the first shrink.
class FirstMatchWorld : public test::ShellWorld {
public:
    explicit FirstMatchWorld(int width = 1280, int height = 720) {
        engine.screen().width = width;
        engine.screen().height = height;
        DataManager::SettingManageData& settings = DataManager::settingData();
        settings.seenSteeringHint = settings.seenBiteHint = settings.seenSafeCircleHint = false;
        hints = engine.FindObject("FirstMatchHints")->GetComponent<FirstMatchHints>();
        StartMatch();
    }
    void StartMatch() {
        ChooseSides();
        shell().PlayTheGame();
        StepSeconds(1.5);  // the match is prepared behind the cover, which then fades away
        GameController::instance()->layout()._prepareController->OnBtnEndPrepareClick();
        Step();
        boss = GameController::instance()->mainChar();
        ASSERT_NE(boss, nullptr);
    }
    bool PanelShown() const { return hints->_rtHint->sceneObject().activeSelf(); }
    /// Steps until `hint` shows, at most `seconds`; every frame the panel shows, the boss must
    /// stand clear of it.
    bool StepUntil(Hint hint, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            Step();
            CheckBossInView();
            if (hints->showing() == hint) return true;
        }
        return false;
    }
    void StepWatching(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            Step();
            CheckBossInView();
        }
    }
    /// The boss's feet, middle and head, through the camera that draws the screen, lie outside
    /// the hint's panel.
    void CheckBossInView() {
        if (!PanelShown()) return;
        const Camera* camera = Billboard::FindScreenCamera(engine);
        ASSERT_NE(camera, nullptr);
        const glm::vec2 screen(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height));
        const RectTransform::Rect panel = hints->_rtHint->screenRect();
        for (float height : {0.f, 1.f, 2.f}) {
            glm::vec2 at;
            if (!Billboard::Project(*camera, screen, boss->transform().position() + glm::vec3(0.f, height, 0.f), at)) {
                continue;
            }
            ASSERT_FALSE(panel.Contains(at)) << "the hint covers the boss " << height << " units up";
        }
    }

    test::TunableSwap<bool> invincible{Constant::MainCharInvincible, true};
    FirstMatchHints* hints = nullptr;
    MainCharacterController* boss = nullptr;
};

std::optional<DataManager::SettingManageData> Stored() {
    return DataManager::GetData<DataManager::SettingManageData>("Setting");
}

TEST(FirstMatchHints, EachHintShowsOnceAtItsMomentAndGoesWhenDoneWith) {
    FirstMatchWorld world;
    FirstMatchHints& hints = *world.hints;
    ASSERT_TRUE(world.StepUntil(Hint::Steering, 0.1)) << "steering is taught as the match begins";
    EXPECT_EQ(hints._lblHint->text(), FirstMatchHints::SteeringText(SteeringMode::Classic))
        << "a new player steers Classic, and the hint names Direct and where to switch";
    ASSERT_TRUE(Stored().has_value());
    EXPECT_TRUE(Stored()->seenSteeringHint) << "kept as seen the moment it shows";
    EXPECT_FALSE(Stored()->seenBiteHint);

    // Three seconds of steering and the player has it.
    world.engine.input().SetAnalogueAxes(glm::vec2(0.f, 1.f));
    world.StepWatching(FirstMatchHints::SteeredEnough + 0.1);
    world.engine.input().SetAnalogueAxes(glm::vec2(0.f));
    EXPECT_NE(hints.showing(), Hint::Steering);

    // The boss walks up to the nearest human.
    GameController* game = GameController::instance();
    HumanController* human = game->GetNearestHuman(world.boss->transform().position(), true, nullptr, false);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(world.StepUntil(Hint::Bite, 0.5)) << "no human near yet";
    world.boss->transform().SetPosition(human->transform().position() + glm::vec3(4.f, 0.f, 0.f));
    ASSERT_TRUE(world.StepUntil(Hint::Bite, 1.0)) << "a human near the boss brings the bite hint";
    EXPECT_EQ(hints._lblHint->text(), "Bite humans to grow your horde");
    world.StepWatching(FirstMatchHints::BiteSeconds + 0.1);
    EXPECT_EQ(hints.showing(), Hint::None) << "it goes by itself";

    const float firstShrink = 400.f;
    ASSERT_TRUE(world.StepUntil(Hint::SafeCircle, firstShrink)) << "the first shrink brings the last hint";
    EXPECT_TRUE(GameController::instance()->isShrinking());
    EXPECT_EQ(hints._lblHint->text(), FirstMatchHints::SafeCircleText);
    world.StepWatching(FirstMatchHints::SafeCircleSeconds + 0.1);
    EXPECT_EQ(hints.showing(), Hint::None);
    const auto stored = Stored();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->seenSteeringHint && stored->seenBiteHint && stored->seenSafeCircleHint);

    // The next match teaches nothing: the player has seen it all.
    world.StartMatch();
    for (int i = 0; i < 20 * 60; ++i) {
        world.Step();
        ASSERT_EQ(hints.showing(), Hint::None);
        ASSERT_FALSE(world.PanelShown());
    }
}

TEST(FirstMatchHints, ATapSkipsTheHintAndItStaysSeen) {
    FirstMatchWorld world;
    FirstMatchHints& hints = *world.hints;
    ASSERT_TRUE(world.StepUntil(Hint::Steering, 0.1));
    const glm::vec2 at = hints._rtHint->screenRect().center();
    world.engine.input().QueuePointer(at, true);
    world.Step();
    world.engine.input().QueuePointer(at, false);
    world.Step();
    EXPECT_NE(hints.showing(), Hint::Steering);
    EXPECT_EQ(world.engine.input().GetAxis("Vertical"), 0.f) << "the tap on the hint did not steer";
    EXPECT_TRUE(DataManager::settingData().seenSteeringHint);
}

TEST(FirstMatchHints, DirectSteeringIsTaughtAsItPlaysAndNoHintCoversTheBossOnAPhone) {
    // Chosen before the world that reads it is made, so kept by a swap of its own: the world's
    // would take Direct for what the record held and leave it to the tests after this one.
    test::SaveRecordsSwap records;
    DataManager::settingData().steering = static_cast<int>(SteeringMode::Direct);
    FirstMatchWorld world(2532, 1170);  // 844 × 390 at a pixel ratio of 3
    ASSERT_TRUE(world.StepUntil(Hint::Steering, 0.1));
    EXPECT_EQ(world.hints->_lblHint->text(), FirstMatchHints::SteeringText(SteeringMode::Direct));
    EXPECT_TRUE(world.PanelShown());
    // Round and round for a while: the view swings, the boss moves about the screen.
    world.engine.input().SetAnalogueAxes(glm::vec2(1.f, 0.2f));
    world.StepWatching(2.5);
    EXPECT_EQ(world.hints->showing(), Hint::Steering);
    world.engine.input().SetAnalogueAxes(glm::vec2(0.f));
}

}  // namespace
}  // namespace horde
