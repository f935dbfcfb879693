#pragma once

#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/ZombieMinionController.h"

namespace horde::test {

/// Units whose numbers a test sets directly.
template <typename Base>
class Settable : public Base {
public:
    void SetHp(float hp) { this->_hp = hp; }
    void SetTeamDirect(int team) { this->_teamId = team; }
    void SetKillerTeam(int team) { this->_killerTeamId = team; }
    void SetMinions(int count)
        requires requires(Base b) { b.minionCount(); }
    {
        this->_minionCount = count;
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
