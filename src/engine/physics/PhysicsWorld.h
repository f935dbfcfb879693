#pragma once

#include <functional>
#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/physics/LayerMask.h"

namespace horde {

class Collider;
class Joint;
class Rigidbody;
class Transform;
struct PhysicsObject;
struct PhysicsWorldState;

/// One hit of a ray cast.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // the surface's outward normal at `point`, unit length
    float distance = 0.f;   // from the ray's origin to `point`
};

/// The physics of one engine: every enabled collider, rigid body and joint, a collision world
/// for queries and a dynamics world stepped at the physics stage. Reached through
/// `engine.Service<PhysicsWorld>()`.
///
/// The physics stage (after navigation, before LateUpdate) pushes the poses of colliders and
/// kinematic bodies whose transforms moved into the world, steps the simulation in fixed steps
/// of 1/60 s on scaled time, writes the simulated bodies' poses back to their transforms, then
/// delivers pointer presses on colliders. Queries see the poses of the last physics stage (call
/// `SyncTransforms` to see moves made since).
///
/// Queries test exact shapes, take the caller's fixed buffers and allocate nothing. A ray never
/// hits a collider it starts inside.
class PhysicsWorld : public EngineService {
public:
    static constexpr float FixedTimeStep = 1.f / 60.f;
    /// Beyond this many steps in one frame the simulation drops time rather than fall behind.
    static constexpr int MaxSubSteps = 4;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Screen point (pixels) to a world ray from the active camera; false when there is none.
    using PointerRayProvider = std::function<bool(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction)>;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnStage(FrameStage stage, float dt) override;

    glm::vec3 gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);

    /// Every collider on `layerMask` along the ray, up to `maxHits`, in no particular order.
    /// Returns how many were written to `hits`.
    int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hits, int maxHits,
                        float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers);
    /// The nearest hit along the ray; `hit` is untouched when there is none.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                 int layerMask = LayerMask::DefaultRaycastLayers);
    /// Every collider on `layerMask` whose shape reaches into the sphere, up to `maxResults`,
    /// in no particular order. Returns how many were written to `results`.
    int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int maxResults,
                              int layerMask = LayerMask::DefaultRaycastLayers);

    /// Pushes transforms moved since the last physics stage into the world now.
    void SyncTransforms();
    /// Whether queries (and pointer presses) see trigger colliders; they do by default.
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    /// Bodies on these two layers pass through each other. Takes effect for pairs that come
    /// into contact afterwards.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// Set by the camera side. Without a provider no pointer press reaches a collider.
    void SetPointerRay(PointerRayProvider provider) { _pointerRay = std::move(provider); }
    void SetPointerLayerMask(int layerMask) { _pointerMask = layerMask; }

    /// Objects with colliders or bodies in the world, and joints acting, for tests and statistics.
    int objectCount();
    int jointCount();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void MarkChanged(Joint& joint);
    /// Builds what changed since the last call; every query and step starts with it.
    void Flush();
    /// Pushes moved transforms into Bullet; bodies' bounds may wait for the step that follows.
    void PushMoves(bool refreshBodyBounds);
    void DeliverPointer();

    std::unique_ptr<PhysicsWorldState> _impl;
    glm::vec3 _gravity{0.f, -9.81f, 0.f};
    bool _queriesHitTriggers = true;
    int _pointerMask = LayerMask::DefaultRaycastLayers;
    PointerRayProvider _pointerRay;
};

}  // namespace horde

// Design notes.
//
// One Bullet object per scene object: its enabled colliders (a compound when there are several)
// and its enabled Rigidbody. Enabling, disabling and changing them only marks the object; the
// Bullet side is rebuilt at the next flush (each query, step or force starts with one), so a
// ragdoll switched on builds its bones and joints once, together.
//
// Queries use Bullet's bounding volume trees to find candidates and then test the exact shapes
// themselves (ShapeQueries.h): results do not depend on collision margins, rays report the
// entry point and a true surface normal, and nothing is allocated.
//
// Static colliders, moving colliders without a body and kinematic bodies are filtered apart in
// Bullet's pair search; only simulated bodies (ragdoll parts) make contacts. Colliders without
// a body sit asleep in Bullet, so its steps skip them, and we refresh the bounds of the ones
// that moved. Moves are found by comparing each object's world pose to the one last pushed.
//
// Simulated bodies are written back parents first, so a ragdoll whose bones are nested in the
// hierarchy lands where Bullet put each bone. Without interpolation between steps: the pose is
// that of the last fixed step.
