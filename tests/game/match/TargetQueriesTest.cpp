/*
 * Checks which unit the match controller names as the nearest target. QueryWorld creates zombies
 * and humans at exact positions and registers them, and the tests then query from the origin
 * without stepping the world, so nothing moves or spawns between setup and answer. The distances
 * are chosen to fall on either side of each rule: ties, the limit around a root point, the
 * priority of bosses, and the units that are passed over.
 */
#include <gtest/gtest.h>

#include "game/creatures/HumanController.h"
#include "game/data/CreatureMasterData.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

class TestHuman : public test::Settable<HumanController> {
public:
    // Sets the flag directly, so a human can count as bitten without a zombie acting out the bite.
    void SetBitten(bool b) { _isBiten = b; }
};

/// Units placed by hand in the registry of the real match controller.
class QueryWorld : public test::ShellWorld {
public:
    QueryWorld() { game = GameController::instance(); }
    // Place, team and health are set before the unit is registered. The order of calls matters to
    // the tests, since registration order settles ties.
    test::TestZombie& Zombie(glm::vec3 at, int team, bool boss = false) {
        auto& z = engine.CreateObject("Zombie").AddComponent<test::TestZombie>();
        z.transform().SetPosition(at);
        z.SetTeamDirect(team);
        z.SetHp(10.f);
        // The creature record is what makes this zombie a boss for the queries; the others get no
        // record here.
        if (boss) z.SetData(CreatureMasterData::GetCreature(CreatureEnum::BossHobo));
        game->RegisterZombie(&z);
        return z;
    }
    TestHuman& Human(glm::vec3 at) {
        auto& h = engine.CreateObject("Human").AddComponent<TestHuman>();
        h.transform().SetPosition(at);
        h.SetTeamDirect(0);
        h.SetHp(10.f);
        game->RegisterHuman(&h);
        return h;
    }
    GameController* game = nullptr;
};

TEST(TargetQueries, AnEmptyRegistryAnswersNone) {
    QueryWorld world;
    EXPECT_EQ(world.game->GetNearestUnit({}, true, 1, {}, -1.f), nullptr);
    EXPECT_EQ(world.game->GetNearestHuman({}, true, nullptr, false), nullptr);
    EXPECT_EQ(world.game->GetNearestZombie({}, 1, true), nullptr);
    EXPECT_EQ(world.game->GetNearestZombieOfTeam({}, 2), nullptr);
}

TEST(TargetQueries, TiesGoToTheEarlierRegisteredAndZombiesBeforeHumans) {
    QueryWorld world;
    // The three units all stand exactly 2 from the origin. A later one would have to be strictly
    // nearer to replace the first.
    auto& first = world.Zombie({2.f, 0.f, 0.f}, 2);
    world.Zombie({-2.f, 0.f, 0.f}, 3);
    world.Human({0.f, 0.f, 2.f});
    EXPECT_EQ(world.game->GetNearestZombie({}, 1, false), &first);
    EXPECT_EQ(world.game->GetNearestUnit({}, true, 1, {}, -1.f), &first)
        << "the human at the same distance does not replace it";
}

TEST(TargetQueries, TheRootLimitSkipsUnitsFarFromTheFollowPoint) {
    QueryWorld world;
    world.Zombie({2.f, 0.f, 0.f}, 2);                   // near us, 11 from the root
    auto& nearRoot = world.Zombie({8.f, 0.f, 0.f}, 2);  // farther from us, 5 from the root
    // The limit of 10 lies between the two distances from this root, 13 - 2 = 11 and 13 - 8 = 5,
    // so it drops the nearer zombie and leaves the farther one.
    const glm::vec3 root(13.f, 0.f, 0.f);
    EXPECT_EQ(world.game->GetNearestUnit({}, true, 1, root, 10.f), &nearRoot);
    EXPECT_NE(world.game->GetNearestUnit({}, true, 1, root, -1.f), &nearRoot) << "no limit: the nearest";
}

TEST(TargetQueries, ABossWithinThreeUnitsWinsOverANearerMinion) {
    struct Case {
        float bossDistance;
        bool bossWins;
    } cases[] = {{2.9f, true}, {3.0f, true}, {3.1f, false}};
    for (const auto& c : cases) {
        QueryWorld world;
        auto& minion = world.Zombie({1.f, 0.f, 0.f}, 2);
        // The minion at distance 1 is nearer in each case, so the boss can win only by priority.
        // The case at exactly 3.0 shows that the range includes its limit.
        auto& boss = world.Zombie({-c.bossDistance, 0.f, 0.f}, 3, true);
        ZombieBaseController* expected = c.bossWins ? static_cast<ZombieBaseController*>(&boss) : &minion;
        EXPECT_EQ(world.game->GetNearestZombie({}, 1, true), expected) << c.bossDistance;
        EXPECT_EQ(world.game->GetNearestZombie({}, 1, false), &minion) << "without priority the nearest";
    }
}

TEST(TargetQueries, TheDeadTheRemovedTheBittenAndTheVeryFarAreNeverReturned) {
    QueryWorld world;
    // A health of 0.01 already counts as dead. The next zombie keeps its full 10 and is passed
    // over for the removed mark alone, and the one at 20000 is out of reach even with no rival
    // left.
    world.Zombie({1.f, 0.f, 0.f}, 2).SetHp(0.01f);
    world.Zombie({1.5f, 0.f, 0.f}, 2).SetRemoved(true);
    world.Zombie({20000.f, 0.f, 0.f}, 2);
    world.Human({1.f, 0.f, 0.f}).SetBitten(true);
    auto& human = world.Human({5.f, 0.f, 0.f});
    EXPECT_EQ(world.game->GetNearestZombie({}, 1, false), nullptr);
    EXPECT_EQ(world.game->GetNearestZombieOfTeam({}, 2), nullptr);
    EXPECT_EQ(world.game->GetNearestUnit({}, true, 1, {}, -1.f), &human);
    EXPECT_EQ(world.game->GetNearestHuman({}, true, nullptr, false), &human);
    // The human at 5 is the last valid target, so excluding it leaves no answer; the search does
    // not fall back on the bitten one.
    std::vector<Ref<HumanController>> except{&human};
    EXPECT_EQ(world.game->GetNearestHuman({}, true, &except, false), nullptr);
}

}  // namespace
}  // namespace horde
