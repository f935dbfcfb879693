#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavPath.h"
#include "game/creatures/DamageInfo.h"
#include "game/data/Constant.h"
#include "game/data/CreatureDataRef.h"

namespace horde {

class Animator;
class AudioSource;
class MeshRenderer;
class NavAgent;

/// What every creature on the map shares: team, health, creature record, the animation feed,
/// incoming damage, death detection, the navigation wrapper and the minimap marker.
class UnitController : public Component {
public:
    int teamId() const { return _teamId; }
    NavAgent* navMeshAgent() const;
    float hp() const { return _hp; }
    const CreatureData* data() const { return _data.get(); }
    int killerTeamId() const { return _killerTeamId; }
    bool removedFromGame() const { return _removedFromGame; }
    bool isAlive() const { return _hp > Constant::HPAliveThreshold; }
    Animator* animator() const;
    AudioSource* audioSource() const;

    virtual float hpMax() const;
    virtual float moveSpeed() const;
    virtual float attackSpeed() const;
    virtual float attackPower() const;

    void Update() override;
    virtual void OnDie();
    /// Loads the creature record and its stats; an unknown id leaves the unit as it was.
    virtual void Setup(int creatureId);
    virtual void SetupAnimSpeedAttack();
    virtual void ReceiveDamage(const DamageInfo& damage);
    /// Told when a hit of kind Exploded is lethal, before health drops.
    virtual void BeKilledByExplosion(const DamageInfo&) {}
    /// False without an enabled agent or a path; partial paths are taken.
    virtual bool SetDestination(glm::vec3 destination);
    virtual void StopMove();
    virtual void ResumeMove();
    virtual void RestoreHP(float amount);
    virtual void SetTeam(int newTeamId);
    virtual Color GetMinimapSignColor() const;
    virtual void SetMinimapSign();

    static Color GetTeamColor(int unitTeamId, bool highlight);

    // --- set by the unit's template ---
    Ref<Animator> _animator;
    Ref<MeshRenderer> _meshMinimapSign;
    Ref<NavAgent> _navMeshAgent;
    Ref<AudioSource> _audioSource;

    /// Health set directly, as a bite does: death follows at the next frame.
    void SetHp(float hp) { _hp = hp; }

protected:
    int _teamId = 1;
    float _hp = 1.f;
    CreatureDataRef _data;  // counted: the creature table is not reloaded under a unit
    bool _hasDead = false;
    int _killerTeamId = -1;
    bool _removedFromGame = false;
    NavPath _path;  // reused by SetDestination, so moving never allocates
};

}  // namespace horde
