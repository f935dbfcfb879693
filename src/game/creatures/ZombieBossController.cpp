#include "game/creatures/ZombieBossController.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/Linker.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/Constant.h"
#include "game/data/CreatureData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
// Row 1 of the wedge holds this many points; every row behind it two more.
constexpr int FirstRowSize = 3;
// How far a point may stray from its slot, sideways and back or forth, so the horde looks
// like a crowd rather than a parade.
constexpr float FormationJitter = 1.f;

/// Walks the wedge one point at a time: rows 1, 2, 3 ... of 3, 5, 7 ... points, each row filled
/// at the lateral slots 0, +1, -1, +2, -2 ...
class FormationWalker {
public:
    int row() const { return _row; }
    int slot() const {
        if (_k == 0) return 0;
        const int side = (_k + 1) / 2;
        return _k % 2 == 1 ? side : -side;
    }
    void Next() {
        if (++_k < _rowSize) return;
        _k = 0;
        ++_row;
        _rowSize += 2;
    }

private:
    int _row = 1;
    int _rowSize = FirstRowSize;
    int _k = 0;
};

bool Gone(const ZombieMinionController* minion) {
    return !minion || !minion->isAlive() || minion->sceneObject().destroyPending();
}
}  // namespace

bool ZombieBossController::isOwnTeam() const { return _teamId == DataManager::commonData().selectedTeamId; }

float ZombieBossController::hpMax() const {
    if (!_data) return 0.f;
    return isOwnTeam() ? _data->hp : _data->hp * Constant::EnemyStatRate;
}
float ZombieBossController::moveSpeed() const {
    if (!_data) return 0.f;
    return isOwnTeam() ? _data->moveSpeed : _data->moveSpeed * Constant::EnemyMoveRate;
}
float ZombieBossController::attackSpeed() const {
    if (!_data) return 0.f;
    return isOwnTeam() ? _data->attackSpeed : _data->attackSpeed * Constant::EnemyStatRate;
}
float ZombieBossController::attackPower() const {
    if (!_data) return 0.f;
    return isOwnTeam() ? _data->attackPower : _data->attackPower * Constant::EnemyStatRate;
}

void ZombieBossController::SetTemplateRoots(SceneObject* trfFollowPointRoot, SceneObject* trfModelRoot) {
    _trfFollowPointRoot = trfFollowPointRoot;
    _trfModelRoot = trfModelRoot;
}

void ZombieBossController::SetupModel(int modelId) {
    const CreatureData* record = CreatureMasterData::GetCreature(modelId);
    if (!record) {
        Log::Error("Can't create the main character! Could not find the creature data of the id: " +
                   std::to_string(modelId));
        return;
    }
    SceneObject* root = _trfModelRoot.get();
    if (!root) {
        Log::Error(sceneObject().name() + " has no model root; its model is not made.");
        return;
    }
    TransformExtension::DeleteAllChildren(root->transform());
    const Template* prefab = Resources::LoadTemplate(record->prefabPath());
    if (!prefab || !*prefab) return;
    SceneObject* model = engine().Instantiate(*prefab, &root->transform());
    if (!model) return;
    TransformExtension::ResetLocal(model->transform());
    // The clips fire their events on the model; the boss's logic lives on the root.
    if (auto* relay = model->GetComponentInChildren<AnimatorEventTransfer>(true)) relay->SetTarget(&sceneObject());
    model->SetActive(true);
    // Searched with inactive objects too: a boss spawned inactive still gets its parts.
    _animator = model->GetComponentInChildren<Animator>(true);
    _skinMesh = model->GetComponentInChildren<MeshRenderer>(true);
    _ragdollController = model->GetComponentInChildren<RagdollController>(true);
    _audioSource = model->GetComponentInChildren<AudioSource>(true);
}

void ZombieBossController::OnZombieAppear() {
    ZombieBaseController::OnZombieAppear();
    _listMinion.clear();
    if (SceneObject* root = _trfFollowPointRoot.get()) {
        TransformExtension::DeleteAllChildren(root->transform());
    } else {
        // Without a root the points hang under the boss itself, among its other children.
        for (auto& point : _listFollowPoint) {
            if (SceneObject* p = point.get()) engine().Destroy(p);
        }
    }
    _listFollowPoint.clear();
    SetTeam(_teamId);
}

void ZombieBossController::Update() {
    ZombieBaseController::Update();
    // Called every frame while the bitten human lives: it holds the bite pose, and the human
    // ignores every bite after the first.
    if (UnitWorld::instance()) {
        if (HumanController* human = _nearestFoundHuman.get(); human && human->isAlive()) BiteCurrentHuman(human);
    }
    if (!isBitingOrAttacking()) {
        StopAttack();
        StopBite();
    }
}

void ZombieBossController::OnBiteEnd() {
    ZombieBaseController::OnBiteEnd();
    RestoreHP(hpMax() * BiteHealRatio);
}

void ZombieBossController::OnAnimatorStateEnter(CreatureState state) {
    ZombieBaseController::OnAnimatorStateEnter(state);
    if (state != CreatureState::Attack || !isAlive()) return;
    AudioSource* source = _audioSource.get();
    if (!source) return;
    const Linker* linker = Linker::instance();
    AudioClipPtr clip = linker ? linker->GetSEZombieAttack() : nullptr;
    if (!clip) return;
    source->SetClip(std::move(clip));
    source->Play();
}

void ZombieBossController::Infect(ZombieMinionController* newZombieMinion) {
    if (newZombieMinion) newZombieMinion->SetTeam(_teamId);
    AddMinion(newZombieMinion);
}

void ZombieBossController::AddMinion(ZombieMinionController* zombieMinionController) {
    std::erase_if(_listMinion, [](const Ref<ZombieMinionController>& m) { return Gone(m.get()); });
    ZombieMinionController* minion = zombieMinionController;
    if (!minion || !minion->isAlive()) return;
    if (std::find(_listMinion.begin(), _listMinion.end(), minion) == _listMinion.end()) {
        _listMinion.emplace_back(minion);
    }
    minion->SetBoss(this);
    if (const CreatureData* record = minion->data(); !record || !record->isGiant) {
        minion->Setup(static_cast<int>(CreatureEnum::MinionZombie));
    }

    // After losses the old wedge stays: a newcomer then finds its point through GetFollowPoint,
    // and only the next growth past the formation deals every point out again by index.
    const std::size_t n = _listMinion.size();
    const std::size_t p = _listFollowPoint.size();
    if (n <= p) return;
    SceneObject* root = _trfFollowPointRoot.get();
    Transform& parent = root ? root->transform() : transform();
    FormationWalker walker;
    for (std::size_t i = 0; i < n; ++i, walker.Next()) {
        if (i >= p) {
            const float a = Random::Range(-FormationJitter, FormationJitter);
            const float b = Random::Range(-FormationJitter, FormationJitter);
            SceneObject& point = engine().CreateObject("FollowPoint_" + std::to_string(i), &parent);
            point.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            point.transform().SetLocalScale(glm::vec3(1.f));
            point.transform().SetLocalPosition(
                glm::vec3(static_cast<float>(walker.slot()) + a, 0.f, b - static_cast<float>(walker.row())));
            _listFollowPoint.emplace_back(&point);
        }
        SceneObject* point = _listFollowPoint[i].get();
        if (ZombieMinionController* m = _listMinion[i].get()) m->SetFollowPoint(point ? &point->transform() : nullptr);
    }
}

Transform* ZombieBossController::GetFollowPoint(const ZombieMinionController* zombieMinionController) const {
    if (_listMinion.empty() || _listFollowPoint.empty()) return nullptr;
    const auto it = std::find(_listMinion.begin(), _listMinion.end(), zombieMinionController);
    std::size_t i =
        it == _listMinion.end() ? _listMinion.size() - 1 : static_cast<std::size_t>(it - _listMinion.begin());
    i = std::min(i, _listFollowPoint.size() - 1);
    SceneObject* point = _listFollowPoint[i].get();
    return point ? &point->transform() : nullptr;
}

void ZombieBossController::OnMinionDie(ZombieMinionController* deadMinion) {
    if (!deadMinion) return;
    const auto it = std::find(_listMinion.begin(), _listMinion.end(), deadMinion);
    if (it != _listMinion.end()) _listMinion.erase(it);
}

Color ZombieBossController::GetMinimapSignColor() const { return GetTeamColor(_teamId, true); }

void ZombieBossController::OnDie() {
    ZombieBaseController::OnDie();
    UnitWorld* world = UnitWorld::instance();
    // The horde belongs to nobody now: it runs off the map and leaves the registry at once, so
    // the deadzone and the bombs stop counting it.
    for (std::size_t i = 0; i < _listMinion.size(); ++i) {
        ZombieMinionController* minion = _listMinion[i].get();
        if (!minion || !minion->isAlive()) continue;
        minion->Escape();
        if (world) world->RemoveZombie(minion);
    }
    if (AudioSource* source = _audioSource.get()) {
        const Linker* linker = Linker::instance();
        if (AudioClipPtr clip = linker ? linker->GetSEZombieDie() : nullptr) {
            source->SetClip(std::move(clip));
            source->Play();
        }
    }
    if (world) world->OnZombieBossDie(this);
}

Routine ZombieBossController::IESelfDestroy(float time) {
    co_await WaitSeconds{time};
    // Deadzone and bombs (no attacker) leave no giant.
    if (_killerTeamId < 1) {
        engine().Destroy(&sceneObject());
        co_return;
    }
    const CreatureData* giantRecord = CreatureMasterData::GetRandomGiant();
    UnitWorld* world = UnitWorld::instance();
    // When a minion dealt the blow this is its team's boss, alive or not.
    Ref<ZombieBossController> killer = giantRecord && world ? world->GetBossController(_killerTeamId) : nullptr;
    const Template* giantTemplate = killer ? Resources::LoadTemplate(giantRecord->prefabPath()) : nullptr;
    if (!giantTemplate || !*giantTemplate) {
        engine().Destroy(&sceneObject());
        co_return;
    }
    // The body may lie as a ragdoll away from the root; the giant rises where it fell, at the
    // boss's own height so that it stands on the ground.
    glm::vec3 spawn = transform().position();
    if (RagdollController* ragdoll = _ragdollController.get()) {
        if (const Transform* bone = ragdoll->trfBoneRoot()) {
            spawn.x = bone->position().x;
            spawn.z = bone->position().z;
        }
    }
    const glm::quat rotation = transform().rotation();
    if (const Template* fx = Resources::LoadTemplate(GiantAppearFxPath); fx && *fx) {
        engine().Instantiate(*fx, spawn, rotation, transform().parent());
        co_await WaitSeconds{GiantAppearDelay};
    }
    // The killer's body may have been removed while the effect played: then nobody takes the
    // giant, and a giant of no team must not rise.
    ZombieBossController* taker = killer.get();
    if (taker) {
        if (SceneObject* giantObject = engine().Instantiate(*giantTemplate, spawn, rotation, transform().parent())) {
            if (ZombieMinionController* giant = giantObject->GetComponent<ZombieMinionController>()) {
                giant->Setup(giantRecord->id);
                taker->Infect(giant);
            } else {
                Log::Error(giantRecord->prefabPath() +
                           " carries no ZombieMinionController; the giant does not join a horde.");
            }
        }
    }
    engine().Destroy(&sceneObject());
}

}  // namespace horde
