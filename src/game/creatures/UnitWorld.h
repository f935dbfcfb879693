#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/creatures/DamageInfo.h"

namespace horde {

class Component;
class HumanController;
class MainCharacterController;
class SceneObject;
class Transform;
class TransformFollower;
class UnitController;
class ZombieBaseController;
class ZombieBossController;

/// What a unit needs of the match it plays in: the registry of the living, the target queries
/// over it, the match's state that steers a unit's choices and the reports of deaths. The match
/// implements it, so that units never depend on the match itself; with no match running
/// `instance()` is null and units act on their own.
class UnitWorld {
public:
    /// The match in progress; null when there is none.
    static UnitWorld* instance() { return _instance; }

    virtual void OnPlayerDie() = 0;
    /// Every boss reports its death here, the player's included.
    virtual void OnZombieBossDie(ZombieBossController* zombieBoss) = 0;
    virtual void SetDeathCause(UnitController* killerUnit, DamageSourceType damageSourceType) = 0;
    /// The boss of a team, alive or not; null when there is none.
    virtual ZombieBossController* GetBossController(int teamId) const = 0;

    virtual void RegisterZombie(ZombieBaseController* z) = 0;
    virtual void RemoveZombie(ZombieBaseController* z) = 0;
    virtual void RegisterHuman(HumanController* h) = 0;
    virtual void RemoveHuman(HumanController* h) = 0;

    // --- target queries: one linear pass, nearest first, ties to the earlier registered ---
    virtual UnitController* GetNearestUnit(glm::vec3 fromPos, bool excludeBeBiten, int excludedTeamId,
                                           glm::vec3 rootPos, float maxDistanceFromRootPos) const = 0;
    virtual HumanController* GetNearestHuman(glm::vec3 fromPos, bool excludeBeBiten,
                                             const std::vector<Ref<HumanController>>* exceptList,
                                             bool checkSafeZone) const = 0;
    /// With `bossPriority` a boss within 3 units wins over any nearer zombie.
    virtual ZombieBaseController* GetNearestZombie(glm::vec3 fromPos, int excludedTeamId, bool bossPriority) const = 0;
    virtual ZombieBaseController* GetNearestZombieOfTeam(glm::vec3 fromPos, int teamId) const = 0;

    // --- the match's state ---
    /// Where escaping minions run to.
    virtual const std::vector<Ref<SceneObject>>& trfEscapeTargets() const = 0;
    /// The safe circle's object; its position is the circle's centre.
    virtual Transform* trfDeadZone() const = 0;
    /// Where the player's guide line points: the centre of the safe circle while it is drawn,
    /// else the centre it shrinks to.
    virtual glm::vec3 safeZoneGuideTarget() const = 0;
    virtual glm::vec3 shrinkTargetPos() const = 0;
    /// The follower that carries the top camera.
    virtual TransformFollower* topCameraContainer() const = 0;
    /// The on-screen stick, when there is one.
    virtual Component* movementController() const = 0;
    virtual MainCharacterController* mainChar() const = 0;
    virtual bool gameEnded() const = 0;
    virtual bool isLastShrink() const = 0;
    /// The safe circle's present diameter.
    virtual float currentDeadZoneScale() const = 0;
    virtual DamageSourceType killedByType() const = 0;
    virtual glm::vec3 crushingAirStrikePos() const = 0;

protected:
    UnitWorld() = default;
    UnitWorld(const UnitWorld&) = delete;
    UnitWorld& operator=(const UnitWorld&) = delete;
    /// Not virtual: the match is destroyed as the component it is, never through this face of it.
    ~UnitWorld() = default;

    /// The implementer registers itself when it wakes and leaves when it goes.
    static void SetInstance(UnitWorld* world) { _instance = world; }
    static void ClearInstance(const UnitWorld* world) {
        if (_instance == world) _instance = nullptr;
    }

private:
    static inline UnitWorld* _instance = nullptr;
};

}  // namespace horde
