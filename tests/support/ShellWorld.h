#pragma once

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"
#include "support/MatchLayoutEdit.h"
#include "support/TestWorld.h"

namespace horde::test {

/// The real game started headless: scene 0 with the shell, then the main scene.
///
/// The save data is one record for the whole test program. By default the world starts as a
/// returning player's (the first boss of the table selected and owned), because a save without
/// any boss makes the lobby send the player straight into the summon screen as the main scene
/// starts. Ask for `Save::NewPlayer` to see that first launch. The player's team is 1 once the
/// world has started (the lobby draws one at random). Either way the records, with what the
/// lobby's set-up draws (team, theme), are put back when the world goes (see TestWorld).
class ShellWorld : public TestWorld {
public:
    enum class Save { ReturningPlayer, NewPlayer, NoBossNoCoins };

    explicit ShellWorld(std::uint32_t seed = 1, Save save = Save::ReturningPlayer) : TestWorld(seed) {
        DataManager::Common& common = DataManager::commonData();
        if (save == Save::NewPlayer || save == Save::NoBossNoCoins) {
            common.selectedBossId = 0;
            common.obtainedZombies.clear();
            common.coin = save == Save::NewPlayer ? 100 : 0;
        } else {
            const int boss = CreatureMasterData::GetZombieBosses().front()->id;
            common.selectedBossId = boss;
            if (!common.IsObtained(boss)) common.obtainedZombies.push_back(boss);
        }
        GameContent::SetCacheFolder(HORDE_TEST_CACHE);
        GameContent::Register(engine);
        engine.LoadScene(0);
        // Frame 1 builds the first-load scene, whose controller asks for the main scene; frame 2
        // builds it.
        Step(2);
        // The lobby's set-up has just drawn a random team; matches built by tests play team 1
        // unless they choose one.
        common.selectedTeamId = 1;
    }
    ShellWorld(const ShellWorld&) = delete;
    ShellWorld& operator=(const ShellWorld&) = delete;

    GlobalManager& shell() { return *GlobalManager::instance(); }
    /// What a match needs before it is prepared: the player leads the table's first boss on team
    /// `team`, and the shell has drawn its ten bot players.
    void ChooseSides(int team = 1) {
        DataManager::Common& common = DataManager::commonData();
        common.selectedBossId = CreatureMasterData::GetZombieBosses().front()->id;
        common.selectedTeamId = team;
        shell().SetFakePlayers();
    }
    /// A real match started as the lobby's play button starts it, on those sides. Once the
    /// match has made the player's boss (0.4 s in) an autopilot steers it; false if there was
    /// no boss to steer.
    bool PlayOnAutopilot(int team = 1) {
        ChooseSides(team);
        shell().PlayTheGame();
        StepSeconds(0.4);
        MainCharacterController* boss = GameController::instance()->mainChar();
        if (!boss) return false;
        boss->sceneObject().AddComponent<Autopilot>();
        return true;
    }
    /// Takes the bosses and humans out of the match's templates, for tests that place their
    /// own units and want nothing else on the map.
    void EmptyMatch() {
        GameController* game = GameController::instance();
        EditLayout(*game, [](MatchLayout& layout) {
            layout._prefabMainChar = nullptr;
            layout._prefabFakeChar = nullptr;
            layout._prefabHumans.clear();
        });
    }
};

}  // namespace horde::test
