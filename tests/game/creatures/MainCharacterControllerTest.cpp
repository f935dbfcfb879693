/*
 * Drives the player's boss through a running match by stick input and direct damage, then reads
 * where it stands, what it fights and where its camera is. The steering rules are checked as
 * static functions on bare numbers, Classic by SteerBackMode and Direct by SteerDirect, and again
 * through whole frames of 1/60 s. PlayerWorld assembles the boss by hand, and the world is stepped
 * at least once before the boss's state is read. Most tables build a new world for each row; the
 * camera table keeps one, as its horde grows from row to row.
 */
#include "game/creatures/MainCharacterController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/creatures/CreatureWorld.h"
#include "game/data/FakePlayer.h"
#include "game/flow/GlobalManager.h"
#include "game/match/CircleDraw.h"
#include "game/util/TransformFollower.h"
#include "support/MatchLayoutEdit.h"
#include "support/TestUnits.h"
#include "support/TunableSwap.h"

namespace horde {
namespace {

using creaturetest::CreatureWorld;
using creaturetest::Zombie;

constexpr CreatureEnum BossId = CreatureEnum::BossGangster;  // walks 5 units a second, 260 health
constexpr float BossSpeed = 5.f;
// The chase camera's template offset leans to one side on purpose: the pull-back drops it.
const glm::vec3 BackCameraOffset(1.f, 3.f, -4.f);
// A 20 degree tilt downwards; the pull-back moves the camera but must leave this unchanged.
const glm::quat BackCameraTilt = glm::angleAxis(glm::radians(20.f), glm::vec3(1.f, 0.f, 0.f));

// 0 faces along +z and 90 along +x, in the range -180 to 180. A difference of two yaws is only
// meaningful while neither crosses 180; the turns measured here end short of it.
float Yaw(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

/// A running match with the player's boss built as its template is: the logic and the agent on
/// the root; under it the follow-point and model roots, the chase camera on its own root, the
/// guide line and the target sign. The model comes from the record's template, registered here.
class PlayerWorld : public CreatureWorld {
public:
    PlayerWorld() {
        DataManager::commonData().selectedBossId = static_cast<int>(BossId);
        RegisterBossModel(static_cast<int>(BossId));
        StartMatchWithFullZone();
    }
    ~PlayerWorld() { engine.input().SetAnalogueAxes(glm::vec2(0.f)); }

    MainCharacterController& SpawnBoss(glm::vec3 at, float yawDegrees = 0.f) {
        // Spans the whole build, so the fields and roots assigned after AddComponent are set
        // before the scope ends.
        Engine::ConstructionScope scope(engine);
        const auto [root, followRoot, modelRoot] = MakeBossFrame("Player", at);
        root.transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f)));
        SceneObject& cameraRoot = engine.CreateObject("BackCamRoot", &root.transform());
        SceneObject& camera = engine.CreateObject("BackCamera", &cameraRoot.transform());
        camera.AddComponent<Camera>();
        camera.transform().SetLocalPosition(BackCameraOffset);
        camera.transform().SetLocalRotation(BackCameraTilt);
        SceneObject& line = engine.CreateObject("SafezoneLine", &root.transform());
        line.transform().SetLocalPosition(glm::vec3(0.f, 0.05f, 0.f));
        auto& lineRenderer = line.AddComponent<LineRenderer>();
        SceneObject& sign = engine.CreateObject("TargetSign", &root.transform());
        auto& follower = sign.AddComponent<TransformFollower>();
        auto& signMesh = sign.AddComponent<MeshRenderer>();
        signMesh.sharedMaterials = {std::make_shared<Material>("Sign")};
        auto& agent = root.AddComponent<NavAgent>();
        agent.SetStoppingDistance(1.f);

        auto& boss = root.AddComponent<MainCharacterController>();
        boss.SetTemplateRoots(&followRoot, &modelRoot);
        boss._navMeshAgent = &agent;
        boss._trfBackCamera = &camera;
        boss._safezoneLine = &lineRenderer;
        boss._targetSign = &follower;
        boss._mrTargetSign = &signMesh;
        game->SetMainChar(&boss);
        return boss;
    }

    /// The stick pushed fully towards `degrees` (0 right, 90 up, counter-clockwise).
    void Push(float degrees) {
        // The axes form a unit vector, 90 giving (0, 1), and hold until the next call, so one push
        // lasts through many steps.
        const float r = glm::radians(degrees);
        engine.input().SetAnalogueAxes(glm::vec2(std::cos(r), std::sin(r)));
    }
    void Release() { engine.input().SetAnalogueAxes(glm::vec2(0.f)); }

    // Adds one minion to the boss's horde, about 28 units from the origin. It registers on a later
    // step, so step the world before checking what depends on the registry.
    ZombieMinionController& JoinHorde(MainCharacterController& boss) {
        SceneObject& o = engine.CreateObject("Minion", &units->transform());
        o.transform().SetPosition(glm::vec3(20.f, 0.f, 20.f));
        auto& minion = o.AddComponent<ZombieMinionController>();
        boss.Infect(&minion);
        return minion;
    }
};

TEST(MainCharacterController, JoystickSectorsOfTheChaseCamera) {
    struct Row {
        float angle;
        float turn;
        float drive;
        const char* why;
    };
    // Above the horizontal the turn is (90 - angle) / 90, so 79 gives 11 / 90 and 170 gives -80 /
    // 90. Below it, from straight down round to the right, it is (angle - 270) / 90, so 300 gives
    // 30 / 90 and 355 gives 85 / 90. The drive takes one of three values in these rows: 1, 0 or
    // -0.5.
    const Row rows[] = {
        {90.f, 0.f, 1.f, "straight up: walks straight on"},
        {85.f, 0.f, 1.f, "inside the 10 degree forward sector: no turn"},
        {79.f, 11.f / 90.f, 1.f, "just right of the forward sector: walks and turns right"},
        {10.f, 80.f / 90.f, 0.f, "the edge of the right sector: turns on the spot"},
        {170.f, -80.f / 90.f, 0.f, "the edge of the left sector: turns on the spot"},
        {180.f, -1.f, 0.f, "full left: turns left at the full rate"},
        {0.f, 1.f, 0.f, "full right"},
        {270.f, 0.f, -0.5f, "straight down: backs away at half speed"},
        {300.f, 30.f / 90.f, -0.5f, "down and right: backs away turning right"},
        {355.f, 85.f / 90.f, 0.f, "the edge of the backward walk: only turns"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const auto steer = MainCharacterController::SteerBackMode(r.angle, 10.f);
        EXPECT_NEAR(steer.turn, r.turn, 1e-6f);
        EXPECT_EQ(steer.drive, r.drive);
        // Turns the angle into a stick and back. For a push to the right a result near 360 would
        // fail, since 0 is the only accepted form of it.
        const float rad = glm::radians(r.angle);
        EXPECT_NEAR(MainCharacterController::JoystickAngle(std::cos(rad), std::sin(rad)), r.angle, 1e-3f)
            << "measured from the right, counter-clockwise, in [0, 360)";
    }
}

TEST(MainCharacterController, SteersByTurningTheDirectorAndSteppingAlongItsForward) {
    struct Row {
        float angle;
        float yawAfterHalfSecond;  // degrees, positive to the right
        float travelled;           // along the boss's forward, negative backwards
        float animSpeedMove;
        const char* why;
    };
    // 30 frames are 0.5 s. Full left turns 120 * 0.5 = 60 degrees. At 300 the turn is a third of
    // that, 20 degrees, and the drive covers 5 * 0.5 * 0.5 = 1.25 units of arc; the straight line
    // between its ends is 2 * 3.58 * sin(10 degrees) = 1.2437, which is what the test measures.
    const Row rows[] = {
        {85.f, 0.f, BossSpeed * 0.5f, 1.f, "straight on at the record's speed"},
        {180.f, -60.f, 0.f, 1.f, "on the spot at 120 degrees a second"},
        // A third of the turning rate, half the speed backwards: 20 degrees over 1.25 units of arc.
        {300.f, 20.f, -1.2437f, 0.5f, "backwards while turning right"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        PlayerWorld world;
        MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
        world.Step();
        const glm::vec3 start = boss.transform().position();
        world.Push(r.angle);
        world.Step(30);
        const glm::vec3 end = boss.transform().position();
        EXPECT_NEAR(Yaw(boss.trfDirector()->forward()), r.yawAfterHalfSecond, 0.01f);
        EXPECT_NEAR(Yaw(boss.transform().forward()), r.yawAfterHalfSecond, 0.01f)
            << "free movement faces the director's way";
        EXPECT_NEAR(Flat(boss.trfDirector()->position(), end), 0.f, 1e-4f) << "the director stays with the boss";
        // Flat has no sign, so it is taken from the displacement along +z, the way the boss faced
        // at the start; a boss that stayed put counts as forwards, with 0 travelled.
        const float along =
            glm::dot(glm::vec2(end.x - start.x, end.z - start.z), glm::vec2(0.f, 1.f)) < 0.f ? -1.f : 1.f;
        EXPECT_NEAR(along * Flat(start, end), r.travelled, 0.02f);
        EXPECT_FLOAT_EQ(boss.animator()->GetFloat(UnitAnimParams::AnimSpeedMove), r.animSpeedMove);
        EXPECT_FALSE(boss.navMeshAgent()->enabled()) << "steering keeps the agent off";
    }
}

TEST(MainCharacterController, TouchingTheJoystickDropsTheLockButKeepsHittingTheEnemyInReach) {
    PlayerWorld world;
    MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
    Zombie& enemy = world.SpawnZombie({0.f, 0.f, 1.5f}, 3);  // straight ahead, within 1.8
    world.StepSeconds(0.75);                                 // both have risen; the boss fights on its own

    ASSERT_TRUE(boss.targetAvailable());
    EXPECT_EQ(boss.targetZombie(), &enemy);
    SceneObject& sign = boss._targetSign->sceneObject();
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_EQ(boss._targetSign->target(), &enemy.transform());
    EXPECT_EQ(boss._mrTargetSign->material()->GetColor("_Color"), GlobalManager::GetTeamColor(3, true));
    EXPECT_TRUE(boss.navMeshAgent()->enabled()) << "auto-fight lets the agent chase";
    EXPECT_EQ(boss.trfBackCamera()->parent(), boss.trfDirector()) << "the view is held while fighting";

    // Taken before the push: with nobody in reach the next 30 frames would turn both by 60 degrees
    // to the right.
    const float facing = Yaw(boss.transform().forward());
    const float heading = Yaw(boss.trfDirector()->forward());
    world.Push(0.f);  // full right: a turn on the spot, were no enemy in reach
    world.Step(30);
    EXPECT_FALSE(boss.targetAvailable());
    EXPECT_EQ(boss.targetZombie(), nullptr);
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_FALSE(boss.navMeshAgent()->enabled());
    // The lock and the blow are separate: the touch clears targetZombie, while the attack still
    // finds the enemy 1.5 units ahead.
    EXPECT_EQ(boss.currentAttackingZombie(), &enemy) << "still hitting the enemy in reach";
    EXPECT_NEAR(Yaw(boss.transform().forward()), facing, 0.01f) << "no turn while an enemy is in reach";
    EXPECT_NEAR(Yaw(boss.trfDirector()->forward()), heading, 0.01f);
}

TEST(MainCharacterController, BossPriorityCanPickAnEnemyOutOfReachAndThenTheBossDoesNotFight) {
    struct Row {
        float bossDistance;
        bool fights;
        const char* why;
    };
    // The minion is at 1.5 and thus in reach in both rows, so only the enemy boss's distance
    // decides. At 2.5 it lies between the reach of 1.8 and the priority range of 3, and being
    // chosen it keeps the minion from being fought.
    const Row rows[] = {
        {2.5f, false, "the boss within 3 wins the priority but stands beyond 1.8: no fight"},
        {3.5f, true, "a boss beyond 3 is like any zombie: the minion in reach is fought"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        PlayerWorld world;
        MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
        Zombie& minion = world.SpawnZombie({0.f, 0.f, 1.5f}, 3);
        Zombie& enemyBoss = world.SpawnZombie({-r.bossDistance, 0.f, 0.f}, 4);
        enemyBoss.Setup(static_cast<int>(CreatureEnum::BossHobo));
        world.Step(3);
        EXPECT_EQ(boss.targetAvailable(), r.fights);
        EXPECT_EQ(boss.navMeshAgent()->enabled(), r.fights);
        EXPECT_EQ(boss._targetSign->sceneObject().activeSelf(), r.fights);
        EXPECT_EQ(boss.currentAttackingZombie(), r.fights ? &minion : nullptr);
    }
}

TEST(MainCharacterController, AStepThatEndsTooFarFromTheMeshLeavesTheBossWhereItIs) {
    struct Row {
        float offMesh;  // how far beyond the mesh's edge the boss stands; negative is on it
        bool outwards;
        bool moves;
        const char* why;
    };
    // One frame's step is 5 / 60 units; the mesh is searched within max(step, 0.3) of its end.
    const Row rows[] = {
        {-1.f, true, true, "on the mesh: a full step"},
        {0.5f, true, false, "the step ends 0.58 from the mesh"},
        {0.5f, false, false, "even inwards the step ends 0.42 from the mesh"},
        {0.25f, false, true, "0.17 from the mesh: the boss steps onto its edge"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        PlayerWorld world;
        const NavMesh* mesh = world.engine.FindService<NavWorld>()->mesh();
        // Asks for the mesh point nearest to (70, 0, 0) within 20 units and takes its x as the
        // edge; each row's offset is added to that x.
        const auto edge = mesh->SamplePosition({70.f, 0.f, 0.f}, 20.f);
        ASSERT_TRUE(edge.has_value());
        const glm::vec3 at(edge->position.x + r.offMesh, 0.f, 0.f);
        MainCharacterController& boss = world.SpawnBoss(at, r.outwards ? 90.f : -90.f);
        world.Push(90.f);  // straight on
        world.Step();
        const glm::vec3 after = boss.transform().position();
        if (r.moves) {
            // A full step is about 0.083 units; the last row moves further, since it is brought
            // 0.25 back to the edge.
            EXPECT_GT(Flat(after, at), 0.05f);
            EXPECT_LE(after.x, edge->position.x + 1e-3f) << "it stands on the mesh";
        } else {
            EXPECT_EQ(after, at);
        }
    }
}

TEST(MainCharacterController, InvincibilityIgnoresBombsTheDrainAndBlows) {
    struct Row {
        DamageSourceType type;
        bool fromEnemy;
        float damage;
        const char* why;
    };
    const Row rows[] = {
        {DamageSourceType::Exploded, false, 260.f, "an airstrike deals the whole health"},
        {DamageSourceType::DeadzoneDrain, false, 30.f, "the drain outside the circle"},
        {DamageSourceType::Unit, true, 500.f, "a lethal blow of an enemy zombie"},
    };
    // A named object keeps the swap in place for the whole loop; an unnamed temporary would be
    // destroyed at the end of its own statement.
    const test::TunableSwap invincible(Constant::MainCharInvincible, true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        PlayerWorld world;
        MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
        Zombie& enemy = world.SpawnZombie({10.f, 0.f, 0.f}, 3);
        world.Step();
        const float before = boss.hp();
        // Fixes what the rows mean: 260 is exactly the whole health, 30 a wound and 500 more than
        // enough to kill.
        ASSERT_FLOAT_EQ(before, 260.f);
        boss.ReceiveDamage(DamageInfo(r.fromEnemy ? &enemy : nullptr, r.damage, {10.f, 0.f, 0.f}, r.type));
        world.Step();
        EXPECT_FLOAT_EQ(boss.hp(), before);
        EXPECT_FALSE(world.game->gameEnded());
    }
}

TEST(MainCharacterController, TheKillingHitIsReportedToTheMatchAsTheCauseOfDeath) {
    const test::TunableSwap vulnerable(Constant::MainCharInvincible, false);
    struct Row {
        bool byBot;
        DamageSourceType type;
        const char* why;
    };
    const Row rows[] = {
        {true, DamageSourceType::Unit, "a bot's blow names the bot as the killer"},
        {false, DamageSourceType::Exploded, "a bomb has no killer"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        PlayerWorld world;
        MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
        auto& bot = world.engine.CreateObject("Bot").AddComponent<test::TestBot>();
        bot.SetTeamDirect(3);
        // The record and the player are passed on by address, and the player is compared by
        // address below, so both stay in this scope while the match is stepped.
        FakePlayerData record{7, "Bot Seven"};
        FakePlayer player(&record, static_cast<int>(CreatureEnum::BossHobo));
        bot.SetPlayerData(&player);
        world.Step();

        UnitController* attacker = r.byBot ? &bot : nullptr;
        boss.ReceiveDamage(DamageInfo(attacker, 100.f, {}, DamageSourceType::DeadzoneDrain));
        // 100 of 260 leaves 160, so the next hit of 200 kills. Unit is also the value before any
        // kill, so in the bot's row the type alone proves little and the killer's identity does
        // the work; the bomb's row shows the type changing.
        EXPECT_EQ(world.game->killedByType(), DamageSourceType::Unit) << "a hit that does not kill reports nothing";
        boss.ReceiveDamage(DamageInfo(attacker, 200.f, {}, r.type));
        EXPECT_EQ(world.game->killedByType(), r.type);
        EXPECT_EQ(world.game->killer(), r.byBot ? &player : nullptr);
        world.Step();
        EXPECT_TRUE(world.game->gameEnded()) << "the player's death ends the match";
        const Ref<SceneObject> body(&boss.sceneObject());
        world.StepSeconds(3.0);
        EXPECT_TRUE(body) << "the player's body is never removed";
    }
}

TEST(MainCharacterController, TheChaseCameraPullsBackTwoUnitsPerFiveMinionsUpToTwoSteps) {
    PlayerWorld world;
    MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
    world.Step();
    Transform* camera = boss.trfBackCamera();
    // A step of 2 goes along the whole offset, sideways part included, while x itself stays 0: u
    // is about (0.196, 0.588, -0.784), so one step ends at (0, 4.177, -5.569), slightly less than
    // 2 units from the start.
    const glm::vec3 u = glm::normalize(BackCameraOffset);
    struct Row {
        int minions;
        int steps;
        const char* why;
    };
    // Steps are minions / 5 in whole numbers, capped at 2: 9 gives 1, and 30 gives 6 and so 2. The
    // rows must ascend, since the loop only adds minions to the one shared world.
    const Row rows[] = {
        {0, 0, "the template placement, without its sideways part"},
        {4, 0, "four minions: no step yet"},
        {5, 1, "five: one step"},
        {9, 1, "nine: still one"},
        {10, 2, "ten: two steps"},
        {30, 2, "thirty: never more than two"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        while (boss.minionCount() < r.minions) world.JoinHorde(boss);
        world.Step();  // the newcomers register, and every registration checks the camera
        const float out = 2.f * static_cast<float>(r.steps);
        const glm::vec3 expected(0.f, BackCameraOffset.y + u.y * out, BackCameraOffset.z + u.z * out);
        EXPECT_NEAR(glm::distance(camera->localPosition(), expected), 0.f, 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(camera->localRotation(), BackCameraTilt)), 1.f, 1e-6f);
    }

    const glm::vec3 placed = camera->localPosition();
    boss.ReceiveDamage(DamageInfo(nullptr, 1000.f, {}, DamageSourceType::DeadzoneDrain));
    world.Step(3);  // the horde scatters and leaves the registry, which checks the camera again
    // Five minions would call for one step and none for zero, while the camera stands at two, so a
    // check that still moved it would show.
    for (int i = 0; i < 5; ++i) world.JoinHorde(boss);
    world.Step();
    EXPECT_EQ(camera->localPosition(), placed) << "a dead boss's camera stays where it was";
}

TEST(MainCharacterController, TheGuideLineRunsToTheOutlineWhileItShowsElseToTheNextCentre) {
    PlayerWorld world;
    SceneObject& outline = world.engine.CreateObject("Outline");
    outline.transform().SetPosition({30.f, 1.f, 40.f});
    CircleDraw& circle = outline.AddComponent<CircleDraw>();
    test::EditLayout(*world.game, [&](MatchLayout& layout) { layout._cdDeadZone = &circle; });
    MainCharacterController& boss = world.SpawnBoss({3.f, 0.f, 4.f});
    world.Step();
    const LineRenderer& line = *boss._safezoneLine;
    // Both ends take this height, 0.05 above the boss's root, so the outline's own height of 1
    // does not tilt the line.
    const float y = line.transform().position().y;
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(0), glm::vec3(3.f, y, 4.f)) << "from the boss at the line's own height";
    EXPECT_EQ(line.GetPosition(1), glm::vec3(30.f, y, 40.f));

    // Only the object is hidden; the layout still points at the circle, so the line has to go by
    // whether it is active.
    outline.SetActive(false);
    world.Step();
    const glm::vec3 next = world.game->shrinkTargetPos();
    EXPECT_EQ(line.GetPosition(1), glm::vec3(next.x, y, next.z)) << "the hidden outline gives way to the next centre";
    EXPECT_TRUE(line.sceneObject().activeSelf());
}

/// The stick a player pushes to send the boss at `target` as the chase view shows it: up on
/// screen is the camera's flat forward, right its quarter turn clockwise.
glm::vec2 StickToward(const MainCharacterController& boss, glm::vec3 target) {
    // Flattens the camera's forward, which must not point straight down or nothing would be left
    // to normalise. For up (0, 0, 1) the right is (1, 0, 0); the stick is then the target's
    // direction measured along these two.
    glm::vec3 up = boss.trfBackCamera()->forward();
    up.y = 0.f;
    up = glm::normalize(up);
    const glm::vec3 right(up.z, 0.f, -up.x);
    glm::vec3 d = target - boss.transform().position();
    d.y = 0.f;
    const glm::vec2 stick(glm::dot(d, right), glm::dot(d, up));
    // On top of the target there is no direction and normalising would divide by zero, so the
    // stick goes straight up.
    return glm::length(stick) > 1e-4f ? glm::normalize(stick) : glm::vec2(0.f, 1.f);
}

TEST(MainCharacterController, DirectSteeringTurnsToTheStickAsTheViewShowsItAndRunsAtItsStrength) {
    struct Row {
        glm::vec2 stick;
        glm::vec3 view;     // up on screen
        glm::vec3 heading;  // where the boss faces
        float maxTurn;      // degrees this frame
        float turn;         // share of maxTurn, positive to the right
        float drive;
        const char* why;
    };
    const glm::vec3 north(0.f, 0.f, 1.f);
    const glm::vec3 east(1.f, 0.f, 0.f);
    // The turn is the angle from the heading to the stick's direction, divided by maxTurn and
    // limited to -1 to 1: right of north is 90 / 2, limited to 1, while the diagonal in the last
    // row is 45 / 90 = 0.5. The drive is the stick's length, limited to 1, so the diagonal's 1.41
    // gives 1. No row backs away as Classic does: down means turning round.
    const Row rows[] = {
        {{0.f, 1.f}, north, north, 2.f, 0.f, 1.f, "up, facing the view's way: straight on"},
        {{1.f, 0.f}, north, north, 2.f, 1.f, 1.f, "right: turns right at the full rate and runs"},
        {{-1.f, 0.f}, north, north, 2.f, -1.f, 1.f, "left: turns left"},
        {{0.f, -1.f}, north, east, 2.f, 1.f, 1.f, "down while facing right: on round, clockwise"},
        {{1.f, 0.f}, north, east, 2.f, 0.f, 1.f, "right while facing right: already there"},
        {{0.f, 1.f}, east, north, 2.f, 1.f, 1.f, "the view looks east: up on screen is east"},
        {{0.3f, 0.f}, north, north, 2.f, 1.f, 0.3f, "a short push runs at its strength"},
        {{1.f, 1.f}, north, north, 90.f, 0.5f, 1.f, "a turn shorter than the frame's ends on the heading"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const auto steer = MainCharacterController::SteerDirect(r.stick, r.view, r.heading, r.maxTurn);
        EXPECT_NEAR(steer.turn, r.turn, 1e-5f);
        EXPECT_NEAR(steer.drive, r.drive, 1e-5f);
    }
}

TEST(MainCharacterController, DirectSteeringBitesAHumanInEachOfEightDirectionsByTheStickAlone) {
    for (int k = 0; k < 8; ++k) {
        const float degrees = 45.f * static_cast<float>(k);
        SCOPED_TRACE("human at " + std::to_string(static_cast<int>(degrees)) + " degrees clockwise from ahead");
        PlayerWorld world;
        MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
        world.Step();
        boss.SetSteeringMode(SteeringMode::Direct);
        const float r = glm::radians(degrees);
        // Sine on x and cosine on z measure the angle clockwise from ahead, so 90 degrees puts the
        // human 4 units to the right.
        HumanController& human = world.SpawnHuman(4.f * glm::vec3(std::sin(r), 0.f, std::cos(r)));
        const Ref<HumanController> prey(&human);
        float waited = 0.f;
        // The player keeps the stick on the human as the screen shows it, as a thumb would.
        while (waited < 4.f && prey && !prey->isBiten()) {
            // Worked out anew each frame, because the boss and its view turn, and a stick that was
            // right a frame ago may no longer point at the human.
            const glm::vec2 stick = StickToward(boss, prey->transform().position());
            world.engine.input().SetAnalogueAxes(stick);
            world.Step();
            waited += 1.f / 60.f;
        }
        ASSERT_TRUE(prey);
        EXPECT_TRUE(prey->isBiten()) << "no bite after " << waited << " s";
    }
}

TEST(MainCharacterController, DirectSteeringsViewSwingsRoundBehindTheBossWithoutSnapping) {
    PlayerWorld world;
    MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
    world.Step();
    boss.SetSteeringMode(SteeringMode::Direct);
    Transform* camera = boss.trfBackCamera();
    world.Push(0.f);  // right on screen
    float largestFrameTurn = 0.f;
    float last = Yaw(camera->forward());
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const float yaw = Yaw(camera->forward());
        largestFrameTurn = std::max(largestFrameTurn, std::abs(yaw - last));
        last = yaw;
    }
    // The stick is read against the view, and the view follows the boss, so a stick held right
    // keeps the boss turning, 90 degrees ahead of the view.
    EXPECT_NEAR(Yaw(boss.transform().forward()) - Yaw(camera->forward()), 90.f, 3.f)
        << "the boss runs to screen right of the view as it is now";
    EXPECT_LT(Yaw(camera->forward()), 45.f) << "while steering the view follows slowly";
    world.Release();
    // Gives the view 3 s without input to catch up; largestFrameTurn runs on over both phases, so
    // letting go must not snap either.
    for (int i = 0; i < 180; ++i) {
        world.Step();
        const float yaw = Yaw(camera->forward());
        largestFrameTurn = std::max(largestFrameTurn, std::abs(yaw - last));
        last = yaw;
    }
    EXPECT_NEAR(Yaw(camera->forward()), Yaw(boss.transform().forward()), 1.f) << "let go, it settles behind";
    EXPECT_LT(largestFrameTurn, 4.f) << "degrees in one frame: it never snaps";
}

TEST(MainCharacterController, ClassicSteeringKeepsTheViewTurningWithTheBoss) {
    PlayerWorld world;
    MainCharacterController& boss = world.SpawnBoss(glm::vec3(0.f));
    world.Step();
    ASSERT_EQ(boss.steeringMode(), SteeringMode::Classic) << "a new player's settings steer Classic";
    world.Push(0.f);
    world.Step(30);
    // Full right for 0.5 s turns the boss by 60 degrees, and the view must have the same yaw at
    // once, where Direct lets it lag.
    EXPECT_NEAR(Yaw(boss.trfBackCamera()->forward()), Yaw(boss.transform().forward()), 1e-3f);
}

}  // namespace
}  // namespace horde
