#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace horde {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. World values are
/// cached and recomputed only after a change above them, because target queries read hundreds of
/// unit positions every frame. Axes: x right, y up, z forward; a positive turn about y moves
/// forward towards +x.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *_owner; }

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    /// Euler angles in degrees, applied z, then x, then y.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;

    glm::vec3 position() const;
    glm::quat rotation() const;
    /// The product of the scales on the way up; ignores shear, as our hierarchies have none.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::mat4 localToWorldMatrix() const;

    Transform* parent() const { return _parent; }
    /// Re-parents; with `keepWorld` the object stays where it is in the world.
    void SetParent(Transform* newParent, bool keepWorld = true);
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;
    Transform* Find(const char* childName) const;
    bool IsChildOf(const Transform* ancestor) const;
    std::size_t siblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    /// Euler angles in degrees (z, then x, then y) as a rotation.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void Refresh() const;

    SceneObject* _owner;
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};

    mutable bool _dirty = true;
    mutable glm::vec3 _worldPosition{0.f};
    mutable glm::quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 _worldScale{1.f};
};

}  // namespace horde
