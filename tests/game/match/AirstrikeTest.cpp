#include <gtest/gtest.h>

#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/match/AirstrikeController.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "support/MatchLayoutEdit.h"
#include "support/ShellWorld.h"
#include "support/TableSwap.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

/// A match whose first phase strikes every unit outside at every pass, one second apart.
// The timeline's swap comes first, so its shipped records come back after the match is gone.
class AirstrikeWorld : private test::TableSwap<DeadZoneTimelineMasterData>, public test::ShellWorld {
public:
    explicit AirstrikeWorld(float chance = 100.f) {
        Load(R"([{"id": 1, "timeStart": 600, "ratioTo": 50, "shrinkDuration": 10,
            "airstrikeChance": )" +
                 std::to_string(chance) + R"(, "airstrikeInterval": 1}, {"id": 2, "timeStart": 900, "ratioTo": 10}])",
             "test timeline");
        bomb.name = "Bomb";
        bomb.build = [](SceneObject& root) {
            auto& controller = root.AddComponent<AirstrikeController>();
            controller._trfModel = &root.engine().CreateObject("Model", &root.transform());
        };
        game = GameController::instance();
        test::EditLayout(*game, [&](MatchLayout& layout) { layout._prefabAirstrikeBomb = &bomb; });
    }

    void Start() {
        EmptyMatch();
        game->PrepareGame();
        game->layout()._prepareController->OnBtnEndPrepareClick();
    }
    test::TestZombie& Zombie(glm::vec3 at, int team = 3) {
        auto& z =
            engine.CreateObject("Zombie", &game->layout()._trfUnitRoot->transform()).AddComponent<test::TestZombie>();
        z.transform().SetPosition(at);
        z.SetTeamDirect(team);
        z.SetHp(z.maxHp);
        game->RegisterZombie(&z);
        return z;
    }
    Template bomb;
    GameController* game = nullptr;
};

TEST(Airstrike, EveryUnitOutsideDrawsABombButBombsKeepThreeUnitsApart) {
    AirstrikeWorld world;
    world.Start();
    // A crowd outside: 1 unit apart in a row, so one bomb serves up to three of them.
    for (int i = 0; i < 9; ++i) world.Zombie({300.f + static_cast<float>(i), 0.f, 0.f});
    world.Zombie({-300.f, 0.f, 0.f});
    auto& safe = world.Zombie({0.f, 0.f, 0.f});
    world.StepSeconds(1.05);
    const auto& bombs = world.game->listAirStrike();
    ASSERT_GE(bombs.size(), 4u);
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GT(glm::distance(bombs[i]->transform().position(), bombs[j]->transform().position()),
                      Constant::AirStrikeRadius);
        }
    }
    world.StepSeconds(1.0);  // they land
    EXPECT_GT(safe.hp(), Constant::HPAliveThreshold) << "nothing inside the circle is hurt";
    int dead = 0;
    for (const auto& z : world.game->listZombie()) dead += z && !z->isAlive() ? 1 : 0;
    EXPECT_EQ(dead, 10) << "the blast equals the victim's maximum health";
}

TEST(Airstrike, TheBlastSparesWhatStandsInsideTheCircle) {
    AirstrikeWorld world(0.f);  // no bombs of its own: we drop one by hand
    world.Start();
    world.Step(2);
    auto& inside = world.Zombie({272.1f, 0.f, 0.f});   // 2.9 from the blast, inside the 275 circle
    auto& outside = world.Zombie({277.9f, 0.f, 0.f});  // 2.9 on the other side, outside
    auto& far = world.Zombie({280.0f, 0.f, 3.1f});     // outside but beyond the 3-unit blast
    world.game->DealAirstrikeDamageAt({275.f, 0.f, 0.f});
    EXPECT_TRUE(inside.isAlive());
    EXPECT_FALSE(outside.isAlive());
    EXPECT_TRUE(far.isAlive());
    EXPECT_EQ(outside.killerTeamId(), -1) << "bombs have no attacker";
}

TEST(Airstrike, ThePlayersBossIsCrushedWhereTheBombLanded) {
    AirstrikeWorld world(0.f);
    world.Start();
    world.Step(2);
    auto& player = world.engine.CreateObject("Player", &world.game->layout()._trfUnitRoot->transform())
                       .AddComponent<test::TestMainChar>();
    player.transform().SetPosition({300.f, 0.f, 0.f});
    player.SetHp(100.f);
    world.game->SetMainChar(&player);
    world.game->RegisterZombie(&player);
    world.game->DealAirstrikeDamageAt({301.f, 0.f, 0.f});
    EXPECT_FALSE(player.isAlive());
    EXPECT_EQ(world.game->crushingAirStrikePos(), glm::vec3(301.f, 0.f, 0.f));
}

TEST(Airstrike, NoBombFallsBeforeTheMatchStarts) {
    AirstrikeWorld world;
    world.Zombie({300.f, 0.f, 0.f});
    world.StepSeconds(3.0);  // idle: no phase record in force, no damage routine
    EXPECT_TRUE(world.game->listAirStrike().empty());
}

}  // namespace
}  // namespace horde
