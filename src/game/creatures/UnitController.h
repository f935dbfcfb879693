#pragma once

#include "engine/core/Component.h"
#include "game/creatures/DamageInfo.h"

namespace horde {

struct CreatureData;

/// What every creature on the map shares: team, health, creature record and death.
class UnitController : public Component {
public:
    int teamId() const { return _teamId; }
    float hp() const { return _hp; }
    const CreatureData* data() const { return _data; }
    int killerTeamId() const { return _killerTeamId; }
    bool removedFromGame() const { return _removedFromGame; }
    bool isAlive() const;

    virtual float hpMax() const;
    virtual float moveSpeed() const;
    virtual float attackSpeed() const;
    virtual float attackPower() const;

    virtual void SetTeam(int newTeamId) { _teamId = newTeamId; }

protected:
    int _teamId = 1;
    float _hp = 1.f;
    const CreatureData* _data = nullptr;
    bool _hasDead = false;
    int _killerTeamId = -1;
    bool _removedFromGame = false;
};

}  // namespace horde
