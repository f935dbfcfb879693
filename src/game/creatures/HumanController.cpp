#include "game/creatures/HumanController.h"

#include <variant>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/ParticleEffect.h"
#include "game/audio/Linker.h"
#include "game/creatures/Direction.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/UnitAnimParams.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieBaseController.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/DataManager.h"

namespace horde {

namespace {
// Seconds between two flight decisions.
constexpr float SlowUpdateMin = 0.1f;
constexpr float SlowUpdateMax = 0.3f;
// A walk starts after a short random hesitation and lasts until the next decision.
constexpr float WalkStartMax = 2.f;
constexpr float WalkDecisionMin = 6.f;
constexpr float WalkDecisionMax = 12.f;
// Half the side of the square around the human in which a walk's goal is drawn.
constexpr float WalkReach = 30.f;
// Strolling is a third of a human's running speed.
constexpr float WalkSpeedDivisor = 3.f;
// The scream starts a moment after the bite so that the bite's own sound is heard first.
constexpr float ScreamDelay = 0.3f;
// Without the biter's bite end, the human dies this long after the bite began.
constexpr float BiteDeathDelay = 1.5f;
}  // namespace

HumanController::HumanController() {
    RegisterMessage("OnAnimatorStateExit", [this](const MessageArg& arg) {
        if (const int* mark = std::get_if<int>(&arg)) {
            OnAnimatorStateExit(static_cast<CreatureState>(*mark));
        }
    });
}

void HumanController::Start() {
    if (const Linker* linker = Linker::instance()) {
        _deathSE = _isMale ? linker->GetSEScreamMale() : linker->GetSEScreamFemale();
    }
    if (UnitWorld* world = UnitWorld::instance()) world->RegisterHuman(this);
    SetTeam(static_cast<int>(Team::Human));
    Setup(static_cast<int>(_initCreatureEnum));
    StartRoutine(IESlowUpdate());
    StartRoutine(IERandomWalk());
}

Color HumanController::GetMinimapSignColor() const {
    Color color = GetTeamColor(static_cast<int>(Team::Human), true);
    color.a = 0.4f;
    return color;
}

Routine HumanController::IESlowUpdate() {
    while (isAlive()) {
        co_await WaitSeconds{Random::Range(SlowUpdateMin, SlowUpdateMax)};
        if (Animator* anim = _animator.get()) {
            anim->SetFloat(UnitAnimParams::RandomSeed, Random::value());
        }
        if (_isBiten) co_return;

        UnitWorld* world = UnitWorld::instance();
        NavAgent* agent = _navMeshAgent.get();
        if (!world || !agent) continue;
        // The template keeps the agent off so that a human spawned in a crowd is placed on the
        // mesh only once it has settled.
        if (!_firstEnableNavmesh && isAlive()) {
            agent->SetEnabled(true);
            _firstEnableNavmesh = true;
        }
        // Far from the player nobody watches: humans keep wandering and keep their last fear.
        const MainCharacterController* boss = world->mainChar();
        const glm::vec3 own = transform().position();
        if (!boss || glm::distance(boss->transform().position(), own) > Constant::HumanActiveRange) {
            continue;
        }

        _insightZombie = world->GetNearestZombie(own, _teamId, false);
        const ZombieBaseController* zombie = _insightZombie.get();
        if (!zombie) continue;
        const glm::vec3 towardsZombie = zombie->transform().position() - own;
        if (glm::length(towardsZombie) <= FleeRange) {
            // One unit straight away, renewed every pass, so the flight bends as the zombie moves.
            if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::IsWalking, false);
            agent->SetSpeed(RecordMoveSpeed());
            SetDestination(own - Direction::Unit(towardsZombie));
        } else {
            _insightZombie = nullptr;
        }
    }
}

Routine HumanController::IERandomWalk() {
    while (isAlive()) {
        co_await WaitSeconds{Random::Range(0.f, WalkStartMax)};
        if (_isBiten) co_return;
        NavAgent* agent = _navMeshAgent.get();
        if (UnitWorld::instance() && agent && !_insightZombie) {
            if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::IsWalking, true);
            agent->SetSpeed(RecordMoveSpeed() / WalkSpeedDivisor);
            const float x = Random::Range(-WalkReach, WalkReach);
            const float z = Random::Range(-WalkReach, WalkReach);
            // Fails while the agent is still off; the human then stands until the next decision.
            SetDestination(transform().position() + glm::vec3(x, 0.f, z));
        }
        co_await WaitSeconds{Random::Range(WalkDecisionMin, WalkDecisionMax)};
    }
}

void HumanController::BeBiten(ZombieBaseController* attackZombie) {
    if (_isBiten) return;
    _isBiten = true;
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::BeBiten, true);
    _attacker = attackZombie;
    StartRoutine(IEDieAfterBite());

    if (attackZombie && attackZombie->teamId() == DataManager::commonData().selectedTeamId) {
        DataManager::commonData().CountKill();
    }

    if (AudioSource* source = _audioSource.get()) {
        source->Stop();
        source->SetClip(_deathSE);
        source->SetVolume(Constant::HumanScreamVolume);
        source->PlayDelayed(ScreamDelay);
    }
}

Routine HumanController::IEDieAfterBite() {
    co_await WaitSeconds{BiteDeathDelay};
    DieOfBite();
}

void HumanController::OnAfterBite() {
    DieOfBite();
    StopAllRoutines();
}

void HumanController::DieOfBite() {
    // The splash is spilt once: whichever of the bite's end and the wait comes second finds it
    // already out and only confirms the death.
    if (ParticleEffect* splash = _fxBloodSplash.get(); splash && !splash->sceneObject().activeSelf()) {
        splash->sceneObject().SetActive(true);
        if (AudioSource* source = splash->sceneObject().GetComponent<AudioSource>()) {
            const Linker* linker = Linker::instance();
            if (AudioClipPtr clip = linker ? linker->GetSEBloodSplash() : nullptr) {
                source->SetClip(std::move(clip));
                source->Play();
            }
        }
    }
    _hp = 0.f;
}

void HumanController::OnAnimatorStateExit(CreatureState state) {
    if (state != CreatureState::Die || sceneObject().destroyPending()) return;
    if (ZombieBaseController* attacker = _attacker.get()) {
        if (ZombieMinionController* zombie = _zombieController.get()) {
            zombie->sceneObject().SetActive(true);
            zombie->transform().SetParent(transform().parent(), true);
        }
        attacker->Infect(_zombieController.get());
    }
    if (UnitWorld* world = UnitWorld::instance()) world->RemoveHuman(this);
    engine().Destroy(&sceneObject());
}

}  // namespace horde
