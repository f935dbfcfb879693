#include "game/creatures/FakeCharacterController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/TextLabel.h"
#include "game/creatures/CreatureWorld.h"
#include "game/creatures/HPBarController.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayer.h"
#include "game/data/TeamNameColor.h"
#include "game/flow/GlobalManager.h"
#include "game/match/CircleDraw.h"
#include "support/MatchLayoutEdit.h"
#include "support/TableSwap.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;

constexpr CreatureEnum BotBoss = CreatureEnum::BossGangster;
constexpr int BotTeam = 2;
constexpr int EnemyTeam = 3;

const char* const SeesEnemy = "There is enemy";
const char* const OutOfSight = "The enemy is outside of the vision";
const char* const InSight = "Distance to enemy is smaller than vision";
const char* const Runs = "The enemy is stronger! Run!";
const char* const Attacks = "Attack the enemy";
const char* const FoundHuman = "Found human";
const char* const NavmeshOn = "Navmesh enabled";
const char* const FoundPath = "Found path to human";

float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

/// The computer-controlled boss with its list of humans out of reach in view.
class Bot : public FakeCharacterController {
public:
    const std::vector<Ref<HumanController>>& unreachableHumans() const { return _unreachableHumans; }
};

/// A running match with computer-controlled bosses built as their template is: logic and agent
/// on the root (the agent off until the first decision pass), the follow-point and model roots,
/// the name label and the health bar; the model comes from the record's template.
class BotWorld : public CreatureWorld {
public:
    explicit BotWorld(bool withIsland = false) {
        if (withIsland) {
            // The yard of the base world, and an island east of it that no path reaches.
            NavGeometry ground;
            ground.AddFloor({-60.f, -60.f}, {60.f, 60.f}, 0.f, 1);
            ground.AddFloor({70.f, -5.f}, {80.f, 5.f}, 0.f, 1);
            NavBuildSettings settings;
            settings.cellSize = 0.3f;
            settings.tileSize = 64;
            const Status built = engine.Service<NavWorld>().BuildMesh(ground, settings);
            EXPECT_TRUE(built.ok()) << built.error();
        }
        RegisterBossModel(static_cast<int>(BotBoss));
        StartMatchWithFullZone();
        reserve = &engine.CreateObject("Reserve");
        reserve->SetActive(false);
    }

    /// A deciding bot of team 2. Its horde is given after its start, which empties it.
    Bot& SpawnBot(glm::vec3 at) {
        Engine::ConstructionScope scope(engine);
        const auto [root, followRoot, modelRoot] = MakeBossFrame("Bot", at);
        SceneObject& bar = engine.CreateObject("HPBar", &root.transform());
        auto& hpBar = bar.AddComponent<HPBarController>();
        auto& label = engine.CreateObject("Name", &bar.transform()).AddComponent<TextLabel>();
        hpBar._lblName = &label;
        auto& agent = root.AddComponent<NavAgent>();
        agent.SetEnabled(false);
        auto& bot = root.AddComponent<Bot>();
        bot.SetTemplateRoots(&followRoot, &modelRoot);
        bot._navMeshAgent = &agent;
        bot._hpBar = &hpBar;
        bot._lblName = &label;
        bot.showDebug = true;
        bot.SetTeam(BotTeam);
        bot.SetFakePlayerData(&botPlayer);
        return bot;
    }

    /// A rival boss that never decides (it has no model, so it never leaves its rise).
    FakeCharacterController& SpawnEnemyBoss(glm::vec3 at) {
        SceneObject& root = engine.CreateObject("EnemyBoss", &units->transform());
        root.transform().SetPosition(at);
        auto& boss = root.AddComponent<FakeCharacterController>();
        boss.Setup(static_cast<int>(CreatureEnum::BossHobo));
        boss.SetTeam(EnemyTeam);
        return boss;
    }

    /// A minion on the map, of `boss`'s horde (which must have started) or a stray of the enemy
    /// team.
    ZombieMinionController& SpawnMinion(glm::vec3 at, ZombieBossController* boss) {
        SceneObject& o = engine.CreateObject("Minion", &units->transform());
        o.transform().SetPosition(at);
        auto& minion = o.AddComponent<ZombieMinionController>();
        if (boss) {
            boss->Infect(&minion);
        } else {
            minion.SetTeam(EnemyTeam);
            minion.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        }
        return minion;
    }

    /// Followers that count for the horde's size but stay off the map and out of the registry.
    void Reinforce(ZombieBossController& boss, int minions) {
        for (int i = 0; i < minions; ++i) {
            boss.Infect(&engine.CreateObject("Follower", &reserve->transform()).AddComponent<ZombieMinionController>());
        }
    }

    int Said(const char* line) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const LogRecord& r) { return r.message == line; }));
    }
    /// Steps until the bot's next decision about an enemy; returns where it stood when it decided.
    glm::vec3 StepUntilDecision(const Bot& bot) {
        for (int i = 0; i < 60; ++i) {
            const glm::vec3 at = bot.transform().position();
            log.clear();
            Step();
            if (Said(SeesEnemy) > 0) return at;
        }
        ADD_FAILURE() << "no decision within a second";
        return bot.transform().position();
    }

    FakePlayerData botRecord{4, "Bot Four"};
    FakePlayer botPlayer{&botRecord, static_cast<int>(BotBoss)};
    SceneObject* reserve = nullptr;
};

TEST(FakeCharacterController, ShowsItsBotPlayerAndLeadsItsBoss) {
    BotWorld world;
    Bot& bot = world.SpawnBot(glm::vec3(0.f));
    EXPECT_EQ(bot.playerData(), &world.botPlayer);
    EXPECT_EQ(bot._lblName->text(), "Bot Four");
    EXPECT_NE(bot.animator(), nullptr) << "the bot player's boss model was built";
    EXPECT_FLOAT_EQ(bot.hpMax(), 260.f * Constant::EnemyStatRate) << "a bot's team is never the player's";
    EXPECT_EQ(bot._lblName->color, TeamNameColor::Get(BotTeam))
        << "the bar wears the team colour, lifted to read over the street";
}

TEST(FakeCharacterController, FightsOrFleesByComparingHordesWithinEightUnits) {
    enum class Enemy { Boss, MinionOfBoss, StrayMinion };
    enum class Expect { Attack, Run, Ignore };
    struct Row {
        int ownHorde;
        Enemy enemy;
        int enemyHorde;
        float distance;
        bool rival;
        bool human;
        Expect expect;
        const char* why;
    };
    const Row rows[] = {
        {0, Enemy::StrayMinion, 0, 5.f, false, false, Expect::Run,
         "no horde of its own: it runs even from a stray minion"},
        {1, Enemy::Boss, 0, 5.f, false, false, Expect::Run, "one minion is not a horde"},
        {10, Enemy::Boss, 12, 5.f, false, false, Expect::Attack, "10 x 1.2 = 12 is not less than 12"},
        {10, Enemy::Boss, 13, 5.f, false, false, Expect::Run, "13 is more than 10 x 1.2"},
        {10, Enemy::MinionOfBoss, 13, 5.f, false, false, Expect::Run,
         "a minion counts its boss's horde; it runs from the boss"},
        {0, Enemy::Boss, 13, 5.f, true, false, Expect::Attack, "its rival is fought whatever the numbers"},
        {0, Enemy::Boss, 0, 8.f, false, false, Expect::Run, "8 units away is in sight"},
        {0, Enemy::Boss, 0, 8.01f, false, true, Expect::Ignore, "8.01 units away is out of sight: it hunts the human"},
        {0, Enemy::Boss, 0, 5.f, false, true, Expect::Ignore,
         "running, it turns to a reachable human in the same pass"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        BotWorld world;
        Bot& bot = world.SpawnBot(glm::vec3(0.f));
        world.StepSeconds(0.3);  // the first pass has put its agent on the mesh; it is still rising
        const glm::vec3 p = bot.transform().position();
        ASSERT_EQ(p.x, 0.f);
        ASSERT_EQ(p.z, 0.f);
        const glm::vec3 enemyAt = p + glm::vec3(r.distance, 0.f, 0.f);

        glm::vec3 threat = enemyAt;
        FakeCharacterController* enemyBoss = nullptr;
        if (r.enemy == Enemy::StrayMinion) {
            world.SpawnMinion(enemyAt, nullptr);
        } else {
            // The boss of a minion stands beyond the 3 units of boss priority, so that its
            // minion is the nearest enemy.
            if (r.enemy == Enemy::MinionOfBoss) threat = p + glm::vec3(0.f, 0.f, 20.f);
            enemyBoss = &world.SpawnEnemyBoss(threat);
        }
        world.Step();  // the bosses have started
        world.Reinforce(bot, r.ownHorde);
        if (enemyBoss) {
            world.Reinforce(*enemyBoss, r.enemy == Enemy::MinionOfBoss ? r.enemyHorde - 1 : r.enemyHorde);
        }
        if (r.enemy == Enemy::MinionOfBoss) world.SpawnMinion(enemyAt, enemyBoss);
        if (r.rival) {
            bot.ReceiveDamage(DamageInfo(enemyBoss, 1.f, enemyAt, DamageSourceType::Unit));
            ZombieMinionController& minion = world.SpawnMinion(p + glm::vec3(0.f, 0.f, 30.f), nullptr);
            bot.ReceiveDamage(DamageInfo(&minion, 1.f, enemyAt, DamageSourceType::Unit));
            ASSERT_EQ(bot.rival(), enemyBoss) << "a minion's blow does not change the rival";
        }
        ASSERT_EQ(bot.minionCount(), r.ownHorde);
        if (enemyBoss) {
            ASSERT_EQ(enemyBoss->minionCount(), r.enemyHorde);
        }
        HumanController* human = r.human ? &world.SpawnHuman(p + glm::vec3(0.f, 0.f, -6.f), false) : nullptr;

        const glm::vec3 decidedAt = world.StepUntilDecision(bot);
        const glm::vec3 destination = bot.navMeshAgent()->destination();
        const bool inSight = r.distance <= Constant::FakePlayerVisionRange;
        EXPECT_EQ(world.Said(InSight), inSight ? 1 : 0);
        EXPECT_EQ(world.Said(OutOfSight), inSight ? 0 : 1);
        EXPECT_EQ(world.Said(Attacks), r.expect == Expect::Attack ? 1 : 0);
        EXPECT_EQ(world.Said(Runs), inSight && r.expect != Expect::Attack ? 1 : 0);
        EXPECT_EQ(world.Said(FoundHuman), r.expect == Expect::Ignore ? 1 : 0);
        glm::vec3 expected;
        if (r.expect == Expect::Attack) {
            // With a horde it stops 3 units short on its own side; alone it goes all the way.
            expected = r.ownHorde > 0 ? enemyAt + 3.f * glm::normalize(decidedAt - enemyAt) : enemyAt;
            EXPECT_EQ(bot.currentAttackingZombie(), nullptr) << "blows start within 1.8 only";
        } else if (r.expect == Expect::Run) {
            expected = decidedAt - glm::normalize(threat - decidedAt);
        } else {
            expected = human->transform().position();
            EXPECT_EQ(world.Said(FoundPath), 1);
        }
        EXPECT_LT(Flat(destination, expected), 0.05f);
    }
}

TEST(FakeCharacterController, AHumanWithoutACompletePathIsNeverTriedAgain) {
    BotWorld world(true);
    Bot& bot = world.SpawnBot(glm::vec3(0.f));
    HumanController& stranded = world.SpawnHuman({75.f, 0.f, 0.f}, false);  // on the island
    world.StepSeconds(1.5);                                                 // several passes
    EXPECT_EQ(world.Said(FoundHuman), 1) << "found once, then skipped";
    EXPECT_EQ(world.Said(NavmeshOn), 1);
    EXPECT_EQ(world.Said(FoundPath), 0) << "the path to the island is only partial";
    ASSERT_EQ(bot.unreachableHumans().size(), 1u);
    EXPECT_EQ(bot.unreachableHumans().front().get(), &stranded);
    EXPECT_LT(Flat(bot.navMeshAgent()->destination(), glm::vec3(0.f)), 0.05f) << "it does not set out for the island";

    stranded.transform().SetPosition({0.f, 0.f, 6.f});  // now a short walk away
    world.StepSeconds(1.0);
    EXPECT_EQ(world.Said(FoundHuman), 1) << "even reachable now, it is not tried again";
    EXPECT_EQ(bot.unreachableHumans().size(), 1u);

    HumanController& other = world.SpawnHuman({-10.f, 0.f, 0.f}, false);
    world.StepSeconds(0.5);
    EXPECT_GE(world.Said(FoundPath), 1) << "another human is hunted as usual";
    EXPECT_LT(Flat(bot.navMeshAgent()->destination(), other.transform().position()), 0.05f);
}

// One phase, which is therefore the last: the zone closes from 550 to 55 across (ratio 10 %)
// between 1 s and 2 s, round a centre that the empty layout puts at the origin.
constexpr const char* OneLastShrink = R"([
    {"id": 1, "timeStart": 1, "ratioTo": 10, "shrinkDuration": 1, "dmgPerSec": 0, "humanLimit": 100}
])";

/// The bots' match with the deadzone's routine running on a timeline of the test's own.
// The timeline's swap comes first, so the shipped one is back only after the units are gone.
class LastShrinkWorld : private test::TableSwap<DeadZoneTimelineMasterData>, public BotWorld {
public:
    LastShrinkWorld() : test::TableSwap<DeadZoneTimelineMasterData>(OneLastShrink, "test timeline") {
        // Starts the shrink; without a countdown in the layout it starts the match at once.
        game->PrepareGame();
    }
};

TEST(FakeCharacterController, AtTheLastShrinkFarBossesGatherAtTheCentreIgnoringEnemiesAndHumans) {
    struct Row {
        float x;
        bool gathers;
        const char* why;
    };
    // The closed zone is 55 across, so a third of it is 18.3.
    const Row rows[] = {
        {30.f, true, "30 units out, more than a third of the zone's scale: it heads for the centre"},
        {18.f, false, "18 units out is close enough: it goes back to its usual choices"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        LastShrinkWorld world;
        EXPECT_TRUE(world.game->isLastShrink()) << "the only phase is the last";
        world.StepSeconds(2.2);  // the zone has closed
        ASSERT_NEAR(world.game->currentDeadZoneScale(), 55.f, 1e-3f);
        Bot& bot = world.SpawnBot(glm::vec3(r.x, 0.f, 0.f));
        world.SpawnEnemyBoss(glm::vec3(r.x + 4.f, 0.f, 0.f));                // would send it running
        HumanController& human = world.SpawnHuman({r.x, 0.f, -7.f}, false);  // would draw it
        world.StepSeconds(0.3);  // its first pass has put its agent on the mesh
        world.log.clear();
        world.StepSeconds(0.6);  // a few more passes
        const glm::vec3 destination = bot.navMeshAgent()->destination();
        if (r.gathers) {
            EXPECT_LT(Flat(destination, glm::vec3(0.f)), 0.3f) << "the mesh point nearest the centre";
            EXPECT_EQ(world.Said(SeesEnemy), 0);
            EXPECT_EQ(world.Said(FoundHuman), 0);
        } else {
            EXPECT_GT(world.Said(SeesEnemy), 0);
            EXPECT_GT(world.Said(Runs), 0) << "no horde: it runs from the boss 4 units away";
            EXPECT_GT(world.Said(FoundHuman), 0) << "and turns to the human in the same pass";
            EXPECT_LT(Flat(destination, human.transform().position()), 0.05f);
        }
    }
}

TEST(FakeCharacterController, HuntsThePriorityTargetsNearestZombieWhateverItsStrengthAndDistanceUntilTheTargetDies) {
    BotWorld world;
    Bot& bot = world.SpawnBot(glm::vec3(0.f));
    world.StepSeconds(0.3);
    FakeCharacterController& target = world.SpawnEnemyBoss({0.f, 0.f, 25.f});
    world.Step();
    world.Reinforce(target, 12);  // a horde it would run from
    // The target's nearest zombie, 12 units away: out of the 8 units of sight.
    ZombieMinionController& near = world.SpawnMinion({12.f, 0.f, 0.f}, &target);
    HumanController& human = world.SpawnHuman({0.f, 0.f, -5.f}, false);
    bot.SetHighestPriorityTarget(&target);
    world.StepSeconds(0.3);
    world.log.clear();
    world.StepSeconds(0.5);
    EXPECT_EQ(bot.highestPriorityTarget(), &target);
    EXPECT_LT(Flat(bot.navMeshAgent()->destination(), near.transform().position()), 0.05f)
        << "alone, it goes all the way to the target's nearest zombie";
    EXPECT_EQ(world.Said(SeesEnemy), 0) << "no weighing of strength";
    EXPECT_EQ(world.Said(FoundHuman), 0) << "no hunting of humans";

    target.SetHp(0.f);  // a dead target holds it no more: it goes back to hunting humans
    world.log.clear();
    world.StepSeconds(0.5);
    EXPECT_GT(world.Said(FoundHuman), 0);
    EXPECT_LT(Flat(bot.navMeshAgent()->destination(), human.transform().position()), 0.05f);
}

TEST(FakeCharacterController, HuntsOnlyHumansInsideTheSafeCircle) {
    BotWorld world;
    // The safe circle the bosses hunt in is the next one's outline: 10 units round the origin.
    // The bot stands inside it, 2 units from its edge.
    CircleDraw& outline = world.engine.CreateObject("NextSafeCircle").AddComponent<CircleDraw>();
    outline.SetRadius(10.f);
    test::EditLayout(*world.game, [&](MatchLayout& layout) { layout._cdDeadZone = &outline; });
    Bot& bot = world.SpawnBot(glm::vec3(8.f, 0.f, 0.f));
    HumanController& outside = world.SpawnHuman({12.f, 0.f, 0.f}, false);  // 4 units away, past the edge
    world.StepSeconds(1.0);
    EXPECT_EQ(world.Said(FoundHuman), 0) << "the only human stands outside";
    EXPECT_GT(Flat(bot.navMeshAgent()->destination(), outside.transform().position()), 1.f);

    HumanController& inside = world.SpawnHuman({-8.f, 0.f, 0.f}, false);  // 16 units away, inside
    world.log.clear();
    world.StepSeconds(0.5);
    EXPECT_GT(world.Said(FoundHuman), 0);
    EXPECT_LT(Flat(bot.navMeshAgent()->destination(), inside.transform().position()), 0.05f)
        << "the farther human inside, not the nearer one outside";
}

}  // namespace
}  // namespace horde
