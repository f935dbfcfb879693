#pragma once

#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/ZombieMinionController.h"

namespace horde::test {

/// Units whose numbers a test sets directly. They take no part in the frame (no start step, no
/// per-frame step), so a test of the match sees only what it set.
template <typename Base>
class Settable : public Base {
public:
    void Start() override {}
    void Update() override {}
    void SetHp(float hp) { this->_hp = hp; }
    void SetTeamDirect(int team) { this->_teamId = team; }
    void SetKillerTeam(int team) { this->_killerTeamId = team; }
    void SetRemoved(bool removed) { this->_removedFromGame = removed; }
    void SetData(const CreatureData* data) { this->_data = data; }
    /// The zombie's teeth in `human` (null: none), as a bite's start leaves them.
    void SetBiting(HumanController* human) requires requires(Base b) { b.currentBitingHuman(); }
    { this->_currentBitingHuman = human; }
    void SetMinions(int count) requires requires(Base b) { b.minionCount(); }
    {
        // Empty handles: the horde size is all a score reads.
        this->_listMinion.assign(static_cast<std::size_t>(count), {});
    }
};

class TestBot : public Settable<FakeCharacterController> {};

/// A zombie of a set size, for drain and blast tests.
class TestZombie : public Settable<ZombieMinionController> {
public:
    float hpMax() const override { return maxHp; }
    float maxHp = 100.f;
};
class TestMinion : public Settable<ZombieMinionController> {};

class TestMainChar : public Settable<MainCharacterController> {
public:
    void CheckCameraHeight() override { ++cameraChecks; }
    float hpMax() const override { return 100.f; }
    int cameraChecks = 0;
};

}  // namespace horde::test
