/*
 * Exercises a boss and its horde from recruitment to death. A bite or an Infect call brings
 * minions in, the boss lays out follow points for them, and its stats, healing, model and roar are
 * checked on the way. The later tests kill the boss and follow the aftermath by time: the horde
 * flees or drops, the body lies for 2.5 s, and a giant may rise 0.8 s later for the killer's team.
 * Most of that work happens in frames, so the tests step the world between cause and check.
 */
#include "game/creatures/ZombieBossController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/creatures/CreatureWorld.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/RagdollController.h"
#include "support/MatchLayoutEdit.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;
using creaturetest::Hooks;

constexpr int BossId = CreatureWorld::HordeBossId;
// The giant's record is separate from the ordinary minion's 1001; its 420 health tells the two
// apart in the kill test.
constexpr int GiantId = 3001;

// Opens the boss's inner lists and objects to the tests. GoFor sets the human it is after
// directly, so a test can rely on the next frame acting on that human without waiting for a
// search.
class ProbeBoss : public Hooks<ZombieBossController> {
public:
    const std::vector<Ref<ZombieMinionController>>& minions() const { return _listMinion; }
    const std::vector<Ref<SceneObject>>& points() const { return _listFollowPoint; }
    SceneObject* followPointRoot() const { return _trfFollowPointRoot.get(); }
    SceneObject* modelRoot() const { return _trfModelRoot.get(); }
    RagdollController* ragdoll() const { return _ragdollController.get(); }
    void SetRagdoll(RagdollController* ragdoll) { _ragdollController = ragdoll; }
    void GoFor(HumanController* human) { _nearestFoundHuman = human; }
};

class ProbeMinion : public Hooks<ZombieMinionController> {
public:
    // Null means that no point has been dealt to this minion yet, which the tests rely on to tell
    // an assigned point from one merely asked for.
    Transform* followPoint() const { return _trfFollowPoint ? &_trfFollowPoint->transform() : nullptr; }
};

/// Bosses laid out as their templates are (follow-point root and model root as children), a
/// giant and its appearance effect registered by path, and the record table above.
class HordeWorld : public CreatureWorld {
public:
    HordeWorld() : CreatureWorld(1, creaturetest::HordeTable) {
        // The name matters: the kill tests find the spawned giant by it, and its absence is their
        // proof that none has risen.
        giant.name = "Giant";
        giant.build = [](SceneObject& root) { root.AddComponent<ZombieMinionController>(); };
        engine.resources().RegisterTemplate("Characters/Prefabs/TestGiant", giant);
        fx.name = "FxGiantAppear";
        // An empty object is enough, since the tests look only at when the effect appears, where
        // it stands and what its parent is.
        fx.build = [](SceneObject&) {};
        engine.resources().RegisterTemplate(ZombieBossController::GiantAppearFxPath, fx);
    }
    // Defaults to the probe, but lets the kill tests spawn a boss of another class in the same
    // world.
    template <typename Boss = ProbeBoss>
    Boss& SpawnBoss(glm::vec3 at, int team, bool active = true) {
        return CreatureWorld::SpawnBoss<Boss>(at, team, active);
    }
    ProbeMinion& SpawnMinion(glm::vec3 at, bool withAgent = false) {
        return CreatureWorld::SpawnMinion<ProbeMinion>(at, withAgent);
    }
    /// A human's zombie form taken in by `boss`, as a bite does it.
    ProbeMinion& Recruit(ZombieBossController& boss, glm::vec3 at = {}) {
        ProbeMinion& minion = SpawnMinion(at);
        // Infect gives the minion the boss's team as well as a place in its horde, and an ordinary
        // minion also gets the minion record.
        boss.Infect(&minion);
        return minion;
    }

    Template giant;
    Template fx;
};

// The row counts units behind the follow-point root, along negative z, and the slot counts units
// sideways along x. Both are grid positions before the jitter is added.
struct Slot {
    int row;
    int slot;
};

TEST(ZombieBossController, LaysTheHordeOutInAWideningWedgeOfJitteredPoints) {
    // Rows of 3, 5, 7 points behind the root; within a row the slots alternate outwards.
    const Slot expected[] = {
        {1, 0},  {1, 1}, {1, -1},                           // row 1: three points
        {2, 0},  {2, 1}, {2, -1}, {2, 2}, {2, -2},          // the fourth minion opens row 2 at slot 0
        {3, 0},  {3, 1}, {3, -1}, {3, 2}, {3, -2}, {3, 3},  // the ninth opens row 3
        {3, -3},                                            // row 3 holds seven
        {4, 0},                                             // and the sixteenth opens row 4
    };
    HordeWorld world;
    ProbeBoss& boss = world.SpawnBoss({5.f, 0.f, 5.f}, 2);
    world.Step();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // The jitter is drawn sideways first, then back or forth: replay the same draws.
        RandomSource replay = world.engine.random();
        // Drawn from a copy of the world's generator taken before Recruit, so the boss then draws
        // the same two values. The order counts: swapping the draws would swap the sideways and
        // the back-and-forth jitter.
        const float a = replay.Range(-1.f, 1.f);
        const float b = replay.Range(-1.f, 1.f);
        ProbeMinion& minion = world.Recruit(boss);
        ASSERT_EQ(boss.points().size(), i + 1) << "one new point per minion while the horde only grows";
        SceneObject& point = *boss.points()[i];
        EXPECT_EQ(point.name(), "FollowPoint_" + std::to_string(i));
        EXPECT_EQ(point.transform().parent(), &boss.followPointRoot()->transform());
        // For index 4, row 2 and slot 1, this gives (1 + a, 0, b - 2). With each jitter at most 1
        // either way, the point stays within one unit of its grid place on both axes.
        const glm::vec3 local(static_cast<float>(expected[i].slot) + a, 0.f, b - static_cast<float>(expected[i].row));
        EXPECT_EQ(point.transform().localPosition(), local);
        EXPECT_EQ(point.transform().localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_EQ(point.transform().localScale(), glm::vec3(1.f));
        // While the horde only grows, each newcomer outgrows the points and so gets its own at
        // once; after losses this no longer holds, as the next test shows.
        EXPECT_EQ(minion.followPoint(), &point.transform());
        EXPECT_EQ(minion.boss(), &boss);
    }
    EXPECT_EQ(boss.minionCount(), static_cast<int>(std::size(expected)));
}

TEST(ZombieBossController, KeepsItsOldWedgeAfterLossesAndDealsItOutAgainOnlyWhenOutgrown) {
    HordeWorld world;
    ProbeBoss& boss = world.SpawnBoss({}, 2);
    world.Step();
    std::vector<ProbeMinion*> horde;
    horde.reserve(5);
    for (int i = 0; i < 5; ++i) horde.push_back(&world.Recruit(boss));
    std::vector<glm::vec3> laidOut;
    // Copies of the five positions, kept to prove at the end that neither the losses nor the new
    // deal moved a point.
    for (const auto& p : boss.points()) laidOut.push_back(p->transform().localPosition());

    horde[1]->SetHp(0.f);
    horde[2]->SetHp(0.f);
    // The deaths are handled in a frame, so the boss's count is right only after this step.
    world.Step();  // they die and leave the horde
    ASSERT_EQ(boss.minionCount(), 3);

    // 4 minions, 5 points: no deal; the newcomer asks for the point of its index.
    ProbeMinion& fourth = world.Recruit(boss);
    EXPECT_EQ(boss.points().size(), 5u);
    EXPECT_EQ(fourth.followPoint(), nullptr) << "not assigned by AddMinion";
    // Four minions are listed, so the newcomer has index 3. Until the next deal it shares that
    // point with horde[3], which was given it when the horde had five.
    EXPECT_EQ(boss.GetFollowPoint(&fourth), &boss.points()[3]->transform());
    EXPECT_EQ(horde[3]->followPoint(), &boss.points()[3]->transform()) << "the old holder keeps it until the next deal";
    EXPECT_EQ(horde[4]->followPoint(), &boss.points()[4]->transform());
    // It never joined, so it has no index of its own and is answered with that of the last of the
    // four, 3.
    const ProbeMinion& stranger = world.SpawnMinion({});
    EXPECT_EQ(boss.GetFollowPoint(&stranger), &boss.points()[3]->transform())
        << "one not in the horde counts as the last";

    // Five minions on five points still fit: a deal needs more minions than points, not as many.
    ProbeMinion& fifth = world.Recruit(boss);
    EXPECT_EQ(fifth.followPoint(), nullptr);
    EXPECT_EQ(boss.GetFollowPoint(&fifth), &boss.points()[4]->transform());

    // The sixth outgrows the five points: one new point, and everyone gets the point of its index.
    ProbeMinion& sixth = world.Recruit(boss);
    ASSERT_EQ(boss.points().size(), 6u);
    EXPECT_EQ(boss.points()[5]->name(), "FollowPoint_5");
    // The order in the boss's list after the two losses. The survivors have moved up, so horde[3]
    // goes from point 3 to point 1 and horde[4] from point 4 to point 2, with the three newcomers
    // behind them.
    const ProbeMinion* byIndex[] = {horde[0], horde[3], horde[4], &fourth, &fifth, &sixth};
    for (std::size_t i = 0; i < std::size(byIndex); ++i) {
        EXPECT_EQ(byIndex[i]->followPoint(), &boss.points()[i]->transform()) << i;
        EXPECT_EQ(boss.GetFollowPoint(byIndex[i]), &boss.points()[i]->transform()) << i;
    }
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        EXPECT_EQ(boss.points()[i]->transform().localPosition(), laidOut[i]) << "point " << i << " never moves";
    }
}

TEST(ZombieBossController, TakesAMinionOnceTurnsAwayTheDeadAndGivesOrdinaryMinionsTheirRecord) {
    HordeWorld world;
    ProbeBoss& boss = world.SpawnBoss({}, 2);
    world.Step();
    ProbeMinion& first = world.Recruit(boss);
    ProbeMinion& fallen = world.Recruit(boss);
    boss.AddMinion(&first);
    EXPECT_EQ(boss.minionCount(), 2) << "the same minion twice keeps one entry";
    EXPECT_EQ(first.data()->id, 1001);
    EXPECT_FLOAT_EQ(first.hp(), 40.f) << "health is the minion record's";

    // One still listed has died without telling the boss; a dead one is offered.
    fallen.SetHp(0.f);
    ProbeMinion& corpse = world.SpawnMinion({});
    corpse.SetHp(0.f);
    // No frame has run since the deaths, so the call itself has to drop the fallen one: 2 listed,
    // minus 1 dead, plus 0 added, leaves 1.
    boss.AddMinion(&corpse);
    EXPECT_EQ(boss.minionCount(), 1) << "the list is pruned, the dead one not added";
    EXPECT_EQ(corpse.boss(), nullptr);
    EXPECT_EQ(boss.minions()[0].get(), &first);

    // A giant keeps its own record.
    ProbeMinion& giant = world.SpawnMinion({});
    // Given its record before it is taken in, since this is what must survive Infect; an ordinary
    // minion comes out with 1001 instead.
    giant.Setup(GiantId);
    boss.Infect(&giant);
    EXPECT_EQ(giant.data()->id, GiantId);
    EXPECT_EQ(giant.teamId(), 2);
    EXPECT_EQ(boss.minionCount(), 2);

    // A null minion is accepted and removes nobody; only the second call brings the count from 2
    // to 1.
    boss.OnMinionDie(nullptr);
    boss.OnMinionDie(&first);
    EXPECT_EQ(boss.minionCount(), 1);
}

TEST(ZombieBossController, EveryTeamButThePlayersPlaysWithCutDownStats) {
    struct Case {
        int bossTeam;
        int playerTeam;
        float hpMax, moveSpeed, attackSpeed, attackPower;
    };
    const Case cases[] = {
        {1, 1, 100.f, 5.f, 120.f, 10.f},  // the player's boss: the record as it is
        {2, 1, 85.f, 3.5f, 102.f, 8.5f},  // a bot: 0.85 on everything but speed, 0.7 on speed
        {2, 2, 100.f, 5.f, 120.f, 10.f},  // "own" is the saved team, not team 1
    };
    for (const Case& c : cases) {
        // Packs both teams into one number: 21 is a boss of team 2 while the player's team is 1.
        SCOPED_TRACE(c.bossTeam * 10 + c.playerTeam);
        HordeWorld world;
        // Set before the boss is spawned, because the stats are already compared right after the
        // spawn, without a frame.
        DataManager::commonData().selectedTeamId = c.playerTeam;
        ProbeBoss& boss = world.SpawnBoss({}, c.bossTeam);
        EXPECT_FLOAT_EQ(boss.hpMax(), c.hpMax);
        EXPECT_FLOAT_EQ(boss.moveSpeed(), c.moveSpeed);
        EXPECT_FLOAT_EQ(boss.attackSpeed(), c.attackSpeed);
        EXPECT_FLOAT_EQ(boss.attackPower(), c.attackPower);
        // For a bot this means 100 health against an hpMax of 85, a state that the first finished
        // bite corrects.
        EXPECT_FLOAT_EQ(boss.hp(), 100.f) << "health starts at the record's, even above hpMax";
        EXPECT_EQ(boss.GetMinimapSignColor(), UnitController::GetTeamColor(c.bossTeam, true)) << "full strength";
    }
    HordeWorld world;
    ProbeBoss& blank = world.SpawnBoss({}, 2);
    // The boss was spawned with a record, so this checks that its earlier stats are cleared and
    // not just left unset.
    blank.SetData(nullptr);
    EXPECT_EQ(blank.hpMax() + blank.moveSpeed() + blank.attackSpeed() + blank.attackPower(), 0.f)
        << "no record, no stats";
}

TEST(ZombieBossController, EveryFinishedBiteHealsATenthOfItsMaximumUpToTheMaximum) {
    struct Case {
        int team;
        float hp;
        float healed;
    };
    // The gain is a tenth of hpMax, not of the current health: a bot at 50 gets 8.5 and reaches
    // 58.5. The cap works downwards as well, so a bot at 100 ends at 85.
    const Case cases[] = {
        {1, 50.f, 60.f},    // the player's boss: 10 of 100
        {1, 95.f, 100.f},   // capped at hpMax
        {1, 100.f, 100.f},  // full health stays full
        {2, 50.f, 58.5f},   // a bot: a tenth of its cut-down 85
        {2, 100.f, 85.f},   // a bot straight after Setup stands above hpMax and is brought down to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        HordeWorld world;
        ProbeBoss& boss = world.SpawnBoss({}, c.team);
        boss.SetHp(c.hp);
        // Called directly, with no human bitten, to test the healing apart from the bite.
        boss.OnBiteEnd();
        EXPECT_FLOAT_EQ(boss.hp(), c.healed);
    }
}

TEST(ZombieBossController, BitesTheHumanItGoesForOnceInReachAndHealsWhenTheClipEnds) {
    HordeWorld world;
    Template model;
    model.name = "BossModel";
    // Copied into a local so that the builder can capture it by value and use it each time a model
    // is made.
    const auto asset = world.zombieAsset;
    model.build = [asset](SceneObject& root) {
        auto& animator = root.AddComponent<Animator>(asset);
        animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();
        // The animator sits on the model while the boss is a separate object above it, so clip
        // events need this relay to reach the boss.
        root.AddComponent<AnimatorEventTransfer>();
        root.AddComponent<AudioSource>();
        SceneObject& body = root.engine().CreateObject("Body", &root.transform());
        body.AddComponent<MeshRenderer>().sharedMaterials = {std::make_shared<Material>("Skin")};
    };
    world.engine.resources().RegisterTemplate("Characters/Prefabs/TestBoss", model);
    ProbeBoss& boss = world.SpawnBoss({}, 1);
    boss.SetupModel(BossId);
    boss.SetupModel(BossId);  // a second model replaces the first
    boss.Setup(BossId);       // as the bosses do once their model is made
    HumanController& human = world.SpawnHuman({3.f, 0.f, 0.f}, false);
    world.StepSeconds(0.6);  // the boss has risen and stands

    // Checked after frames have run; a single child shows that the second SetupModel took the
    // first model away instead of adding to it.
    EXPECT_EQ(boss.modelRoot()->transform().childCount(), 1u) << "the first model is gone";
    EXPECT_EQ(boss.animator()->transform().parent(), &boss.modelRoot()->transform());
    // The relay must point at the boss, or the end of the bite clip would not heal it below.
    EXPECT_EQ(boss.animator()->sceneObject().GetComponent<AnimatorEventTransfer>()->target(), &boss.sceneObject());
    EXPECT_NE(boss.audioSource(), nullptr);
    EXPECT_NE(boss._skinMesh.get(), nullptr);

    // Lowered so that the healing can show: a tenth of 100 brings it to 60.
    boss.SetHp(50.f);
    boss.GoFor(&human);
    world.Step();
    EXPECT_FALSE(human.isBiten()) << "3 units is out of reach";
    // The boss picks up the bite by itself on the next frame; the test only brings the human
    // close.
    human.transform().SetPosition({1.1f, 0.f, 0.f});
    world.Step();
    EXPECT_TRUE(human.isBiten());
    EXPECT_EQ(human.attacker(), &boss);
    // Longer than the bite clip, so its end event has fired: the human is dead and the boss has
    // been healed by then.
    world.StepSeconds(1.2);  // the bite clip runs out
    EXPECT_FALSE(human.isAlive());
    EXPECT_FLOAT_EQ(boss.hp(), 60.f);
}

TEST(ZombieBossController, AModelWithoutARecordIsNotMade) {
    HordeWorld world;
    ProbeBoss& boss = world.SpawnBoss({}, 1);
    boss.SetupModel(4242);
    EXPECT_TRUE(world.Logged(LogLevel::Error,
                             "Can't create the main character! Could not find the creature data of the id: 4242"));
    // The failure is logged and the boss is left without a model or an animator.
    EXPECT_EQ(boss.animator(), nullptr);
}

TEST(ZombieBossController, RoarsAsItEntersAnAttackWhileAlive) {
    HordeWorld world;
    const AudioClipPtr roar = creaturetest::Clip("Roar");
    // A bank with a single clip makes the choice predictable, so the clip can be compared exactly.
    world.linker->_zombieAttacks = {roar};
    ProbeBoss& boss = world.SpawnBoss({}, 2);
    auto& voice = boss.sceneObject().AddComponent<AudioSource>();
    boss._audioSource = &voice;
    boss.OnAnimatorStateEnter(CreatureState::Stand);
    EXPECT_EQ(voice.clip(), nullptr);
    boss.OnAnimatorStateEnter(CreatureState::Attack);
    EXPECT_EQ(voice.clip(), roar);
    EXPECT_EQ(boss.currentState(), CreatureState::Attack);
    // Cleared so that a roar by the dead boss would show up as a clip set again.
    voice.SetClip(nullptr);
    boss.SetHp(0.f);
    boss.OnAnimatorStateEnter(CreatureState::Attack);
    EXPECT_EQ(voice.clip(), nullptr) << "the dead do not roar";
}

TEST(ZombieBossController, ItsHordeRunsOffTheMapWhenItDiesOrDropsWhereItStandsWithoutEscapePoints) {
    for (const bool withEscapePoints : {true, false}) {
        SCOPED_TRACE(withEscapePoints);
        HordeWorld world;
        SceneObject& exit = world.engine.CreateObject("Exit");
        exit.transform().SetPosition({40.f, 0.f, 0.f});
        if (withEscapePoints) {
            // The exit is listed before any boss exists, so the match already knows its escape
            // points when the horde has to flee.
            test::EditLayout(*world.game, [&](MatchLayout& layout) { layout._trfEscapeTargets = {&exit}; });
        }
        ProbeBoss& boss = world.SpawnBoss({}, 4);
        world.Step();
        // Has a navigation agent, because the flight is checked through the agent's speed and
        // destination.
        ProbeMinion& runner = world.SpawnMinion({1.f, 0.f, -1.f}, true);
        boss.Infect(&runner);
        ProbeMinion& fallen = world.Recruit(boss, {-1.f, 0.f, -1.f});
        world.Step();
        fallen.SetHp(0.f);  // dies with the boss in the same frame, before it could leave the list
        ASSERT_TRUE(world.Registered(&runner));

        boss.SetHp(0.f);
        world.Step();
        EXPECT_FALSE(fallen.removedFromGame()) << "only the living run";
        EXPECT_EQ(world.game->bossDeathCount(), 1);
        EXPECT_FALSE(world.Registered(&boss));
        // Holds in both cases: the survivor leaves the registry and the game in the frame the boss
        // dies, whether it then runs or drops.
        EXPECT_FALSE(world.Registered(&runner)) << "out of the registry at once";
        EXPECT_TRUE(runner.removedFromGame());
        if (withEscapePoints) {
            EXPECT_TRUE(runner.isAlive());
            EXPECT_FLOAT_EQ(runner.navMeshAgent()->speed(), Constant::ZombieEscapeSpeed);
            EXPECT_NEAR(glm::distance(runner.navMeshAgent()->destination(), exit.transform().position()), 0.f, 0.5f);
            EXPECT_FALSE(runner._meshMinimapSign->sceneObject().activeSelf());
            // A second of frames gives the minion the chance to return to following its boss,
            // which would change its speed.
            world.StepSeconds(1.0);
            EXPECT_FLOAT_EQ(runner.navMeshAgent()->speed(), Constant::ZombieEscapeSpeed)
                << "it no longer follows anyone";
            Ref<SceneObject> body(&runner.sceneObject());
            // Together with the second above this makes 5.1 s, just past the 5 s a fleeing minion
            // lasts.
            world.StepSeconds(4.1);
            EXPECT_FALSE(body) << "gone 5 s after it fled";
        } else {
            // Without an exit, the death is checked one frame after the boss's own.
            world.Step();
            EXPECT_FALSE(runner.isAlive()) << "nowhere to run: it dies in place";
        }
    }
}

/// A bot boss that only takes giants: spawned inactive and without frames of its own, so that
/// its AI stays out of the test.
class KillerBoss : public test::Settable<FakeCharacterController> {
public:
    const std::vector<Ref<ZombieMinionController>>& minions() const { return _listMinion; }
};

TEST(ZombieBossController, AZombieKillLeavesAGiantThatRisesWhereTheBodyFellAndJoinsTheKillersHorde) {
    for (const bool byMinion : {false, true}) {
        SCOPED_TRACE(byMinion ? "killed by a minion of team 3" : "killed by team 3's boss");
        HordeWorld world;
        auto& killer = world.SpawnBoss<KillerBoss>({20.f, 0.f, 0.f}, 3, false);
        world.game->AddOtherPlayer(&killer);
        ProbeMinion& hitter = world.Recruit(killer);
        ProbeBoss& victim = world.SpawnBoss({4.f, 0.f, 6.f}, 5);
        // Turned by one radian so that a giant spawned with the default rotation would fail the
        // check.
        victim.transform().SetRotation(glm::angleAxis(1.f, glm::vec3(0.f, 1.f, 0.f)));
        // The body lies as a ragdoll whose hips have slid off the root.
        SceneObject& hips = world.engine.CreateObject("Hips", &victim.transform());
        // A world position, away from the boss's root at (4, 0, 6). The giant must take x and z
        // from here and its height from the root, which gives (6, 0, 9).
        hips.transform().SetPosition({6.f, 1.f, 9.f});
        auto& ragdoll = world.engine.CreateObject("Ragdoll", &victim.transform()).AddComponent<RagdollController>();
        ragdoll._trfBoneRoot = &hips;
        victim.SetRagdoll(&ragdoll);
        world.Step();

        // The cast gives both branches one type. The giant must go to the boss of team 3 even when
        // a minion struck the blow.
        UnitController* attacker = byMinion ? static_cast<UnitController*>(&hitter) : &killer;
        // A thousand damage is far above the boss's 100 health, so one hit kills in every case.
        victim.ReceiveDamage(DamageInfo(attacker, 1000.f, attacker->transform().position(), DamageSourceType::Unit));
        ASSERT_EQ(victim.killerTeamId(), 3);
        world.Step();
        Ref<SceneObject> body(&victim.sceneObject());
        const glm::vec3 spawn(6.f, 0.f, 9.f);  // the hips' x and z, the boss's own height
        const glm::quat turn = victim.transform().rotation();

        // The waits bracket each stage: 2.4 s is before the effect, 2.6 s is after it appears at
        // 2.5 s, and 3.4 s is after the giant stands at 3.3 s.
        world.StepSeconds(2.4);
        EXPECT_EQ(world.engine.FindObject("FxGiantAppear"), nullptr) << "the body lies 2.5 s first";
        world.StepSeconds(0.2);
        SceneObject* fx = world.engine.FindObject("FxGiantAppear");
        ASSERT_NE(fx, nullptr);
        EXPECT_NEAR(glm::distance(fx->transform().position(), spawn), 0.f, 1e-4f);
        EXPECT_EQ(fx->transform().parent(), &world.units->transform());
        EXPECT_EQ(world.engine.FindObject("Giant"), nullptr) << "the effect plays 0.8 s before the giant stands";
        EXPECT_TRUE(body);

        world.StepSeconds(0.8);
        SceneObject* giantObject = world.engine.FindObject("Giant");
        ASSERT_NE(giantObject, nullptr);
        auto* giant = giantObject->GetComponent<ZombieMinionController>();
        EXPECT_NEAR(glm::distance(giantObject->transform().position(), spawn), 0.f, 1e-4f);
        // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1;
        // the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(giantObject->transform().rotation(), turn)), 1.f, 1e-5f);
        EXPECT_EQ(giantObject->transform().parent(), &world.units->transform());
        EXPECT_EQ(giant->teamId(), 3);
        EXPECT_EQ(giant->boss(), &killer);
        EXPECT_EQ(giant->data()->id, GiantId) << "a giant keeps its own record";
        EXPECT_FLOAT_EQ(giant->hp(), 420.f);
        // The minion that was there before stays first, and the giant is appended behind it.
        ASSERT_EQ(killer.minionCount(), 2);
        EXPECT_EQ(killer.minions()[1].get(), giant);
        EXPECT_FALSE(body) << "the body is gone";
    }
}

TEST(ZombieBossController, LeavesNoGiantWithoutAKillingZombieTeam) {
    struct Case {
        const char* why;
        bool attackerOfTeam7;
        DamageSourceType source;
    };
    const Case cases[] = {
        {"drained by the deadzone", false, DamageSourceType::DeadzoneDrain},
        {"blown up by an airstrike", false, DamageSourceType::Exploded},
        {"killed by a team that has no boss", true, DamageSourceType::Unit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HordeWorld world;
        auto& bystander = world.SpawnBoss<KillerBoss>({20.f, 0.f, 0.f}, 3, false);
        // A boss of team 3 is in the match throughout, so a giant wrongly handed to just any
        // living boss would show up in its count.
        world.game->AddOtherPlayer(&bystander);
        ProbeMinion& stray = world.SpawnMinion({2.f, 0.f, 0.f});
        // No boss in this world has team 7, so this killer has a team but no horde that a giant
        // could join.
        stray.SetTeamDirect(7);
        ProbeBoss& victim = world.SpawnBoss({}, 5);
        world.Step();
        victim.ReceiveDamage(DamageInfo(c.attackerOfTeam7 ? &stray : nullptr, 1000.f, {}, c.source));
        world.Step();
        Ref<SceneObject> body(&victim.sceneObject());
        world.StepSeconds(2.4);
        EXPECT_TRUE(body);
        world.StepSeconds(0.2);
        EXPECT_FALSE(body) << "destroyed at 2.5 s";
        // This reaches 3.6 s, past the 3.3 s at which a giant would have stood, so its absence is
        // not just a matter of time.
        world.StepSeconds(1.0);
        EXPECT_EQ(world.engine.FindObject("FxGiantAppear"), nullptr);
        EXPECT_EQ(world.engine.FindObject("Giant"), nullptr);
        EXPECT_EQ(bystander.minionCount(), 0);
    }
}

TEST(ZombieBossController, NoGiantRisesWhenTheKillersBodyWentWhileTheEffectPlayed) {
    HordeWorld world;
    auto& killer = world.SpawnBoss<KillerBoss>({20.f, 0.f, 0.f}, 3, false);
    world.game->AddOtherPlayer(&killer);
    ProbeBoss& victim = world.SpawnBoss({}, 5);
    world.Step();
    victim.ReceiveDamage(DamageInfo(&killer, 1000.f, {}, DamageSourceType::Unit));
    world.Step();
    Ref<SceneObject> body(&victim.sceneObject());
    world.StepSeconds(2.6);
    ASSERT_NE(world.engine.FindObject("FxGiantAppear"), nullptr);
    // Destroyed between the effect at 2.5 s and the giant's rise at 3.3 s, so the killer was found
    // when the effect began but is gone when the giant is due.
    world.engine.Destroy(&killer.sceneObject());
    world.StepSeconds(1.0);
    EXPECT_EQ(world.engine.FindObject("Giant"), nullptr) << "a giant of no team would fight for nobody";
    // The victim's body is removed even though no giant takes its place.
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace horde
