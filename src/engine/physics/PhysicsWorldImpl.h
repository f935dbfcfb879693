#pragma once

// The Bullet side of the physics layer. Only the physics sources include this header.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

namespace horde {

class SceneObject;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// One collider as its object's record keeps it: dimensions with the object's scale applied,
/// centre in the object's space.
struct ColliderPart {
    Collider* collider = nullptr;
    WorldShape local;  // centre and rotation relative to the object; axis in object space
};

/// Everything the world holds for one scene object: its enabled colliders, its enabled
/// Rigidbody, and the one Bullet object built from them. A collider or body joining or leaving
/// marks the record dirty; it is rebuilt at the next flush.
struct PhysicsObject {
    SceneObject* object = nullptr;
    std::vector<Collider*> colliders;  // enabled ones, in the order they were enabled
    Rigidbody* body = nullptr;

    std::vector<ColliderPart> parts;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the last one is the object's shape
    std::unique_ptr<btCollisionObject> bullet;              // a btRigidBody when `rigid` is set
    btRigidBody* rigid = nullptr;
    // A single collider's centre becomes the Bullet object's origin, so a body spins about its
    // shape and not about a point beside it.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();

    // The pose last pushed to (or read from) Bullet, compared each frame to spot moves.
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};

    bool dirty = false;
    bool simulated = false;  // a non-kinematic body in the world; drives its transform
    int depth = 0;           // parents above, so parents are written before their children

    WorldShape PartInWorld(const ColliderPart& part) const {
        WorldShape s = part.local;
        s.center = position + rotation * part.local.center;
        s.rotation = rotation * part.local.rotation;
        s.axis = rotation * part.local.axis;
        return s;
    }
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    PhysicsObject* a = nullptr;
    PhysicsObject* b = nullptr;  // null when tied to the world
};

/// Keeps pairs of bodies on layers told to ignore each other out of the contact search.
struct LayerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    std::uint32_t ignore[32] = {};
    bool anyIgnored = false;
};

/// The Bullet world and the records of everything in it.
struct PhysicsWorldState {
    PhysicsWorldState();
    ~PhysicsWorldState();
    PhysicsWorldState(const PhysicsWorldState&) = delete;
    PhysicsWorldState& operator=(const PhysicsWorldState&) = delete;

    PhysicsObject& RecordFor(SceneObject& object);
    PhysicsObject* FindRecord(const SceneObject& object);
    void MarkDirty(PhysicsObject& o);
    /// Drops the record of an object left with no collider and no body.
    void Forget(PhysicsObject& o);
    /// Builds the Bullet object of `o` afresh from its colliders and body.
    void Build(PhysicsObject& o);
    void TearDown(PhysicsObject& o);
    void Connect(JointRecord& j);
    void Disconnect(JointRecord& j);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // A bounding volume tree handles a few hundred static boxes over a large map well, and
    // moves of the units' colliders are cheap updates of single leaves.
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerPairFilter filter;

    std::unordered_map<const SceneObject*, std::unique_ptr<PhysicsObject>> byObject;
    std::vector<PhysicsObject*> objects;  // stable order, so stepping is deterministic
    std::vector<PhysicsObject*> dirty;
    std::vector<PhysicsObject*> simulated;  // by depth
    std::vector<std::unique_ptr<JointRecord>> joints;
    bool jointsDirty = false;
    bool simulatedDirty = false;
    bool anyDirty = false;
    float accumulator = 0.f;
    Ref<Collider> pressed;
    btAlignedObjectArray<const btDbvtNode*> queryStack;  // kept across queries, so they allocate nothing
};

}  // namespace horde
