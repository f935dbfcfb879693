#include "game/creatures/ZombieBaseController.h"

#include <string>
#include <variant>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/Linker.h"
#include "game/creatures/Direction.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/PointerEventTransfer.h"
#include "game/creatures/UnitAnimParams.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieMinionController.h"

namespace horde {

namespace {
// A dead zombie's body stays this long for its death animation.
constexpr float SelfDestroyDelay = 2.5f;
// Kilograms: a grown body, so that the simulated ragdolls it meets do not shove it.
constexpr float BodyMass = 60.f;
// The pointer capsule stands on the model's feet and is as tall as a zombie.
constexpr float PointerColliderHeight = 2.f;
const glm::vec3 PointerColliderCenter{0.f, 1.f, 0.f};

void WithState(const MessageArg& arg, auto&& f) {
    if (const int* mark = std::get_if<int>(&arg)) f(static_cast<CreatureState>(*mark));
}
}  // namespace

ZombieBaseController::ZombieBaseController() {
    // The handlers dispatch virtually, so subclasses override the operations and never register
    // these names again (a second handler would run the operation twice).
    RegisterMessage("OnBiteStart", [this](const MessageArg&) { OnBiteStart(); });
    RegisterMessage("OnBiteEnd", [this](const MessageArg&) { OnBiteEnd(); });
    RegisterMessage("DealDamage", [this](const MessageArg&) { DealDamage(); });
    RegisterMessage("OnAnimatorStateEnter", [this](const MessageArg& arg) {
        WithState(arg, [this](CreatureState s) { OnAnimatorStateEnter(s); });
    });
    RegisterMessage("OnAnimatorStateExit", [this](const MessageArg& arg) {
        WithState(arg, [this](CreatureState s) { OnAnimatorStateExit(s); });
    });
    RegisterMessage("OnEventMouseDown", [this](const MessageArg&) { OnEventMouseDown(); });
}

bool ZombieBaseController::isBiting() const {
    const HumanController* human = _currentBitingHuman.get();
    return human && human->isAlive();
}

bool ZombieBaseController::isAttacking() const {
    const ZombieBaseController* target = _currentAttackingZombie.get();
    return target && target->isAlive();
}

void ZombieBaseController::OnZombieAppear() {
    if (UnitWorld* world = UnitWorld::instance()) world->RegisterZombie(this);
}

void ZombieBaseController::Start() { OnZombieAppear(); }

void ZombieBaseController::Update() {
    UnitController::Update();
    if (_removedFromGame) {
        StopAttack();
    } else if (Animator* anim = _animator.get()) {
        anim->SetFloat(UnitAnimParams::RandomSeed, Random::value());
    }
}

void ZombieBaseController::BiteCurrentHuman(HumanController* nearestHuman) {
    if (!nearestHuman) return;
    const glm::vec3 d = nearestHuman->transform().position() - transform().position();
    if (glm::length(d) > BiteRange) return;
    StartBite();
    StartAttack();
    _currentBitingHuman = nearestHuman;
    nearestHuman->BeBiten(this);
    StopMove();
    ArrangeThePoseForBiting(d, nearestHuman);
}

void ZombieBaseController::ArrangeThePoseForBiting(glm::vec3 directionToTarget, HumanController* humanTarget) {
    const glm::vec3 f = Direction::Flat(directionToTarget);
    if (f != glm::vec3(0.f)) Direction::FaceFlat(transform(), f);
    if (!humanTarget) return;
    // Exactly one unit apart at the human's height, face to face: the bite clip is made for it.
    transform().SetPosition(humanTarget->transform().position() - f);
    if (f != glm::vec3(0.f)) Direction::FaceFlat(humanTarget->transform(), -f);
}

void ZombieBaseController::ArrangeThePoseForAttacking(glm::vec3 directionToTarget) {
    const glm::vec3 f = Direction::Flat(directionToTarget);
    if (glm::length(f) > 0.5f) Direction::FaceFlat(transform(), f);
}

void ZombieBaseController::Attack(ZombieBaseController* otherZombie, bool arrageThePose) {
    if (!otherZombie || _removedFromGame) return;
    const glm::vec3 d = otherZombie->transform().position() - transform().position();
    if (glm::length(d) > AttackRange) return;
    StartAttack();
    _currentAttackingZombie = otherZombie;
    if (arrageThePose) ArrangeThePoseForAttacking(d);
}

void ZombieBaseController::DealDamage() {
    if (_removedFromGame || !isAttacking()) return;
    ZombieBaseController* target = _currentAttackingZombie.get();
    const glm::vec3 own = transform().position();
    if (glm::distance(target->transform().position(), own) > AttackHitRange) return;
    target->ReceiveDamage(DamageInfo(this, attackPower(), own, DamageSourceType::Unit));
}

void ZombieBaseController::OnBiteStart() {
    if (!isAlive()) return;
    AudioSource* source = _audioSource.get();
    if (!source) {
        Log::Error(std::to_string(_teamId) + "_" + sceneObject().name());
        return;
    }
    const Linker* linker = Linker::instance();
    AudioClipPtr clip = linker ? linker->GetSEZombieBite() : nullptr;
    if (!clip) return;
    source->SetClip(std::move(clip));
    source->Play();
}

void ZombieBaseController::OnBiteEnd() {
    if (HumanController* human = _currentBitingHuman.get()) {
        human->OnAfterBite();
        _currentBitingHuman = nullptr;
    }
    StopAttack();
    StopBite();
    if (isAlive()) ResumeMove();
}

void ZombieBaseController::OnAnimatorStateEnter(CreatureState state) {
    _currentState = state;
    // An attack lasts while the controller stays in its two attack states.
    if (state != CreatureState::Attack && state != CreatureState::PrepareAttack) {
        _currentAttackingZombie = nullptr;
        StopAttack();
        ResumeMove();
    }
}

void ZombieBaseController::OnAnimatorStateExit(CreatureState state) {
    if (state != CreatureState::Rise) return;
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::HasRisen, true);
}

void ZombieBaseController::Infect(ZombieMinionController* newZombieMinion) {
    if (newZombieMinion) newZombieMinion->SetTeam(_teamId);
}

void ZombieBaseController::StopAttack() {
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::Attack, false);
}
void ZombieBaseController::StartAttack() {
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::Attack, true);
}
void ZombieBaseController::StopBite() {
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::Bite, false);
}
void ZombieBaseController::StartBite() {
    if (Animator* anim = _animator.get()) anim->SetBool(UnitAnimParams::Bite, true);
}

void ZombieBaseController::SetTeam(int newTeamId) {
    UnitController::SetTeam(newTeamId);
    MeshRenderer* skin = _skinMesh.get();
    if (!skin) return;
    const Color color = GetTeamColor(_teamId, false);
    // A built figure paints all of itself (the far stand-in and the ring under it too).
    if (FigurePaint* paint = FigurePaint::Of(skin->sceneObject())) {
        paint->SetTeamColor(color);
        return;
    }
    // The skin shader blends "_BloodColor" by its own mask; alpha 0 keeps the base texture.
    const Color blood(color.r, color.g, color.b, 0.f);
    for (auto& material : skin->materials()) {
        if (material) material->SetColor("_BloodColor", blood);
    }
}

Color ZombieBaseController::GetMinimapSignColor() const {
    Color color = GetTeamColor(_teamId, true);
    color.a = 0.5f;
    return color;
}

void ZombieBaseController::OnDie() {
    UnitController::OnDie();
    if (UnitWorld* world = UnitWorld::instance()) world->RemoveZombie(this);
    StartRoutine(IESelfDestroy(SelfDestroyDelay));
}

Routine ZombieBaseController::IESelfDestroy(float time) {
    co_await WaitSeconds{time};
    engine().Destroy(&sceneObject());
}

void ZombieBaseController::SetRigidbody() {
    Animator* anim = _animator.get();
    if (!anim) return;
    SceneObject& model = anim->sceneObject();
    Rigidbody* body = model.GetComponent<Rigidbody>();
    if (!body) body = &model.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(BodyMass);
    SetupCollider();
}

void ZombieBaseController::SetupCollider() {
    if (_capsuleCollider) return;
    Animator* anim = _animator.get();
    if (!anim) return;
    // An object of its own under the model, so the capsule follows the model but can carry the
    // "Zombie" tag without retagging the model.
    SceneObject& holder = engine().CreateObject("PointerCollider", &anim->transform());
    holder.SetTag("Zombie");
    // A layer of its own, so that the body's own ragdoll does not collide with it.
    holder.SetLayer(engine().NameToLayer("ZombiePointer"));
    auto& capsule = holder.AddComponent<CapsuleCollider>();
    capsule.SetHeight(PointerColliderHeight);
    capsule.SetCenter(PointerColliderCenter);
    _capsuleCollider = &capsule;
    holder.AddComponent<PointerEventTransfer>().SetTarget(&sceneObject());
}

}  // namespace horde
