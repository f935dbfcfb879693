#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationControllerBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/audio/Linker.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/CreatureAnimatorStateBehavior.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/UnitAnimParams.h"
#include "game/creatures/ZombieBaseController.h"
#include "game/creatures/ZombieBossController.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"
#include "support/MatchLayoutEdit.h"
#include "support/TableSwap.h"
#include "support/TestWorld.h"

namespace horde::creaturetest {

/// A small creature table in round numbers, so the enemy rates and the minions' shares of
/// their boss can be read off by eye.
constexpr const char* HordeTable = R"([
    {"id": 1, "name": "Gangster", "hp": 12, "attackSpeed": 100, "moveSpeed": 3.2, "prefabName": "HumanGangster"},
    {"id": 1001, "name": "Zombie", "attackPower": 6, "hp": 40, "attackSpeed": 100, "moveSpeed": 4.2, "prefabName": "MinionZombie"},
    {"id": 2001, "name": "Boss", "attackPower": 10, "hp": 100, "attackSpeed": 120, "moveSpeed": 5, "isBoss": true,
     "prefabName": "TestBoss"},
    {"id": 3001, "name": "Giant", "attackPower": 24, "hp": 420, "attackSpeed": 70, "moveSpeed": 4, "isGiant": true,
     "prefabName": "TestGiant"}])";

/// Test hooks on the real thing: unlike test::Settable, these still run their frames.
template <typename Base>
class Hooks : public Base {
public:
    void SetHp(float hp) { this->_hp = hp; }
    void SetTeamDirect(int team) { this->_teamId = team; }
    void SetData(const CreatureData* data) { this->_data = data; }
};

/// A plain zombie (neither boss nor minion) that a test can take out of the game.
class Zombie : public ZombieBaseController {
public:
    void Remove() { _removedFromGame = true; }
};

/// The player's boss, only so that humans have someone to be watched by. It keeps out of the
/// registry, so that humans near it watch the zombies of the test rather than run from it.
class PlayerBoss : public MainCharacterController {
public:
    void OnZombieAppear() override {}
};

/// A silent clip of `seconds` at 1 kHz.
inline AudioClipPtr Clip(const char* name, float seconds = 1.f) {
    const int frames = static_cast<int>(seconds * 1000.f);
    return std::make_shared<const AudioClip>(name, 1000, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(frames)));
}

/// Clip events, as the creature clips fire them: through the model's relay.
inline AnimEventArg To(const char* operation) { return AnimEventArg::String(operation); }

/// A zombie's controller in the shape the game's models have: a rise, standing and moving, a
/// bite clip that starts and ends the bite, a looping attack that lands a blow half-way, death.
inline std::shared_ptr<const AnimationControllerAsset> ZombieAsset() {
    AnimationControllerBuilder b("TestZombie");
    b.Float("HP", 100.f).Float("CurrentVelocity").Float("AnimSpeedMove", 1.f).Float("AnimSpeedAttack", 1.f);
    b.Float("RandomSeed").Bool("Bite").Bool("Attack").Bool("HasRisen");
    b.State("Rise", "rise", 0.5f).Mark(CreatureState::Rise);
    b.State("Stand", "idle", 1.f).Loop().Mark(CreatureState::Stand);
    b.State("Move", "walk", 1.f).Loop().SpeedParameter("AnimSpeedMove").Mark(CreatureState::Move);
    b.State("Bite", "bite", 1.f)
        .Event(0.1f, "SendEventToTarget", To("OnBiteStart"))
        .Event(0.9f, "SendEventToTarget", To("OnBiteEnd"));
    b.State("Attack", "attack", 1.f)
        .Loop()
        .SpeedParameter("AnimSpeedAttack")
        .Mark(CreatureState::Attack)
        .Event(0.5f, "SendEventToTarget", To("DealDamage"));
    b.State("Die", "die", 1.f).Mark(CreatureState::Die);
    b.AnyStateTransition("Die").IfLess("HP", 0.01f);
    b.Transition("Rise", "Stand").ExitTime(1.f);
    for (const char* from : {"Stand", "Move"}) {
        b.Transition(from, "Bite").IfTrue("Bite");
        b.Transition(from, "Attack").IfTrue("Attack").IfFalse("Bite");
    }
    b.Transition("Stand", "Move").IfGreater("CurrentVelocity", 0.1f);
    b.Transition("Move", "Stand").IfLess("CurrentVelocity", 0.1f);
    b.Transition("Bite", "Stand").IfFalse("Bite");
    b.Transition("Attack", "Stand").IfFalse("Attack");
    return b.Build();
}

/// A human's controller: standing, walking, the bitten pose, and a one-second death whose end
/// lets the zombie form rise.
inline std::shared_ptr<const AnimationControllerAsset> HumanAsset() {
    AnimationControllerBuilder b("TestHuman");
    b.Float("HP", 100.f).Float("CurrentVelocity").Float("RandomSeed").Bool("IsWalking").Bool("BeBiten");
    b.State("Stand", "idle", 1.f).Loop().Mark(CreatureState::Stand);
    b.State("Move", "walk", 1.f).Loop().Mark(CreatureState::Move);
    b.State("BeBiten", "bitten", 1.f).Loop().Mark(CreatureState::BeBiten);
    b.State("Die", "die", 1.f).Mark(CreatureState::Die);
    b.State("AfterDie", "dead", 1.f).Loop().Mark(CreatureState::AfterDie);
    b.AnyStateTransition("Die").IfLess("HP", 0.01f);
    b.Transition("Stand", "Move").IfGreater("CurrentVelocity", 0.1f);
    b.Transition("Move", "Stand").IfLess("CurrentVelocity", 0.1f);
    // Not from any state: that would also leave Die while the flag is still up.
    b.Transition("Stand", "BeBiten").IfTrue("BeBiten");
    b.Transition("Move", "BeBiten").IfTrue("BeBiten");
    b.Transition("Die", "AfterDie").ExitTime(1.f);
    return b.Build();
}

/// A flat 120 × 120 square of navigation mesh around the origin, a match controller, the sound
/// banks and builders for units laid out as their templates are: the logic on the root, the
/// model with its Animator and relay below it. With a `table` (such as HordeTable) the units
/// read that creature table instead of the shipped one; the shipped one is back once the
/// world's units are gone.
class CreatureWorld : private test::TableSwap<CreatureMasterData>, public test::TestWorld {
public:
    static constexpr int HordeBossId = 2001;  // the boss of HordeTable

    explicit CreatureWorld(std::uint32_t seed = 1, const char* table = nullptr) : TestWorld(seed) {
        if (table) Load(table, "creature test table");
        NavGeometry floor;
        floor.AddFloor({-60.f, -60.f}, {60.f, 60.f}, 0.f, 1);
        NavBuildSettings settings;
        settings.cellSize = 0.3f;
        settings.tileSize = 64;
        const Status built = engine.Service<NavWorld>().BuildMesh(floor, settings);
        EXPECT_TRUE(built.ok()) << built.error();

        auto& common = DataManager::commonData();
        common.selectedTeamId = 1;
        common.totalKillCount = 0;

        game = &engine.CreateObject("Match").AddComponent<GameController>();
        units = &engine.CreateObject("Units");
        linker = &engine.CreateObject("Linker").AddComponent<Linker>();
        linker->_zombieBites = {biteClip};
        linker->_screamMales = {screamClip};
        linker->_bloodSplashes = {bloodClip};
    }

    /// The model template a boss of that record instantiates: the zombie controller and relay.
    void RegisterBossModel(int creatureId) {
        auto asset = zombieAsset;
        engine.resources().RegisterTemplate(
            CreatureMasterData::GetCreature(creatureId)->prefabPath(),
            Template{"BossModel", [asset](SceneObject& model) {
                         model.AddComponent<Animator>(asset).AddStateBehaviour<CreatureAnimatorStateBehavior>();
                         model.AddComponent<AnimatorEventTransfer>();
                     }});
    }
    /// A full-size safe zone and a running match.
    void StartMatchWithFullZone() {
        SceneObject& zone = engine.CreateObject("DeadZone");
        zone.transform().SetLocalScale(glm::vec3(550.f, 1.f, 550.f));
        test::EditLayout(*game, [&](MatchLayout& layout) { layout._trfDeadZone = &zone; });
        game->StartGame();
    }
    Zombie& SpawnZombie(glm::vec3 at, int team, bool withAudio = true) {
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("Zombie", &units->transform());
        root.transform().SetPosition(at);
        SceneObject& model = engine.CreateObject("Model", &root.transform());
        auto& animator = model.AddComponent<Animator>(zombieAsset);
        animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();
        model.AddComponent<AnimatorEventTransfer>().SetTarget(&root);
        auto& skin = model.AddComponent<MeshRenderer>();
        skin.sharedMaterials = {std::make_shared<Material>("ZombieSkin"), nullptr};
        auto& zombie = root.AddComponent<Zombie>();
        zombie._animator = &animator;
        zombie._skinMesh = &skin;
        if (withAudio) zombie._audioSource = &root.AddComponent<AudioSource>();
        zombie.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        zombie.SetTeam(team);
        return zombie;
    }

    /// A male gangster (health 12, speed 3.2). Its template keeps the agent off; the human's
    /// first slow pass turns it on.
    HumanController& SpawnHuman(glm::vec3 at, bool withAgent = true) {
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("Human", &units->transform());
        root.transform().SetPosition(at);
        SceneObject& model = engine.CreateObject("Model", &root.transform());
        auto& animator = model.AddComponent<Animator>(humanAsset);
        animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();
        model.AddComponent<AnimatorEventTransfer>().SetTarget(&root);

        SceneObject& splash = engine.CreateObject("BloodSplash", &root.transform());
        splash.SetActive(false);
        auto& effect = splash.AddComponent<ParticleEffect>();
        splash.AddComponent<AudioSource>();
        SceneObject& form = engine.CreateObject("ZombieForm", &root.transform());
        form.SetActive(false);
        auto& minion = form.AddComponent<ZombieMinionController>();

        auto& human = root.AddComponent<HumanController>();
        human._isMale = true;
        human._initCreatureEnum = CreatureEnum::HumanGangster;
        human._zombieController = &minion;
        human._fxBloodSplash = &effect;
        human._animator = &animator;
        human._audioSource = &root.AddComponent<AudioSource>();
        if (withAgent) {
            auto& agent = root.AddComponent<NavAgent>();
            agent.SetEnabled(false);
            human._navMeshAgent = &agent;
        }
        return human;
    }

    /// What every boss template has: the root at `at` among the units, its follow-point root and
    /// its model root. Callers make it inside their construction scope and add the rest.
    struct BossFrame {
        SceneObject& root;
        SceneObject& followPoints;
        SceneObject& modelRoot;
    };
    BossFrame MakeBossFrame(const char* name, glm::vec3 at, bool active = true) {
        SceneObject& root = engine.CreateObject(name, &units->transform());
        // A boss on an inactive object never starts: a bystander that only takes minions.
        root.SetActive(active);
        root.transform().SetPosition(at);
        SceneObject& points = engine.CreateObject("FollowPoints", &root.transform());
        SceneObject& model = engine.CreateObject("ModelRoot", &root.transform());
        return {root, points, model};
    }
    /// A boss of record HordeBossId on the frame of its template.
    template <typename Boss = Hooks<ZombieBossController>>
    Boss& SpawnBoss(glm::vec3 at, int team, bool active = true) {
        Engine::ConstructionScope scope(engine);
        const BossFrame frame = MakeBossFrame("Boss", at, active);
        auto& boss = frame.root.AddComponent<Boss>();
        boss.SetTemplateRoots(&frame.followPoints, &frame.modelRoot);
        boss.SetTeamDirect(team);
        boss.Setup(HordeBossId);
        return boss;
    }
    /// A minion with its minimap sign; the agent only on request.
    template <typename Minion = Hooks<ZombieMinionController>>
    Minion& SpawnMinion(glm::vec3 at, bool withAgent = false) {
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("Minion", &units->transform());
        root.transform().SetPosition(at);
        auto& minion = root.AddComponent<Minion>();
        if (withAgent) minion._navMeshAgent = &root.AddComponent<NavAgent>();
        SceneObject& sign = engine.CreateObject("MinimapSign", &root.transform());
        minion._meshMinimapSign = &sign.AddComponent<MeshRenderer>();
        return minion;
    }

    PlayerBoss& SpawnPlayerBoss(glm::vec3 at) {
        SceneObject& root = engine.CreateObject("PlayerBoss", &units->transform());
        root.transform().SetPosition(at);
        auto& boss = root.AddComponent<PlayerBoss>();
        game->SetMainChar(&boss);
        return boss;
    }

    bool Registered(const HumanController* h) const {
        for (const auto& ref : game->listHuman())
            if (ref.get() == h) return true;
        return false;
    }
    int LiveZombies() const {
        int n = 0;
        for (const auto& ref : game->listZombie()) n += ref ? 1 : 0;
        return n;
    }
    bool Registered(const ZombieBaseController* z) const {
        for (const auto& ref : game->listZombie())
            if (ref.get() == z) return true;
        return false;
    }

    std::shared_ptr<const AnimationControllerAsset> zombieAsset = ZombieAsset();
    std::shared_ptr<const AnimationControllerAsset> humanAsset = HumanAsset();
    AudioClipPtr biteClip = Clip("Bite");
    AudioClipPtr screamClip = Clip("Scream");
    AudioClipPtr bloodClip = Clip("Blood");
    GameController* game = nullptr;
    SceneObject* units = nullptr;
    Linker* linker = nullptr;
};

}  // namespace horde::creaturetest
