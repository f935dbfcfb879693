/*
 * Steps small scenes and checks how ZombieMinionController takes its stats from a boss, follows
 * its point, searches, chases, rises, dies and passes the infection on. ProbeMinion logs
 * SetDestination calls under the frame that made them, and MinionWorld builds the minions, bosses
 * and idle enemies. Most cases let a boss take a minion in with Infect, put the minion on its
 * follow point, enter the Stand state by hand to end the rise and then step until enough passes
 * are logged. Pass numbers count from the first logged pass, so probe options must be set before
 * the minion is allowed to decide.
 */
#include "game/creatures/ZombieMinionController.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "game/creatures/CreatureWorld.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/ZombieBossController.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;

// The record the giant row loads; it expects that record's own 420 health, 24 attack and speed 4.
constexpr int GiantId = 3001;
// Base of the expected follow speeds: a factor of 1.3 means 1.3 * 5 = 6.5.
constexpr float BossRecordSpeed = 5.f;

using Boss = creaturetest::Hooks<ZombieBossController>;

/// A minion whose decisions can be watched: every SetDestination is logged with the frame of
/// the slow-update pass that made it.
class ProbeMinion : public ZombieMinionController {
public:
    // One pass, identified by its frame. It can hold several destinations, because a pass may set
    // one and then change its mind within the same frame.
    struct Pass {
        std::int64_t frame;
        std::vector<glm::vec3> destinations;
        bool searched = false;
    };

    // Watches by overriding: the call is logged first and then handed to the base class, so the
    // minion still behaves as an unwatched one apart from the targets that forgetTargets drops.
    bool SetDestination(glm::vec3 destination) override {
        const std::int64_t frame = Time::frameCount();
        // A new frame opens a new entry and a repeated frame adds to the last one. Calls in frames
        // 30, 30 and 36 give two entries, with two destinations and one.
        if (passes.empty() || passes.back().frame != frame) passes.push_back({frame, {}});
        passes.back().destinations.push_back(destination);
        // A target in hand means the pass searched; let it go at once, so that only a search
        // can set it again.
        if (forgetTargets && _nearestUnit) {
            // The mark goes on the entry of the current frame, so the position of that entry in
            // passes tells which pass did the searching.
            passes.back().searched = true;
            _nearestUnit = nullptr;
        }
        return ZombieMinionController::SetDestination(destination);
    }

    // Null while no follow point is assigned. Recruit dereferences the result at once and so
    // depends on Infect having assigned one.
    Transform* followPoint() const { return _trfFollowPoint ? &_trfFollowPoint->transform() : nullptr; }
    UnitController* nearestUnit() const { return _nearestUnit.get(); }
    HumanController* nearestHuman() const { return _nearestHuman.get(); }
    ZombieBaseController* nearestEnemyZombie() const { return _nearestEnemyZombie.get(); }
    // Puts an enemy in hand without a search, which the speed test needs because its minion is
    // still rising and decides nothing by itself.
    void HoldEnemy(ZombieBaseController* enemy) { _nearestEnemyZombie = enemy; }
    // Writes the team field alone, so a minion can belong to a team without having a boss.
    void SetTeamDirect(int team) { _teamId = team; }

    // In the order they were made: index i holds pass number i + 1.
    std::vector<Pass> passes;
    // Off by default, so that the chase test can look at the target its search left in hand.
    bool forgetTargets = false;
};

class MinionWorld : public CreatureWorld {
public:
    MinionWorld() : CreatureWorld(1, creaturetest::HordeTable) {}

    ProbeMinion& SpawnMinion(glm::vec3 at, bool withAgent = false) {
        // The qualified name is needed: this overload hides the base class template, and an
        // unqualified call would not find it.
        return CreatureWorld::SpawnMinion<ProbeMinion>(at, withAgent);
    }
    /// A minion taken in by `boss` and standing on its follow point, as a bite leaves it.
    ProbeMinion& Recruit(Boss& boss, bool withAgent = false) {
        ProbeMinion& minion = SpawnMinion({}, withAgent);
        boss.Infect(&minion);
        // Has to come after Infect, which gives the minion its follow point. The spawn position
        // does not matter, since it is overwritten here.
        minion.transform().SetPosition(minion.followPoint()->position());
        return minion;
    }
    /// An enemy that only stands there to be found: inactive, but in the registry.
    ZombieMinionController& Enemy(glm::vec3 at, int team = 7) {
        // The default team 7 is led by none of the bosses in these tests, so the enemy is on
        // another side than the minion under test.
        SceneObject& root = engine.CreateObject("Enemy", &units->transform());
        root.SetActive(false);
        root.transform().SetPosition(at);
        auto& enemy = root.AddComponent<ProbeMinion>();
        enemy.SetTeamDirect(team);
        // Registered by hand after the team is set, so the registry receives an enemy that already
        // has its side.
        game->RegisterZombie(&enemy);
        return enemy;
    }
    /// The player's boss as the minions see it: only a position.
    void PlayerBossAt(glm::vec3 at) {
        SceneObject& root = engine.CreateObject("PlayerBoss", &units->transform());
        root.SetActive(false);
        root.transform().SetPosition(at);
        game->SetMainChar(&root.AddComponent<MainCharacterController>());
    }
    /// Steps until the minion has made `count` decisions; false if 10 s pass first.
    bool StepUntilPasses(const ProbeMinion& minion, std::size_t count) {
        // 600 steps for 10 s make one step 1/60 s. The bound keeps a minion that never decides
        // from hanging the test, and since the loop can end for either reason the count is checked
        // once more below.
        for (int i = 0; i < 600 && minion.passes.size() < count; ++i) Step();
        return minion.passes.size() >= count;
    }
};

// Each row builds its own world, so no boss or minion of one case reaches the next. The row
// without a boss shows the plain record, 40 health and 6 attack, which the shares of the first two
// rows must replace.
TEST(ZombieMinionController, TakesAShareOfItsBossStatsUnlessItIsAGiant) {
    struct Case {
        const char* why;
        int bossTeam;  // 0: no boss
        bool giant;
        float hpMax, attackPower;
    };
    const Case cases[] = {
        {"a bot's minion: 0.3 of the cut-down 85 and 8.5", 2, false, 25.5f, 2.55f},
        {"the player's minion: 0.3 of 100 and 10", 1, false, 30.f, 3.f},
        {"a giant keeps its own record", 2, true, 420.f, 24.f},
        {"without a boss: its own record", 0, false, 40.f, 6.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MinionWorld world;
        ProbeMinion& minion = world.SpawnMinion({});
        // The record is loaded before a boss takes the minion in, so the giant row shows that
        // Infect leaves a giant's stats as they were.
        minion.Setup(c.giant ? GiantId : static_cast<int>(CreatureEnum::MinionZombie));
        if (c.bossTeam > 0) world.SpawnBoss({}, c.bossTeam).Infect(&minion);
        EXPECT_EQ(minion.isGiant(), c.giant);
        EXPECT_FLOAT_EQ(minion.hpMax(), c.hpMax);
        EXPECT_FLOAT_EQ(minion.attackPower(), c.attackPower);
        EXPECT_FLOAT_EQ(minion.moveSpeed(), c.giant ? 4.f : 4.2f) << "speed is the record's own";
    }

    // Health starts at the record's 40, above the bot share of 25.5: a bomb, which strikes for
    // hpMax, leaves the difference.
    MinionWorld world;
    ProbeMinion& minion = world.SpawnMinion({});
    Boss& boss = world.SpawnBoss({}, 2);
    // The test makes no Setup call of its own here, yet record 1001 must be in place afterwards.
    minion.SetupBoss(&boss);
    EXPECT_EQ(minion.boss(), &boss);
    EXPECT_EQ(minion.data()->id, 1001);
    minion.ReceiveDamage(DamageInfo(nullptr, minion.hpMax(), {}, DamageSourceType::Exploded));
    EXPECT_TRUE(minion.isAlive());
    // The strike equals hpMax, so 40 - 25.5 = 14.5 is left. Health cut down to the new maximum on
    // joining would have left nothing.
    EXPECT_NEAR(minion.hp(), 14.5f, 1e-4f);
}

// From a lag of 1 on, the rows fit factor = 0.8 + 0.25 * lag with a limit of 2: a lag of 2 gives
// 0.8 + 0.5 = 1.3, and 4.8 gives 0.8 + 1.2 = 2. Below 1 the factor is 1, so leaving the range
// makes a small jump to 1.05.
TEST(ZombieMinionController, HurriesToItsPointTheFartherItLagsButNotWithATargetInHand) {
    struct Case {
        float lag;
        float factor;
    };
    const Case cases[] = {
        {0.5f, 1.f},   // at its point it walks at the boss's record speed
        {0.9f, 1.f},   // still within the 1-unit speed-up range
        {1.f, 1.05f},  // just out of it
        {2.f, 1.3f},   // a quarter more per unit
        {4.8f, 2.f},   // reaches the limit here
        {10.f, 2.f},   // and never runs faster
    };
    MinionWorld world;
    Boss& boss = world.SpawnBoss({}, 2);  // a bot: its own speed is cut, its horde's is not
    world.Step();
    ProbeMinion& minion = world.Recruit(boss, true);  // it stays rising: no decisions move it
    const glm::vec3 point = minion.followPoint()->position();
    for (const Case& c : cases) {
        // Moved along x alone, so the distance to the point equals lag. It is placed anew for each
        // row, because the previous step may have moved it.
        minion.transform().SetPosition(point + glm::vec3(c.lag, 0.f, 0.f));
        world.Step();
        EXPECT_NEAR(minion.navMeshAgent()->speed(), c.factor * BossRecordSpeed, 1e-4f) << c.lag;
    }
    // The last row left the minion about 10 units out, where the lag alone would give factor 2 and
    // a speed of 10. Holding an enemy must bring it down to 5.
    ZombieMinionController& enemy = world.Enemy(point + glm::vec3(12.f, 0.f, 0.f));
    minion.HoldEnemy(&enemy);
    world.Step();
    EXPECT_FLOAT_EQ(minion.navMeshAgent()->speed(), BossRecordSpeed) << "a minion with a target keeps the plain speed";

    ProbeMinion& loner = world.SpawnMinion({20.f, 0.f, 0.f}, true);
    loner.Setup(static_cast<int>(CreatureEnum::MinionZombie));
    // 7 differs from both the minion's record speed of 4.2 and the boss's 5, so a write by the
    // follow code would show.
    loner.navMeshAgent()->SetSpeed(7.f);
    world.Step();
    EXPECT_FLOAT_EQ(loner.navMeshAgent()->speed(), 7.f) << "without a boss the speed is left alone";
}

// Counted from 1, the player's minion searches on passes 1 + 3k, which gives 4, 7, 10, 13 and 16.
// A bot's minion near the player's boss searches on 1 + 5k, which gives 6, 11 and 16. Sixteen
// passes cover several periods of both.
TEST(ZombieMinionController, SearchesEveryThirdPassForThePlayerAndEveryFifthNearThePlayerOtherwise) {
    struct Case {
        const char* why;
        int team;
        float playerBossDistance;  // 0: no player's boss on the map
        std::set<std::size_t> searchPasses;
    };
    const Case cases[] = {
        {"the player's own minion", 1, 0.f, {4, 7, 10, 13, 16}},
        {"a bot's minion near the player's boss", 5, 20.f, {6, 11, 16}},
        {"a bot's minion farther than 30 units never looks", 5, 31.f, {}},
        {"nor without a player's boss", 5, 0.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MinionWorld world;
        Boss& boss = world.SpawnBoss({}, c.team);
        world.Step();
        ProbeMinion& minion = world.Recruit(boss);
        // Set before the minion rises. A target left in hand from one search would make the later
        // passes look like searches too.
        minion.forgetTargets = true;
        minion.OnAnimatorStateEnter(CreatureState::Stand);  // risen
        const glm::vec3 at = minion.transform().position();
        // Three units away is well within the search's reach, so an empty set means that no search
        // was made, not that one found nothing.
        world.Enemy(at + glm::vec3(0.f, 0.f, 3.f));
        if (c.playerBossDistance > 0.f) world.PlayerBossAt(at + glm::vec3(c.playerBossDistance, 0.f, 0.f));
        // Fatal on failure, because the loop below reads passes[0] to passes[15] without checking
        // the size.
        ASSERT_TRUE(world.StepUntilPasses(minion, 16));
        std::set<std::size_t> searched;
        for (std::size_t i = 0; i < 16; ++i) {
            if (minion.passes[i].searched) searched.insert(i + 1);
        }
        EXPECT_EQ(searched, c.searchPasses);
    }
}

// In the first two rows the prey stays 9.5 units from the point and the minion's own lag changes
// from 11.5 to 7, so it is the minion's distance from its point that decides. In the third row the
// human is 8 - 7 = 1 unit away from the minion.
TEST(ZombieMinionController, ChasesWhatItFindsButLetsItGoTenUnitsFromItsPoint) {
    struct Case {
        const char* why;
        float minionLag;  // along +x from its point
        float targetLag;  // the prey, within 10 of the point so that the search can see it
        bool human;
        bool chases;
    };
    const Case cases[] = {
        {"10 or more from its point it lets the prey go", 11.5f, 9.5f, false, false},
        {"closer to its point it runs at the prey", 7.f, 9.5f, false, true},
        {"a human within reach is bitten at once", 7.f, 8.f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MinionWorld world;
        Boss& boss = world.SpawnBoss({}, 1);
        world.Step();
        ProbeMinion& minion = world.Recruit(boss, true);
        minion.navMeshAgent()->SetEnabled(false);  // it stands where it is put
        minion.OnAnimatorStateEnter(CreatureState::Stand);
        const glm::vec3 point = minion.followPoint()->position();
        minion.transform().SetPosition(point + glm::vec3(c.minionLag, 0.f, 0.f));
        const glm::vec3 preyAt = point + glm::vec3(c.targetLag, 0.f, 0.f);
        UnitController* prey = nullptr;
        if (c.human) {
            prey = &world.SpawnHuman(preyAt, false);
        } else {
            prey = &world.Enemy(preyAt);
        }

        ASSERT_TRUE(world.StepUntilPasses(minion, 4));  // the player's minion first looks on pass 4
        for (std::size_t i = 0; i < 3; ++i) {
            // Compared as a whole list: before its first search a pass must set the follow point
            // once and nothing else.
            EXPECT_EQ(minion.passes[i].destinations, std::vector<glm::vec3>{point}) << i;
        }
        // The reference into passes stays valid because the world is not stepped again in this
        // round.
        const ProbeMinion::Pass& search = minion.passes[3];
        ASSERT_FALSE(search.destinations.empty());
        if (c.chases) {
            EXPECT_EQ(search.destinations.front(), preyAt);
            // For prey the agent has to close in to 0.1, while at its follow point it may stop 1
            // unit short, as the other branch expects.
            EXPECT_FLOAT_EQ(minion.navMeshAgent()->stoppingDistance(), 0.1f);
            EXPECT_EQ(minion.nearestUnit(), prey);
        } else {
            EXPECT_EQ(search.destinations.front(), point);
            EXPECT_FLOAT_EQ(minion.navMeshAgent()->stoppingDistance(), 1.f);
            EXPECT_EQ(minion.nearestUnit(), nullptr);
            EXPECT_EQ(minion.nearestEnemyZombie(), nullptr);
        }
        if (c.human) {
            // The cast holds because prey came from SpawnHuman in the rows where human is set.
            auto* human = static_cast<HumanController*>(prey);
            EXPECT_EQ(minion.nearestHuman(), human);
            EXPECT_EQ(human->attacker(), &minion);
        }
    }
}

// Both layers have a state named Rise, but only the Body states carry a CreatureState mark. The
// Arms layer therefore has to be checked by its state name, while currentState follows the Body
// layer.
TEST(ZombieMinionController, RisesOnBothLayersAndDecidesOnlyOnceRisen) {
    AnimationControllerBuilder b("TwoLayerMinion");
    b.Float("HP", 100.f).Float("CurrentVelocity").Float("RandomSeed").Bool("HasRisen").Bool("Bite").Bool("Attack");
    b.Layer("Body");
    b.State("Stand", "idle", 1.f).Loop().Mark(CreatureState::Stand);
    b.State("Rise", "rise", 0.5f).Mark(CreatureState::Rise);
    // An exit time of 1 lets the whole 0.5 s clip play before Stand is entered.
    b.Transition("Rise", "Stand").ExitTime(1.f);
    b.Layer("Arms");
    b.State("Idle", "idle_arms", 1.f).Loop();
    b.State("Rise", "rise_arms", 0.5f);
    b.Transition("Rise", "Idle").ExitTime(1.f);
    const auto asset = b.Build();

    MinionWorld world;
    Boss& boss = world.SpawnBoss({}, 1);
    world.Step();
    ProbeMinion* minion = nullptr;
    {
        // The minion, its animator and the link between them are put together inside this scope,
        // before the boss takes the minion in. The pointer is declared outside so that it outlives
        // the scope.
        Engine::ConstructionScope scope(world.engine);
        minion = &world.SpawnMinion({});
        SceneObject& model = world.engine.CreateObject("Model", &minion->transform());
        auto& animator = model.AddComponent<Animator>(asset);
        animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();
        // The animator sits on a child object, so its events are directed to the minion's own
        // object, where the controller is.
        model.AddComponent<AnimatorEventTransfer>().SetTarget(&minion->sceneObject());
        minion->_animator = &animator;
    }
    boss.Infect(minion);
    world.Step();
    EXPECT_EQ(minion->animator()->currentState(0).name, "Rise");
    EXPECT_EQ(minion->animator()->currentState(1).name, "Rise");
    EXPECT_EQ(minion->currentState(), CreatureState::Rise);

    // Together with the step above this is about 0.47 s, just short of the 0.5 s rise. The next
    // 0.5 s carry it well past the end.
    world.StepSeconds(0.45);
    EXPECT_TRUE(minion->passes.empty()) << "no decisions while rising";
    world.StepSeconds(0.5);
    EXPECT_TRUE(minion->animator()->GetBool("HasRisen"));
    EXPECT_EQ(minion->currentState(), CreatureState::Stand);
    EXPECT_FALSE(minion->passes.empty()) << "it heads for its point";
}

// Team 1 is the player's. The hips start inactive, so finding them active after the blast shows
// that the ragdoll took over.
TEST(ZombieMinionController, ThePlayersMinionsAreBlownApartOthersDieTheirUsualDeath) {
    for (const int team : {1, 2}) {
        SCOPED_TRACE(team);
        MinionWorld world;
        ProbeMinion& minion = world.SpawnMinion({});
        SceneObject& model = world.engine.CreateObject("Model", &minion.transform());
        auto& animator = model.AddComponent<Animator>(world.zombieAsset);
        minion._animator = &animator;
        SceneObject& hips = world.engine.CreateObject("Hips", &model.transform());
        hips.SetActive(false);
        auto& ragdoll = model.AddComponent<RagdollController>();
        ragdoll._trfBoneRoot = &hips;
        minion._ragdollController = &ragdoll;
        minion.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        // Set after Setup, so the team under test is the one in force when the damage comes.
        minion.SetTeamDirect(team);

        // 1000 is far above the record's 40 health, so the hit kills in both rounds and just the
        // manner of death differs.
        minion.ReceiveDamage(DamageInfo(nullptr, 1000.f, {3.f, 0.f, 0.f}, DamageSourceType::Exploded));
        const bool blownApart = team == 1;
        EXPECT_EQ(hips.activeSelf(), blownApart);
        EXPECT_EQ(animator.enabled(), !blownApart) << "the animator would pose the bones over the ragdoll";
    }
}

TEST(ZombieMinionController, AHumanItBitesRisesInItsTeamAndJoinsItsBossIfAny) {
    for (const bool withBoss : {true, false}) {
        SCOPED_TRACE(withBoss);
        MinionWorld world;
        // The boss is in the scene in both rounds. Without a link to it the risen minion must not
        // join it merely because it is there, so its count stays 0.
        Boss& boss = world.SpawnBoss({}, 4);
        ProbeMinion& biter = world.SpawnMinion({});
        if (withBoss) {
            boss.Infect(&biter);
        } else {
            biter.SetTeamDirect(6);
        }
        ProbeMinion& risen = world.SpawnMinion({1.f, 0.f, 0.f});
        biter.Infect(&risen);
        EXPECT_EQ(risen.teamId(), withBoss ? 4 : 6);
        EXPECT_EQ(risen.boss(), withBoss ? &boss : nullptr);
        // Two are the biter and the human it turned.
        EXPECT_EQ(boss.minionCount(), withBoss ? 2 : 0);
    }
}

}  // namespace
}  // namespace horde
