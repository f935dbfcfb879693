/*
 * Runs a unit's life from creature record to death. Setup copies health from the record, while the
 * other stats are read from it on demand. ReceiveDamage settles who killed the unit and lowers
 * health, but death itself waits for Update, which feeds the animator and calls OnDie once health
 * is at the threshold. OnDie disables the agent, which turns the movement calls into no-ops.
 */
#include "game/creatures/UnitController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/UnitAnimParams.h"
#include "game/data/CreatureData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"

namespace horde {

DamageInfo::DamageInfo(UnitController* unitAttacker, float damage, glm::vec3 damageSourcePosition,
                       DamageSourceType sourceType)
    : attacker(unitAttacker), damageValue(damage), damageSourceType(sourceType), sourcePosition(damageSourcePosition) {}

NavAgent* UnitController::navMeshAgent() const { return _navMeshAgent.get(); }
Animator* UnitController::animator() const { return _animator.get(); }
AudioSource* UnitController::audioSource() const { return _audioSource.get(); }

// The four stats read as 0 until Setup has found a record.
float UnitController::hpMax() const { return _data ? _data->hp : 0.f; }
float UnitController::moveSpeed() const { return _data ? _data->moveSpeed : 0.f; }
float UnitController::attackSpeed() const { return _data ? _data->attackSpeed : 0.f; }
float UnitController::attackPower() const { return _data ? _data->attackPower : 0.f; }

void UnitController::Update() {
    Animator* anim = _animator.get();
    NavAgent* agent = _navMeshAgent.get();
    if (anim) {
        anim->SetFloat(UnitAnimParams::HP, _hp);
        // A stopped agent may still report some velocity, so it is fed as 0 to the animation.
        const bool moving = agent && agent->isActiveAndEnabled() && !agent->isStopped();
        anim->SetFloat(UnitAnimParams::CurrentVelocity, moving ? glm::length(agent->velocity()) : 0.f);
    }
    // Checked every frame and not only on a hit, so health lowered through SetHp leads to death
    // too.
    if (!_hasDead && _hp <= Constant::HPAliveThreshold) OnDie();
}

void UnitController::OnDie() {
    // This flag keeps Update from calling OnDie again each frame; an override that does not call
    // this version has to set it itself.
    _hasDead = true;
    if (MeshRenderer* sign = _meshMinimapSign.get()) sign->sceneObject().SetActive(false);
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
}

void UnitController::Setup(int creatureId) {
    const CreatureData* record = CreatureMasterData::GetCreature(creatureId);
    if (!record) return;
    // Stored before the calls below, because moveSpeed() and SetupAnimSpeedAttack() read their
    // values from _data.
    _data = record;
    _hp = record->hp;
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetSpeed(moveSpeed());
    Animator* anim = _animator.get();
    if (anim) anim->SetFloat(UnitAnimParams::AnimSpeedMove, 1.f);
    SetupAnimSpeedAttack();
    if (anim) anim->transform().SetLocalPosition(glm::vec3(0.f, Constant::UnitGroundOffset, 0.f));
}

void UnitController::SetupAnimSpeedAttack() {
    if (Animator* anim = _animator.get(); anim && _data) {
        // Attack speed is a percentage: 150 plays the attack at 1.5.
        anim->SetFloat(UnitAnimParams::AnimSpeedAttack, attackSpeed() / 100.f);
    }
}

void UnitController::ReceiveDamage(const DamageInfo& damage) {
    // Asks whether this hit takes health to the threshold or under it, the same limit isAlive()
    // uses. With a threshold of 0.5 and 30 health, 29.5 damage is enough. Requiring a living unit
    // means further hits before OnDie neither change the killer nor count a second kill.
    if (isAlive() && damage.damageValue >= _hp - Constant::HPAliveThreshold) {
        if (UnitController* attacker = damage.attacker.get()) {
            _killerTeamId = attacker->teamId();
            auto& common = DataManager::commonData();
            if (_killerTeamId == common.selectedTeamId) common.CountKill();
        } else {
            _killerTeamId = -1;
        }
        if (damage.damageSourceType == DamageSourceType::Exploded) BeKilledByExplosion(damage);
    }
    _hp -= damage.damageValue;
}

bool UnitController::SetDestination(glm::vec3 destination) {
    NavAgent* agent = _navMeshAgent.get();
    if (!agent || !agent->isActiveAndEnabled()) return false;
    // The stop is lifted before the path is sought, so the agent is no longer stopped even when
    // this returns false.
    agent->SetStopped(false);
    if (!agent->CalculatePath(destination, _path)) return false;
    return agent->SetPath(_path);
}

void UnitController::StopMove() {
    NavAgent* agent = _navMeshAgent.get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (Animator* anim = _animator.get()) anim->SetFloat(UnitAnimParams::CurrentVelocity, 0.f);
    agent->SetStopped(true);
}

void UnitController::ResumeMove() {
    NavAgent* agent = _navMeshAgent.get();
    if (agent && agent->isActiveAndEnabled()) agent->SetStopped(false);
}

// Amounts of zero or less are ignored, and the sum is capped: 90 health of 100 plus 25 gives 100.
void UnitController::RestoreHP(float amount) {
    if (amount <= 0.f) return;
    _hp += amount;
    if (_hp > hpMax()) _hp = hpMax();
}

Color UnitController::GetTeamColor(int unitTeamId, bool highlight) {
    return Constant::GetTeamColor(unitTeamId, highlight);
}

// The marker is repainted here because its colour comes from _teamId; setting the field alone
// would leave the old team's colour.
void UnitController::SetTeam(int newTeamId) {
    _teamId = newTeamId;
    SetMinimapSign();
}

Color UnitController::GetMinimapSignColor() const { return GetTeamColor(_teamId, true); }

void UnitController::SetMinimapSign() {
    MeshRenderer* sign = _meshMinimapSign.get();
    if (!sign) return;
    const Color color = GetMinimapSignColor();
    for (auto& material : sign->materials()) {
        if (material) material->SetColor("_Color", color);
    }
}

}  // namespace horde
