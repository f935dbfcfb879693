#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/UISystem.h"

namespace horde {

namespace {

// Rays of "infinite" length stop here: far past any map, near enough for float bounds.
constexpr float MaxRayLength = 1e5f;
// Below this a dimension is degenerate; Bullet's shapes need something to hold on to.
constexpr float MinDimension = 1e-3f;
// Frame times that add up to a whole step within this count as one (float sums of 1/60 drift).
constexpr float StepTolerance = 1e-5f;
// Objects built in one flush that count as a scene load (see Flush).
constexpr std::size_t SettleBatch = 64;

// Bodies collide with everything; colliders without a body and kinematic bodies only with
// bodies, so the hundreds of static boxes and moving unit colliders never pair among
// themselves in the broadphase.
constexpr int BodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int StaticGroup = btBroadphaseProxy::StaticFilter;

// Bullet's heap goes through operator new like the rest of ours, so the allocation counters of
// the benchmarks and the leak checkers see it. Set before any Bullet object exists.
void* BulletAlloc(std::size_t size) { return ::operator new(size); }
void BulletFree(void* block) { ::operator delete(block); }
[[maybe_unused]] const bool BulletAllocatorSet = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);

PhysicsObject* RecordOf(const btCollisionObject* object) {
    return static_cast<PhysicsObject*>(object->getUserPointer());
}

int LayerOf(const PhysicsObject& o) { return o.object->layer(); }

btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.parentObject(); p; p = p->parentObject()) ++depth;
    return depth;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

ColliderPart MakePart(Collider& c, const glm::vec3& scale) {
    ColliderPart part;
    part.collider = &c;
    WorldShape& s = part.local;
    s.kind = c.shape();
    s.center = c.center() * scale;
    const glm::vec3 absScale = glm::abs(scale);
    switch (c.shape()) {
        case ColliderShape::Box:
            s.halfExtents = glm::max(static_cast<BoxCollider&>(c).size() * absScale * 0.5f, glm::vec3(MinDimension));
            break;
        case ColliderShape::Sphere:
            s.radius = std::max(
                static_cast<SphereCollider&>(c).radius() * std::max(absScale.x, MaxAbs(absScale.y, absScale.z)),
                MinDimension);
            break;
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(c);
            const int a = static_cast<int>(capsule.axis());
            s.axis = glm::vec3(0.f);
            s.axis[a] = 1.f;
            s.radius = std::max(capsule.radius() * MaxAbs(absScale[(a + 1) % 3], absScale[(a + 2) % 3]), MinDimension);
            s.halfSegment = std::max(capsule.height() * absScale[a] * 0.5f - s.radius, 0.f);
            break;
        }
    }
    return part;
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s) {
    switch (s.kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // The margin sits inside the box's extents; keep it from swallowing a thin box.
            const float thinnest = std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
            box->setMargin(std::min(box->getMargin(), thinnest * 0.5f));
            return box;
        }
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Capsule: {
            const float cylinder = s.halfSegment * 2.f;
            if (s.axis.x > 0.5f) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis.z > 0.5f) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    return nullptr;
}

btTransform FrameFromAxes(const glm::vec3& origin, const glm::vec3& axis, const glm::vec3& swingAxis) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = swingAxis - x * glm::dot(swingAxis, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(basis, ToBt(origin));
}

// Drag per second to Bullet's damping, which scales velocity by (1 - d)^dt.
float DampingFor(float dragPerSecond) { return std::clamp(1.f - std::exp(-dragPerSecond), 0.f, 1.f); }

}  // namespace

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!groups || !anyIgnored) return groups;
    const int la = LayerOf(*RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject)));
    const int lb = LayerOf(*RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return true;
    return (ignore[la] & (1u << lb)) == 0;
}

PhysicsWorldState::PhysicsWorldState() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moved objects need new bounds; we update those ourselves and Bullet the awake bodies.
    world.setForceUpdateAllAabbs(false);
    // A leaf that moved is stretched ahead by its own half size, so a walking unit re-enters
    // the tree every few frames rather than every frame. Each re-entry searches the trees for
    // new pairs, which costs far more than the extra candidates of a longer leaf.
    broadphase.m_prediction = 1.f;
    queryStack.reserve(256);
}

PhysicsWorldState::~PhysicsWorldState() = default;

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<PhysicsWorldState>()) { _impl->world.setGravity(ToBt(_gravity)); }

PhysicsWorld::~PhysicsWorld() {
    PhysicsWorldState& m = *_impl;
    for (auto& j : m.joints) {
        if (j->constraint) m.world.removeConstraint(j->constraint.get());
        j->joint->_world = nullptr;
        j->joint->_record = nullptr;
    }
    for (PhysicsObject* o : m.objects) {
        if (o->bullet) m.world.removeCollisionObject(o->bullet.get());
        for (Collider* c : o->colliders) c->_world = nullptr;
        if (o->body) {
            o->body->_world = nullptr;
            o->body->_binding = nullptr;
        }
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // Bodies take the world's gravity when they join it, so tell the ones already there.
    for (PhysicsObject* o : _impl->simulated) {
        if (o->simulated && o->body->useGravity()) o->rigid->setGravity(ToBt(gravity));
    }
}

int PhysicsWorld::objectCount() {
    Flush();
    return static_cast<int>(_impl->objects.size());
}

int PhysicsWorld::jointCount() {
    Flush();
    return static_cast<int>(
        std::count_if(_impl->joints.begin(), _impl->joints.end(), [](auto& j) { return j->constraint != nullptr; }));
}

// --- registration -----------------------------------------------------------------------------

PhysicsObject& PhysicsWorldState::RecordFor(SceneObject& object) {
    auto it = byObject.find(&object);
    if (it != byObject.end()) return *it->second;
    auto owned = std::make_unique<PhysicsObject>();
    owned->object = &object;
    PhysicsObject& o = *owned;
    byObject.emplace(&object, std::move(owned));
    objects.push_back(&o);
    return o;
}

void PhysicsWorldState::Forget(PhysicsObject& o) {
    // At once rather than at the next flush: the object itself may be gone by then.
    TearDown(o);
    std::erase(dirty, &o);
    std::erase(objects, &o);
    std::erase(simulated, &o);
    byObject.erase(o.object);  // deletes `o`
}

void PhysicsWorldState::MarkDirty(PhysicsObject& o) {
    anyDirty = true;
    if (o.dirty) return;
    o.dirty = true;
    dirty.push_back(&o);
}

PhysicsObject* PhysicsWorldState::FindRecord(const SceneObject& object) {
    auto it = byObject.find(&object);
    return it == byObject.end() ? nullptr : it->second.get();
}

void PhysicsWorldState::Disconnect(JointRecord& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = j.b = nullptr;
    jointsDirty = true;
    anyDirty = true;
}

void PhysicsWorldState::TearDown(PhysicsObject& o) {
    for (auto& j : joints) {
        if (j->a == &o || j->b == &o) Disconnect(*j);
    }
    if (o.rigid && o.body) {
        o.body->_velocity = ToGlm(o.rigid->getLinearVelocity());
        o.body->_angularVelocity = ToGlm(o.rigid->getAngularVelocity());
    }
    if (o.bullet) world.removeCollisionObject(o.bullet.get());
    if (o.simulated) simulatedDirty = true;
    o.bullet.reset();
    o.rigid = nullptr;
    o.shapes.clear();
    o.parts.clear();
    o.simulated = false;
    o.offset = o.offsetInverse = btTransform::getIdentity();
}

void PhysicsWorldState::Build(PhysicsObject& o) {
    TearDown(o);
    if (o.body) o.body->_binding = &o;
    if (o.colliders.empty() && !o.body) return;

    const Transform& t = o.object->transform();
    o.position = t.position();
    o.rotation = t.rotation();
    o.scale = t.lossyScale();
    o.depth = DepthOf(*o.object);
    for (Collider* c : o.colliders) o.parts.push_back(MakePart(*c, o.scale));

    const bool isBody = o.body != nullptr;
    const bool kinematic = isBody && o.body->isKinematic();
    // A kinematic body without colliders touches nothing; it needs no Bullet object.
    if (o.parts.empty() && (!isBody || kinematic)) return;

    btCollisionShape* shape = nullptr;
    if (o.parts.empty()) {
        o.shapes.push_back(std::make_unique<btEmptyShape>());
    } else if (o.parts.size() == 1) {
        o.shapes.push_back(MakeShape(o.parts[0].local));
        o.offset = btTransform(btQuaternion::getIdentity(), ToBt(o.parts[0].local.center));
        o.offsetInverse = o.offset.inverse();
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(o.parts.size()));
        for (const ColliderPart& p : o.parts) {
            o.shapes.push_back(MakeShape(p.local));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(p.local.center)),
                                    o.shapes.back().get());
        }
        o.shapes.push_back(std::move(compound));
    }
    shape = o.shapes.back().get();
    const btTransform pose = PoseOf(o.position, o.rotation) * o.offset;
    const bool allTriggers = !o.parts.empty() && std::all_of(o.parts.begin(), o.parts.end(), [](const ColliderPart& p) {
        return p.collider->isTrigger();
    });

    if (isBody) {
        Rigidbody& rb = *o.body;
        const float mass = kinematic ? 0.f : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (o.parts.empty()) {
                inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a point mass still needs to turn
            } else {
                shape->calculateLocalInertia(mass, inertia);
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        info.m_rollingFriction = 0.f;
        info.m_restitution = 0.f;
        info.m_linearDamping = DampingFor(rb.drag());
        info.m_angularDamping = DampingFor(rb.angularDrag());
        auto body = std::make_unique<btRigidBody>(info);
        o.rigid = body.get();
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            if (!rb.useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setLinearVelocity(ToBt(rb._velocity));
            body->setAngularVelocity(ToBt(rb._angularVelocity));
            // Ragdoll limbs are thin and blasts throw them fast: sweep them so they cannot
            // tunnel through a wall or the ground in one step.
            if (!o.parts.empty()) {
                btVector3 centre;
                btScalar radius;
                shape->getBoundingSphere(centre, radius);
                body->setCcdMotionThreshold(radius * 0.5f);
                body->setCcdSweptSphereRadius(radius * 0.4f);
            }
            o.simulated = true;
            simulatedDirty = true;
        }
        if (allTriggers) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->setUserPointer(&o);
        world.addRigidBody(body.get(), kinematic ? StaticGroup : BodyGroup,
                           kinematic ? BodyGroup : btBroadphaseProxy::AllFilter);
        if (!kinematic && !rb.useGravity()) body->setGravity(btVector3(0, 0, 0));
        o.bullet = std::move(body);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (allTriggers ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setFriction(0.6f);
        object->setUserPointer(&o);
        world.addCollisionObject(object.get(), StaticGroup, BodyGroup);
        // Asleep, Bullet skips its bounds at every step; we refresh them when it moves, and
        // awake bodies still collide with it.
        object->setActivationState(ISLAND_SLEEPING);
        o.bullet = std::move(object);
    }
    jointsDirty = true;
}

void PhysicsWorldState::Connect(JointRecord& j) {
    Joint& joint = *j.joint;
    PhysicsObject* a = FindRecord(joint.sceneObject());
    if (!a || !a->rigid) return;
    Rigidbody* other = joint.connectedBody();
    PhysicsObject* b = nullptr;
    if (other) {
        b = FindRecord(other->sceneObject());
        if (!b || !b->rigid || b->body != other || b == a) return;
    }
    const btTransform frameA =
        a->offsetInverse * FrameFromAxes(joint.anchor() * a->scale, joint.axis(), joint.swingAxis());
    const btTransform jointInWorld = a->rigid->getWorldTransform() * frameA;
    btRigidBody& bodyB = b ? *b->rigid : btTypedConstraint::getFixedBody();
    const btTransform frameB = bodyB.getWorldTransform().inverse() * jointInWorld;
    auto cone = std::make_unique<btConeTwistConstraint>(*a->rigid, bodyB, frameA, frameB);
    // Bullet's first swing span turns the twist axis towards the frame's y, i.e. about its z,
    // so our swing about the swing axis (y) is its second span.
    const JointLimits& l = joint.limits();
    cone->setLimit(glm::radians(l.swing2), glm::radians(l.swing1), glm::radians(l.twist));
    world.addConstraint(cone.get(), true);
    j.constraint = std::move(cone);
    j.a = a;
    j.b = b;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    PhysicsObject& o = _impl->RecordFor(collider.sceneObject());
    assert(std::find(o.colliders.begin(), o.colliders.end(), &collider) == o.colliders.end() &&
           "collider added to the physics world twice");
    o.colliders.push_back(&collider);
    _impl->MarkDirty(o);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    PhysicsObject* o = _impl->FindRecord(collider.sceneObject());
    if (!o) return;
    std::erase(o->colliders, &collider);
    // Queries read the parts; the collider may be gone before the rebuild.
    std::erase_if(o->parts, [&](const ColliderPart& p) { return p.collider == &collider; });
    if (o->colliders.empty() && !o->body) {
        _impl->Forget(*o);
    } else {
        _impl->MarkDirty(*o);
    }
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (PhysicsObject* o = _impl->FindRecord(collider.sceneObject())) _impl->MarkDirty(*o);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    PhysicsObject& o = _impl->RecordFor(body.sceneObject());
    assert((!o.body || o.body == &body) &&
           "two Rigidbodies on one object: keep one and give the other part its own child object");
    o.body = &body;
    _impl->MarkDirty(o);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    PhysicsObject* o = _impl->FindRecord(body.sceneObject());
    if (!o || o->body != &body) return;
    if (o->rigid) {
        body._velocity = ToGlm(o->rigid->getLinearVelocity());
        body._angularVelocity = ToGlm(o->rigid->getAngularVelocity());
    }
    // The Bullet body stays until the rebuild but no longer answers for the component.
    for (auto& j : _impl->joints) {
        if (j->a == o || j->b == o) _impl->Disconnect(*j);
    }
    if (o->simulated) {
        o->simulated = false;
        _impl->simulatedDirty = true;
    }
    o->body = nullptr;
    body._binding = nullptr;
    if (o->colliders.empty()) {
        _impl->Forget(*o);
    } else {
        _impl->MarkDirty(*o);
    }
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    if (PhysicsObject* o = _impl->FindRecord(body.sceneObject()); o && o->body == &body) _impl->MarkDirty(*o);
}

void PhysicsWorld::AddJoint(Joint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint._record = record.get();
    _impl->joints.push_back(std::move(record));
    _impl->jointsDirty = _impl->anyDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    auto it = std::find_if(_impl->joints.begin(), _impl->joints.end(), [&](auto& j) { return j->joint == &joint; });
    if (it == _impl->joints.end()) return;
    _impl->Disconnect(**it);
    _impl->joints.erase(it);
    joint._record = nullptr;
}

void PhysicsWorld::MarkChanged(Joint& joint) {
    if (joint._record) _impl->Disconnect(*joint._record);
}

void PhysicsWorld::Flush() {
    PhysicsWorldState& m = *_impl;
    if (!m.anyDirty) return;
    m.anyDirty = false;
    for (std::size_t i = 0; i < m.dirty.size(); ++i) {
        PhysicsObject& o = *m.dirty[i];
        o.dirty = false;
        m.Build(o);
    }
    if (m.dirty.size() >= SettleBatch) {
        // A scene load adds the whole city at once. Bullet keeps new leaves in its tree of
        // moving things, reshuffles that tree as it goes and hands still leaves over to its tree
        // of fixed things a few frames later; a city left to that ends up some 30 levels deep.
        // Handed over at once, in the order we built it, it stays near 17, and queries and
        // moving units walk half as many nodes.
        for (int i = 0; i <= btDbvtBroadphase::STAGECOUNT; ++i) m.broadphase.calculateOverlappingPairs(&m.dispatcher);
    }
    m.dirty.clear();
    if (m.jointsDirty) {
        m.jointsDirty = false;
        for (auto& j : m.joints) {
            if (!j->constraint) m.Connect(*j);
        }
    }
    if (m.simulatedDirty) {
        m.simulatedDirty = false;
        m.simulated.clear();
        for (PhysicsObject* o : m.objects) {
            if (o->simulated) m.simulated.push_back(o);
        }
        std::stable_sort(m.simulated.begin(), m.simulated.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    }
}

// --- the frame --------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() { PushMoves(true); }

void PhysicsWorld::PushMoves(bool refreshBodyBounds) {
    Flush();
    PhysicsWorldState& m = *_impl;
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        PhysicsObject& o = *m.objects[i];
        if (!o.bullet) continue;
        const Transform& t = o.object->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (t.lossyScale() != o.scale) {
            m.Build(o);  // the shapes carry the scale
            continue;
        }
        if (position == o.position && rotation == o.rotation) continue;
        o.position = position;
        o.rotation = rotation;
        const btTransform pose = PoseOf(position, rotation) * o.offset;
        if (o.simulated) {
            // Moved from outside: a teleport, keeping the velocity.
            o.rigid->setCenterOfMassTransform(pose);
            o.rigid->activate(true);
        } else {
            // A kinematic body works out its velocity from this move at the next step.
            o.bullet->setWorldTransform(pose);
        }
        // Bodies are awake, and a step refreshes the bounds of everything awake; colliders
        // without a body sleep and are ours to refresh.
        if (refreshBodyBounds || !o.rigid) m.world.updateSingleAabb(o.bullet.get());
    }
    if (m.anyDirty) Flush();  // joints of rebuilt objects
}

void PhysicsWorld::OnStage(FrameStage stage, float dt) {
    if (stage != FrameStage::Physics) return;
    PhysicsWorldState& m = *_impl;
    int steps = 0;
    if (dt > 0.f) {
        m.accumulator += dt;
        steps = static_cast<int>((m.accumulator + StepTolerance) / FixedTimeStep);
        if (steps > MaxSubSteps) {
            steps = MaxSubSteps;
            m.accumulator = 0.f;
        } else {
            m.accumulator -= static_cast<float>(steps) * FixedTimeStep;
        }
    }
    PushMoves(steps == 0);
    for (int i = 0; i < steps; ++i) m.world.stepSimulation(FixedTimeStep, 0, FixedTimeStep);

    if (steps > 0) {
        for (PhysicsObject* o : m.simulated) {
            if (!o->rigid->isActive()) continue;  // asleep: where we left it
            const btTransform pose = o->rigid->getWorldTransform() * o->offsetInverse;
            Transform& t = o->object->transform();
            t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            // Cache what the transform reports, not what we gave it, so the rounding of its
            // local-space round trip is not mistaken for a move next frame.
            o->position = t.position();
            o->rotation = t.rotation();
            // Bullet bounded the body where it expected it to go, before the solver moved it.
            m.world.updateSingleAabb(o->rigid);
        }
    }
    DeliverPointer();
}

void PhysicsWorld::DeliverPointer() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    const InputState& input = engine->input();
    if (!input.pointerDown() && !input.pointerUp()) return;

    auto colliderUnderPointer = [&]() -> Collider* {
        glm::vec3 origin, direction;
        if (!_pointerRay || !_pointerRay(input.pointerPosition(), origin, direction)) return nullptr;
        RaycastHit hit;
        return Raycast(origin, direction, hit, Infinity, _pointerMask) ? hit.collider : nullptr;
    };

    if (input.pointerDown()) {
        _impl->pressed = nullptr;
        const UISystem* ui = engine->FindService<UISystem>();
        if (!(ui && ui->pointerOverUI())) {
            if (Collider* hit = colliderUnderPointer()) {
                _impl->pressed = hit;
                hit->sceneObject().SendMessage("OnPointerDown");
            }
        }
    }
    if (input.pointerUp() && _impl->pressed) {
        // "Up" goes to whatever was pressed, wherever the pointer is released; "Click" only when
        // it is released over the same collider.
        Collider* over = colliderUnderPointer();
        Ref<Collider> pressed = _impl->pressed;
        _impl->pressed = nullptr;
        if (pressed) pressed->sceneObject().SendMessage("OnPointerUp");
        if (pressed && over == pressed.get()) pressed->sceneObject().SendMessage("OnPointerClick");
    }
}

// --- queries ----------------------------------------------------------------------------------

namespace {

bool Admits(const Collider& c, int layerMask, bool hitTriggers) {
    return (hitTriggers || !c.isTrigger()) && LayerMask::Contains(layerMask, c.sceneObject().layer());
}

// Leaves of the broadphase trees come to `Visit` with the record of their object.
struct LeafVisitor : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        Visit(*RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    virtual void Visit(const PhysicsObject& o) = 0;
};

struct RayCollector : LeafVisitor {
    glm::vec3 origin, direction;
    float maxDistance = 0.f;
    int layerMask = 0;
    bool hitTriggers = true;
    RaycastHit* hits = nullptr;  // every hit, or null to keep the nearest only
    int maxHits = 0;
    int count = 0;
    RaycastHit nearest;
    bool found = false;

    void Visit(const PhysicsObject& o) override {
        for (const ColliderPart& part : o.parts) {
            if (hits && count >= maxHits) return;
            if (!Admits(*part.collider, layerMask, hitTriggers)) continue;
            const float reach = hits ? maxDistance : (found ? nearest.distance : maxDistance);
            float distance;
            glm::vec3 normal;
            if (!RayIntersectsShape(o.PartInWorld(part), origin, direction, reach, distance, normal)) continue;
            RaycastHit& out = hits ? hits[count++] : nearest;
            out.collider = part.collider;
            out.distance = distance;
            out.point = origin + direction * distance;
            out.normal = normal;
            found = true;
        }
    }
};

// Bullet's own broadphase ray test builds a fresh stack on the heap for every ray in a
// thread-safe build; walking its two trees ourselves with a kept stack allocates nothing.
void CastRay(PhysicsWorldState& m, RayCollector& ray) {
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * ray.maxDistance);
    btVector3 inverse;
    unsigned int signs[3];
    // As Bullet sets up its rays: a zero component gets a huge inverse.
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        inverse[i] = d == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / d;
        signs[i] = inverse[i] < 0.f;
    }
    const btVector3 zero(0, 0, 0);
    for (btDbvt& tree : m.broadphase.m_sets) {
        tree.rayTestInternal(tree.m_root, from, to, inverse, signs, ray.maxDistance, zero, zero, m.queryStack, ray);
    }
}

bool PrepareRay(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.f)) return false;
    unit = direction / len;
    length = std::min(maxDistance, MaxRayLength);
    return true;
}

struct SphereCollector : LeafVisitor {
    glm::vec3 center;
    float radius = 0.f;
    int layerMask = 0;
    bool hitTriggers = true;
    Collider** results = nullptr;
    int maxResults = 0;
    int count = 0;

    void Visit(const PhysicsObject& o) override {
        for (const ColliderPart& part : o.parts) {
            if (count >= maxResults) return;
            if (!Admits(*part.collider, layerMask, hitTriggers)) continue;
            if (SphereOverlapsShape(o.PartInWorld(part), center, radius)) results[count++] = part.collider;
        }
    }
};

}  // namespace

int PhysicsWorld::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hits, int maxHits,
                                  float maxDistance, int layerMask) {
    assert((hits || maxHits <= 0) && "RaycastNonAlloc needs a buffer for its hits");
    Flush();
    RayCollector ray;
    if (maxHits <= 0 || !PrepareRay(direction, maxDistance, ray.direction, ray.maxDistance)) return 0;
    ray.origin = origin;
    ray.layerMask = layerMask;
    ray.hitTriggers = _queriesHitTriggers;
    ray.hits = hits;
    ray.maxHits = maxHits;
    CastRay(*_impl, ray);
    return ray.count;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    Flush();
    RayCollector ray;
    if (!PrepareRay(direction, maxDistance, ray.direction, ray.maxDistance)) return false;
    ray.origin = origin;
    ray.layerMask = layerMask;
    ray.hitTriggers = _queriesHitTriggers;
    CastRay(*_impl, ray);
    if (ray.found) hit = ray.nearest;
    return ray.found;
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int maxResults,
                                        int layerMask) {
    assert((results || maxResults <= 0) && "OverlapSphereNonAlloc needs a buffer for its results");
    Flush();
    if (maxResults <= 0 || radius < 0.f) return 0;
    SphereCollector sphere;
    sphere.center = center;
    sphere.radius = radius;
    sphere.layerMask = layerMask;
    sphere.hitTriggers = _queriesHitTriggers;
    sphere.results = results;
    sphere.maxResults = maxResults;
    const glm::vec3 r(radius);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(ToBt(center - r), ToBt(center + r));
    for (btDbvt& tree : _impl->broadphase.m_sets) {
        tree.collideTVNoStackAlloc(tree.m_root, bounds, _impl->queryStack, sphere);
    }
    return sphere.count;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    assert(layerA >= 0 && layerA < 32 && layerB >= 0 && layerB < 32 &&
           "IgnoreLayerCollision takes layer indices (0-31), not masks");
    LayerPairFilter& f = _impl->filter;
    const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        f.ignore[layerA] |= bitB;
        f.ignore[layerB] |= bitA;
    } else {
        f.ignore[layerA] &= ~bitB;
        f.ignore[layerB] &= ~bitA;
    }
    f.anyIgnored = std::any_of(std::begin(f.ignore), std::end(f.ignore), [](std::uint32_t row) { return row != 0; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (_impl->filter.ignore[layerA] & (1u << layerB)) != 0;
}

}  // namespace horde
