/*
 * Drives zombies through biting, attacking, dying, removal, team painting and collider setup.
 * Range and pose tests call the methods directly and read the result at once, whereas the clip
 * test lets the animator run so that its events deal the damage. Most tests step the world once
 * after spawning, before they act on the creatures. Removal and death are checked both right after
 * the call and after later frames, since some effects are immediate and others wait for a frame.
 */
#include "game/creatures/ZombieBaseController.h"

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CreatureWorld.h"
#include "game/creatures/PointerEventTransfer.h"
#include "game/flow/GlobalManager.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;
using creaturetest::Zombie;

// Expected health is worked out from these two: one blow leaves 40 - 6 = 34, two leave 28.
constexpr float MinionHp = 40.f;  // the minion record
constexpr float MinionPower = 6.f;

TEST(ZombieBaseController, BitesOnlyAHumanWithinBiteRange) {
    struct Case {
        float distance;
        bool bites;
    };
    const Case cases[] = {
        {1.2f, true},    // at the edge of the reach
        {1.21f, false},  // just beyond it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CreatureWorld world;
        Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
        HumanController& human = world.SpawnHuman({c.distance, 0.f, 0.f}, false);
        world.Step();
        // Called directly instead of through a frame, so the distance alone decides whether the
        // bite starts.
        zombie.BiteCurrentHuman(&human);
        EXPECT_EQ(human.isBiten(), c.bites);
        EXPECT_EQ(zombie.isBiting(), c.bites);
        EXPECT_EQ(zombie.animator()->GetBool(UnitAnimParams::Bite), c.bites);
        EXPECT_EQ(zombie.animator()->GetBool(UnitAnimParams::Attack), c.bites) << "a bite also raises Attack";
        EXPECT_EQ(human.attacker(), c.bites ? &zombie : nullptr);
    }
}

TEST(ZombieBaseController, TheBitePoseStandsOneUnitFromTheHumanAtItsHeightFaceToFace) {
    CreatureWorld world;
    Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
    // The ground offset (0.6, 0.8) has length 1, and with the 0.5 rise the full distance is about
    // 1.118, still inside the 1.2 reach. Once the heights match, the pair already stand 1 apart,
    // so x and z of the zombie must stay at 0.
    HumanController& human = world.SpawnHuman({0.6f, 0.5f, 0.8f}, false);  // 1.12 away, higher
    world.Step();
    zombie.BiteCurrentHuman(&human);
    const glm::vec3 z = zombie.transform().position();
    const glm::vec3 h = human.transform().position();
    EXPECT_NEAR(z.y, h.y, 1e-5f);
    EXPECT_NEAR(glm::distance(z, h), 1.f, 1e-5f);
    EXPECT_NEAR(z.x, 0.f, 1e-5f) << "pulled straight along the line between them";
    EXPECT_NEAR(z.z, 0.f, 1e-5f);
    // The human lies along (0.6, 0, 0.8), which is already a unit vector. The zombie must face
    // along it and the human along its negative, with no tilt from the height difference.
    EXPECT_NEAR(glm::distance(zombie.transform().forward(), glm::vec3(0.6f, 0.f, 0.8f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(human.transform().forward(), glm::vec3(-0.6f, 0.f, -0.8f)), 0.f, 1e-5f);
}

TEST(ZombieBaseController, AttacksWithinAttackRangeAndLandsTheBlowUpToOneFifthFarther) {
    struct Case {
        float attackAt;
        float hitAt;
        bool attacks;
        bool hits;
    };
    // An attack starts up to 1.8, and a blow still lands up to 1.8 * 1.2 = 2.16. The last two rows
    // start at 1.8 and differ only in where the target stands when the blow falls: 2.16 is hit,
    // 2.17 is missed.
    const Case cases[] = {
        {1.8f, 1.8f, true, true},      // at the edge of the reach
        {1.81f, 1.81f, false, false},  // beyond it: no attack starts
        {1.8f, 2.16f, true, true},     // the target stepped back, still under the blow
        {1.8f, 2.17f, true, false},    // it stepped out of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attackAt << " then " << c.hitAt);
        CreatureWorld world;
        Zombie& attacker = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
        Zombie& target = world.SpawnZombie({0.f, 0.f, c.attackAt}, 3);
        world.Step();
        attacker.Attack(&target, true);
        EXPECT_EQ(attacker.isAttacking(), c.attacks);
        EXPECT_EQ(attacker.animator()->GetBool(UnitAnimParams::Attack), c.attacks);
        // Moved between the start of the attack and the blow, so that the two ranges are tested
        // apart from each other.
        target.transform().SetPosition({0.f, 0.f, c.hitAt});
        attacker.DealDamage();
        EXPECT_FLOAT_EQ(target.hp(), c.hits ? MinionHp - MinionPower : MinionHp);
        if (c.attacks) {
            EXPECT_GT(attacker.transform().forward().z, 0.999f) << "turned to its target";
        }
    }
}

TEST(ZombieBaseController, TheAttackClipHitsThroughTheRelayUntilTheTargetIsDead) {
    CreatureWorld world;
    Zombie& attacker = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
    Zombie& target = world.SpawnZombie({1.5f, 0.f, 0.f}, 3);
    world.StepSeconds(0.6);  // the rise is over
    EXPECT_EQ(attacker.currentState(), CreatureState::Stand);
    EXPECT_TRUE(attacker.animator()->GetBool(UnitAnimParams::HasRisen)) << "set as the rise ended";
    EXPECT_TRUE(world.Registered(&target));

    attacker.Attack(&target, true);
    // Blows fall at about 0.5 s and 1.5 s, so two seconds hold exactly two of them: 40 - 2 * 6 =
    // 28.
    world.StepSeconds(2.0);  // blows land half-way through each one-second loop
    EXPECT_EQ(attacker.currentState(), CreatureState::Attack);
    EXPECT_FLOAT_EQ(target.hp(), MinionHp - 2.f * MinionPower);

    target.SetHp(Constant::HPAliveThreshold);
    // Read with no frame in between, so the answer must already reflect the target's new health.
    EXPECT_FALSE(attacker.isAttacking()) << "a target at the threshold counts as dead";
    // A full loop passes before StopAttack is called, which gives the clip time to send another
    // blow at the dead target.
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(target.hp(), Constant::HPAliveThreshold) << "later blows do nothing";
    EXPECT_FALSE(world.Registered(&target)) << "a dead zombie leaves the registry at once";

    attacker.StopAttack();
    world.Step(2);
    EXPECT_EQ(attacker.currentState(), CreatureState::Stand);
    EXPECT_EQ(attacker.currentAttackingZombie(), nullptr) << "any other marked state ends the attack";

    // The reference turns false once the object is destroyed. About 1.0 s has passed since the
    // death, so 1.3 s more gives 2.3 s and a further 0.3 s gives 2.6 s, either side of the 2.5 s
    // limit.
    Ref<Zombie> body(&target);
    world.StepSeconds(1.3);  // 2.3 s after its death
    EXPECT_TRUE(body);
    world.StepSeconds(0.3);
    EXPECT_FALSE(body) << "destroyed 2.5 s after its death";
}

TEST(ZombieBaseController, AZombieRemovedFromTheGameNeitherAttacksNorDamages) {
    CreatureWorld world;
    Zombie& escaping = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
    Zombie& fighter = world.SpawnZombie({0.f, 0.f, 5.f}, 2);
    Zombie& target = world.SpawnZombie({0.f, 0.f, 1.f}, 3);
    world.Step();

    escaping.Remove();
    escaping.Attack(&target, true);
    EXPECT_EQ(escaping.currentAttackingZombie(), nullptr) << "cannot start an attack";

    // One unit from the target and well inside the attack range, so the missing damage below can
    // only be due to the removal.
    fighter.transform().SetPosition({0.f, 0.f, 2.f});
    fighter.Attack(&target, true);
    ASSERT_TRUE(fighter.isAttacking());
    fighter.Remove();  // its boss died while it was fighting
    // No frame has run since Remove, so the blow itself has to refuse; the attack flag is lowered
    // only by the next frame.
    fighter.DealDamage();
    EXPECT_FLOAT_EQ(target.hp(), MinionHp);
    world.Step();
    EXPECT_FALSE(fighter.animator()->GetBool(UnitAnimParams::Attack)) << "stopped at its next frame";
    // Starting the attack again after the removal shows that the flag is cleared on later frames
    // too, not just once.
    fighter.StartAttack();
    world.Step();
    EXPECT_FALSE(fighter.animator()->GetBool(UnitAnimParams::Attack)) << "and at every frame after";
}

TEST(ZombieBaseController, TheBiteStartPlaysABiteClipOrReportsTheMissingSource) {
    CreatureWorld world;
    Zombie& loud = world.SpawnZombie({0.f, 0.f, 0.f}, 2);
    // The last argument leaves this zombie without an audio source, and the 4 it is spawned with
    // is the one expected in the logged text.
    Zombie& mute = world.SpawnZombie({5.f, 0.f, 0.f}, 4, false);
    world.Step();
    loud.sceneObject().SendMessage("OnBiteStart");
    EXPECT_EQ(loud.audioSource()->clip(), world.biteClip);
    EXPECT_TRUE(loud.audioSource()->isPlaying());
    mute.sceneObject().SendMessage("OnBiteStart");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "4_Zombie"));

    world.linker->_zombieBites.clear();
    // Stopped first, because the clip from the earlier bite would otherwise still count as
    // playing.
    loud.audioSource()->Stop();
    loud.sceneObject().SendMessage("OnBiteStart");
    EXPECT_FALSE(loud.audioSource()->isPlaying()) << "an empty bank plays nothing";
}

TEST(ZombieBaseController, SetTeamPaintsTheSkinAndTheMarker) {
    CreatureWorld world;
    Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 1);
    zombie.SetTeam(3);
    // The skin takes the shade asked for with false and alpha 0, while the marker takes the one
    // asked for with true at half alpha.
    const Color team = GlobalManager::GetTeamColor(3, false);
    auto& materials = zombie._skinMesh->materials();
    EXPECT_EQ(materials[0]->GetColor("_BloodColor"), Color(team.r, team.g, team.b, 0.f));
    EXPECT_EQ(materials[1], nullptr) << "an empty slot is skipped";
    EXPECT_FLOAT_EQ(zombie.GetMinimapSignColor().a, 0.5f);
    EXPECT_EQ(glm::vec3(zombie.GetMinimapSignColor()), glm::vec3(GlobalManager::GetTeamColor(3, true)));
}

TEST(ZombieBaseController, SetupColliderMakesOnePointerColliderThatReportsPresses) {
    CreatureWorld world;
    Zombie& zombie = world.SpawnZombie({0.f, 0.f, 0.f}, 1);
    int presses = 0;
    // Sits on the zombie's own object, not on the capsule's, so a count of one proves that the
    // press was passed up from the collider.
    struct PressCounter : Component {
        explicit PressCounter(int& n) {
            RegisterMessage("OnEventMouseDown", [&n](const MessageArg&) { ++n; });
        }
    };
    zombie.sceneObject().AddComponent<PressCounter>(presses);

    zombie.SetRigidbody();
    zombie.SetupCollider();
    SceneObject& model = zombie.animator()->sceneObject();
    std::vector<CapsuleCollider*> colliders;
    model.GetComponentsInChildren(colliders);
    // The search covers the model and its children, so a second capsule anywhere below the model
    // would fail here.
    ASSERT_EQ(colliders.size(), 1u);
    CapsuleCollider* capsule = colliders[0];
    EXPECT_EQ(capsule, zombie.capsuleCollider());
    EXPECT_EQ(capsule->sceneObject().tag(), "Zombie");
    EXPECT_EQ(capsule->transform().parent(), &model.transform());
    EXPECT_FLOAT_EQ(capsule->height(), 2.f);
    // A centre at half the height puts the capsule's foot at the model's origin: it spans 0 to 2
    // upwards.
    EXPECT_EQ(capsule->center(), glm::vec3(0.f, 1.f, 0.f));

    // The body sits on the model, the parent of the capsule's object, and is kinematic, so physics
    // forces do not move it.
    Rigidbody* body = model.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), 60.f);

    // The physics world delivers a press on the capsule to the capsule's own object.
    capsule->sceneObject().SendMessage("OnPointerDown");
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace horde
