#pragma once

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde::test {

/// The main scene with a running match, past its countdown, of the player (team 1) and nine
/// test bots (teams 2 to 10) that stand still, so a test decides who bites and who dies.
class BotMatchWorld : public ShellWorld {
public:
    enum class View { None, Chase };

    /// `View::Chase` puts a camera behind the player's boss where the chase camera would be,
    /// for what is worked out on screen (popups, arrows).
    explicit BotMatchWorld(View view = View::None) {
        game = GameController::instance();
        // As the shell does on its way into a match: the lobby, which would take Back for its
        // own quit dialog, is hidden.
        TitleSceneController::instance()->Hide();
        DataManager::commonData().selectedTeamId = 1;
        for (int team = 2; team <= 10; ++team) names.push_back({team, "Bot" + std::to_string(team)});
        EmptyMatch();
        game->PrepareGame();
        game->scores().clear();  // the scene spawns no bosses of its own here; ours replace them
        SceneObject& units = *game->layout()._trfUnitRoot;
        player = &engine.CreateObject("Player", &units.transform()).AddComponent<TestMainChar>();
        player->SetHp(100.f);
        player->SetTeamDirect(1);
        game->SetMainChar(player);
        game->scores().emplace_back();
        game->scores().back().zombie = player;
        for (int team = 2; team <= 10; ++team) {
            TestBot* bot = &engine.CreateObject("Bot", &units.transform()).AddComponent<TestBot>();
            bot->SetTeamDirect(team);
            bot->SetHp(100.f);
            bots.push_back(bot);
            game->AddOtherPlayer(bot);
            game->scores().emplace_back(team, &names[static_cast<std::size_t>(team - 2)]);
            game->scores().back().zombie = bot;
        }
        if (view == View::Chase) {
            SceneObject& cam = engine.CreateObject("Chase", &player->transform());
            cam.transform().SetLocalPosition(PlayerCameraRig::ChaseCameraOffset);
            cam.transform().SetLocalEulerAngles({20.f, 0.f, 0.f});
            cam.AddComponent<Camera>().depth = 50.f;
        }
        game->layout()._prepareController->OnBtnEndPrepareClick();
        Step();
    }

    void Kill(TestBot* bot, int killerTeam) {
        bot->SetHp(0.f);
        bot->SetKillerTeam(killerTeam);
        game->OnZombieBossDie(bot);
    }

    GameController* game = nullptr;
    TestMainChar* player = nullptr;
    std::vector<TestBot*> bots;
    std::vector<FakePlayerData> names;  // the bots' records; scores point into them
};

}  // namespace horde::test
