/*
 * Plays out a human's death by bite and its flight from zombies in a small simulated world,
 * reading its state between timed steps. Four tests follow a bite: the kill is counted at once,
 * the health runs out later, and when the death state ends the minion the human carries takes its
 * place on the biter's team, provided the biter still exists. The other two follow fear, which is
 * decided only while the player's boss is near. Objects that later steps destroy are watched
 * through a Ref.
 */
#include "game/creatures/HumanController.h"

#include <gtest/gtest.h>

#include "game/creatures/CreatureWorld.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;
using creaturetest::PlayerBoss;
using creaturetest::Zombie;

constexpr float GangsterSpeed = 3.2f;

TEST(HumanController, ABitingZombieKillsTheHumanWhichRisesAsAMinionOfItsTeam) {
    struct Case {
        const char* how;
        bool biteClip;      // bitten by the zombie's bite clip, or told BeBiten without one
        double deadBefore;  // seconds after the bite by which its health is 0
        // The two times bracket the death, 0.85 < 0.9 < 1.0 with the clip and 1.45 < 1.5 < 1.55
        // without, so a death that came early or late fails one side.
        double aliveAt;     // a moment at which it still lives
    };
    const Case cases[] = {
        {"the bite clip ends at 0.9 s", true, 1.0, 0.85},
        {"no bite end: the 1.5 s wait", false, 1.55, 1.45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CreatureWorld world;
        Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 1);  // the player's team
        HumanController& human = world.SpawnHuman({1.f, 0.f, 0.f}, false);
        world.StepSeconds(0.6);  // the zombie has risen
        EXPECT_TRUE(world.Registered(&human));
        EXPECT_EQ(human.teamId(), 0);
        EXPECT_FLOAT_EQ(human.hp(), 12.f) << "the gangster's record";

        if (c.biteClip) {
            zombie.BiteCurrentHuman(&human);
        } else {
            human.BeBiten(&zombie);
        }
        ASSERT_TRUE(human.isBiten());
        // The kill is counted here, while the human still lives; the same check at the end shows
        // that the death and the rising add nothing to it.
        EXPECT_EQ(DataManager::commonData().totalKillCount, 1) << "a bite by the player's team counts as a kill";
        EXPECT_EQ(human.audioSource()->clip(), world.screamClip);
        EXPECT_FLOAT_EQ(human.audioSource()->volume(), Constant::HumanScreamVolume);

        world.StepSeconds(c.aliveAt);
        EXPECT_TRUE(human.isAlive());
        EXPECT_FALSE(human._fxBloodSplash->sceneObject().activeSelf());
        // Steps only the rest of the way, 1.0 - 0.85 = 0.15 s in the first case, so deadBefore
        // still counts from the bite.
        world.StepSeconds(c.deadBefore - c.aliveAt);
        EXPECT_FALSE(human.isAlive());
        SceneObject& splash = human._fxBloodSplash->sceneObject();
        EXPECT_TRUE(splash.activeSelf());
        EXPECT_EQ(splash.GetComponent<AudioSource>()->clip(), world.bloodClip);
        if (c.biteClip) {
            EXPECT_EQ(zombie.audioSource()->clip(), world.biteClip);
        }
        EXPECT_FALSE(zombie.isBiting());

        // The Refs, the parent and the position are taken while the human exists, because the
        // steps below destroy it and the plain reference then dangles; a Ref tests false instead.
        Ref<HumanController> body(&human);
        Ref<ZombieMinionController> minion(human._zombieController.get());
        SceneObject* parent = world.units;
        const glm::vec3 where = human.transform().position();
        // The second case died at 1.5 s and is now at 1.55 s, so this ends about 0.95 s into the
        // death state and the next 0.25 s goes past its end.
        world.StepSeconds(0.9);  // the death state lasts 1 s
        ASSERT_TRUE(body);
        EXPECT_FALSE(minion->sceneObject().activeSelf());
        world.StepSeconds(0.25);
        EXPECT_FALSE(body) << "gone at the end of its death state";
        ASSERT_TRUE(minion);
        EXPECT_TRUE(minion->sceneObject().activeInHierarchy());
        // Still under the human, the minion would be destroyed along with it, as happens when the
        // biter is gone.
        EXPECT_EQ(minion->transform().parent(), &parent->transform()) << "moved up beside the human it was";
        EXPECT_NEAR(glm::distance(minion->transform().position(), where), 0.f, 1e-5f);
        EXPECT_EQ(minion->teamId(), 1) << "infected with the biter's team";
        EXPECT_TRUE(world.Registered(minion.get()));
        EXPECT_EQ(world.game->listHuman().size(), 0u);
        EXPECT_EQ(DataManager::commonData().totalKillCount, 1);
    }
}

TEST(HumanController, ABittenHumanKilledByAnAirstrikeStillRisesForItsBiter) {
    CreatureWorld world;
    Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 3);
    HumanController& human = world.SpawnHuman({1.f, 0.f, 0.f}, false);
    world.Step();
    human.BeBiten(&zombie);
    human.ReceiveDamage(DamageInfo(nullptr, human.hpMax(), human.transform().position(), DamageSourceType::Exploded));
    // The blow takes the whole health and has no attacker, so the killer's team is -1. The team 3
    // expected below can therefore come only from the biter.
    EXPECT_EQ(human.killerTeamId(), -1);
    Ref<ZombieMinionController> minion(human._zombieController.get());
    world.StepSeconds(1.2);  // its death state ends before the bite's own 1.5 s
    ASSERT_TRUE(minion);
    EXPECT_TRUE(minion->sceneObject().activeInHierarchy());
    EXPECT_EQ(minion->teamId(), 3);
    EXPECT_TRUE(world.Registered(minion.get()));
}

TEST(HumanController, ASecondBiteChangesNothing) {
    CreatureWorld world;
    Zombie& first = world.SpawnZombie({0.f, 0.f, 0.f}, 1);
    // Both biters are on the player's team, so a second bite that counted would raise the kill
    // count to 2.
    Zombie& second = world.SpawnZombie({2.f, 0.f, 0.f}, 1);
    HumanController& human = world.SpawnHuman({1.f, 0.f, 0.f}, false);
    world.Step();
    human.BeBiten(&first);
    world.StepSeconds(0.5);  // the scream started 0.3 s after the bite
    const float screamAt = human.audioSource()->time();
    // Must be past 0, or a restart, which puts the time back to 0, could pass the comparison
    // below.
    ASSERT_GT(screamAt, 0.f);

    human.BeBiten(&second);
    EXPECT_EQ(human.attacker(), &first);
    EXPECT_EQ(DataManager::commonData().totalKillCount, 1);
    EXPECT_FLOAT_EQ(human.audioSource()->time(), screamAt) << "the scream is not restarted";
}

TEST(HumanController, NoMinionRisesWhenTheBiterIsGoneBeforeTheDeathEnds) {
    CreatureWorld world;
    Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
    HumanController& human = world.SpawnHuman({1.f, 0.f, 0.f}, false);
    world.Step();
    human.BeBiten(&zombie);
    EXPECT_EQ(DataManager::commonData().totalKillCount, 0) << "team 2 is not the player's";
    // The biter goes while the human is still dying. The 3 s below cover the 1.5 s wait and the 1
    // s death state with half a second to spare.
    world.engine.Destroy(&zombie.sceneObject());
    Ref<HumanController> body(&human);
    Ref<ZombieMinionController> minion(human._zombieController.get());
    world.StepSeconds(3.0);
    EXPECT_FALSE(body);
    EXPECT_FALSE(minion) << "the zombie form went with the human";
    EXPECT_TRUE(world.game->listHuman().empty());
    EXPECT_EQ(world.LiveZombies(), 0) << "only the destroyed biter's empty entry is left";
}

TEST(HumanController, FleesFromAZombieWithinSevenUnitsOnlyWhileThePlayersBossIsNear) {
    struct Case {
        float bossDistance;
        float zombieDistance;
        bool flees;
    };
    // The human stands at the origin, so both distances are plain coordinates. Each row that does
    // not flee breaks just one condition: the first the boss's distance, the third the zombie's.
    const Case cases[] = {
        {31.f, 3.f, false},   // the boss is beyond 30: nobody watches, however close the zombie
        {29.f, 6.9f, true},   // the boss is near and the zombie within 7
        {29.f, 7.5f, false},  // the zombie is beyond 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << c.bossDistance << ", zombie " << c.zombieDistance);
        CreatureWorld world;
        world.SpawnPlayerBoss({0.f, 0.f, c.bossDistance});
        Zombie& zombie = world.SpawnZombie({c.zombieDistance, 0.f, 0.f}, 2);
        HumanController& human = world.SpawnHuman({0.f, 0.f, 0.f});
        world.StepSeconds(0.35);  // one slow pass at most 0.3 s after the start
        EXPECT_TRUE(human.navMeshAgent()->enabled()) << "the first pass turns the agent on";
        EXPECT_EQ(human.insightZombie(), c.flees ? &zombie : nullptr);
        if (!c.flees) continue;
        EXPECT_FALSE(human.animator()->GetBool(UnitAnimParams::IsWalking));
        EXPECT_FLOAT_EQ(human.navMeshAgent()->speed(), GangsterSpeed) << "running at full speed";
        EXPECT_LT(human.navMeshAgent()->destination().x, -0.5f) << "straight away from the zombie";
    }
}

TEST(HumanController, KeepsItsLastFearWhileThePlayersBossIsAwayAndWalksAgainOnceItIsCleared) {
    CreatureWorld world;
    PlayerBoss& boss = world.SpawnPlayerBoss({0.f, 0.f, 10.f});
    Zombie& zombie = world.SpawnZombie({5.f, 0.f, 0.f}, 2);
    HumanController& human = world.SpawnHuman({0.f, 0.f, 0.f});
    world.StepSeconds(0.35);
    ASSERT_EQ(human.insightZombie(), &zombie);

    // The boss is now beyond 30 units and the zombie beyond 7, so a single decision would clear
    // the fear; that it stays shows that none is made.
    boss.transform().SetPosition({0.f, 0.f, -50.f});
    zombie.transform().SetPosition({40.f, 0.f, 40.f});
    world.StepSeconds(13.0);  // longer than any pause between two walk decisions
    EXPECT_EQ(human.insightZombie(), &zombie) << "no decision is made while the boss is away";
    EXPECT_FALSE(human.animator()->GetBool(UnitAnimParams::IsWalking)) << "and no walk starts";

    // Placed from where the human has run to, not from the origin: 20 units is within the 30 that
    // let it decide again.
    boss.transform().SetPosition(human.transform().position() + glm::vec3(0.f, 0.f, 20.f));
    world.StepSeconds(0.35);
    EXPECT_EQ(human.insightZombie(), nullptr) << "the zombie is far now";
    world.StepSeconds(14.5);  // a walk decision comes at most 12 + 2 s after the last
    EXPECT_TRUE(human.animator()->GetBool(UnitAnimParams::IsWalking));
    EXPECT_FLOAT_EQ(human.navMeshAgent()->speed(), GangsterSpeed / 3.f) << "strolling at a third";
}

}  // namespace
}  // namespace horde
