/*
 * Computes world placement lazily from local values. Local setters store their value and flag the
 * node and its subtree as stale; world getters call Refresh, which rebuilds stale ancestors first
 * and then the node. World setters convert through the parent's world values and finish in the
 * local setters, so there is one path for invalidation. The child list and sibling order belong to
 * the owning SceneObject, and calls about them go there.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace horde {

namespace {
// An axis with a near-zero scale gives 0 instead of infinity or NaN: (4, 6, 5) over (2, 3, 0) is
// (2, 2, 0).
glm::vec3 SafeDivide(const glm::vec3& v, const glm::vec3& s) {
    auto d = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

// Refresh cleans ancestors before a node, so cleaning leaves no clean node under a dirty one and
// the early return stays valid.
void Transform::MarkDirty() {
    // A dirty node always has dirty descendants, so an already dirty subtree needs no walk.
    if (_dirty) return;
    _dirty = true;
    for (auto& child : _owner->_children) child->transform().MarkDirty();
}

void Transform::Refresh() const {
    if (!_dirty) return;
    if (_parent) {
        // The parent's cached fields are read directly below, so they must be current first. With
        // a parent at (10, 0, 0), scale 2 and a 90 degree yaw, local (1, 0, 0) lands at (10, 0,
        // -2).
        _parent->Refresh();
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = _parent->_worldScale * _localScale;
        _worldPosition = _parent->_worldPosition + _parent->_worldRotation * (_parent->_worldScale * _localPosition);
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    _dirty = false;  // force the walk: MarkDirty stops at dirty nodes
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // The rotation setters here all end in this line, so rounding drift from repeated Rotate calls
    // cannot build up in the quaternion's length.
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }

glm::vec3 Transform::position() const {
    Refresh();
    return _worldPosition;
}
glm::quat Transform::rotation() const {
    Refresh();
    return _worldRotation;
}
glm::vec3 Transform::lossyScale() const {
    Refresh();
    return _worldScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        _parent->Refresh();
        // Undoes the steps of Refresh in reverse order: subtract the parent's position, turn back,
        // then divide by its scale.
        SetLocalPosition(
            SafeDivide(glm::inverse(_parent->_worldRotation) * (p - _parent->_worldPosition), _parent->_worldScale));
    } else {
        SetLocalPosition(p);
    }
}
void Transform::SetRotation(const glm::quat& q) {
    if (_parent) {
        // Solves parent * local = q for local; rotation() also refreshes the parent.
        SetLocalRotation(glm::inverse(_parent->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is left
    // alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 upAxis = worldUp;
    // Looking along the up axis would make the cross product below almost zero and its
    // normalisation meaningless. Straight up with the default up axis uses z instead, giving right
    // = (-1, 0, 0).
    if (std::abs(glm::dot(dir, glm::normalize(upAxis))) > 0.9999f) upAxis = glm::vec3(0, 0, 1);
    // Build the basis for z forward, y up, x right (left-handed, as our axes are).
    const glm::vec3 right = glm::normalize(glm::cross(upAxis, dir));
    // Already of unit length, being the cross product of two perpendicular unit vectors.
    const glm::vec3 up = glm::cross(dir, right);
    glm::mat3 basis(right, up, dir);
    SetRotation(glm::quat_cast(basis));
}

// Multiplying on the right turns about the object's own axes, not the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * Euler(eulerDegrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    Refresh();
    return _worldPosition + _worldRotation * (_worldScale * local);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    Refresh();
    return SafeDivide(glm::inverse(_worldRotation) * (world - _worldPosition), _worldScale);
}
glm::mat4 Transform::localToWorldMatrix() const {
    Refresh();
    // Translation times rotation times scale, put together column by column.
    glm::mat4 m = glm::mat4_cast(_worldRotation);
    // Scaling the columns applies scale before rotation, so the matrix agrees with TransformPoint.
    m[0] *= _worldScale.x;
    m[1] *= _worldScale.y;
    m[2] *= _worldScale.z;
    m[3] = glm::vec4(_worldPosition, 1.f);
    return m;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) { _owner->Reparent(newParent, keepWorld); }

std::size_t Transform::childCount() const { return _owner->_children.size(); }
Transform* Transform::GetChild(std::size_t index) const {
    return index < _owner->_children.size() ? &_owner->_children[index]->transform() : nullptr;
}
// Searches direct children only; the first match in sibling order wins, and no match gives null.
Transform* Transform::Find(const char* childName) const {
    for (auto& child : _owner->_children) {
        if (child->name() == childName) return &child->transform();
    }
    return nullptr;
}
// The walk starts at this node, so a transform counts as a child of itself; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == ancestor) return true;
    }
    return false;
}
std::size_t Transform::siblingIndex() const { return _owner->siblingIndex(); }
void Transform::SetAsLastSibling() { _owner->SetSiblingIndex(SIZE_MAX); }
void Transform::SetAsFirstSibling() { _owner->SetSiblingIndex(0); }

glm::quat Transform::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; element R(1,2) = -sin(x).
    const float sx = -m[2][1];
    // The pitch from its sine and cosine both: asin alone loses a steep pitch, and yaw and roll
    // can be told apart until the cosine is all but gone.
    const float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x, y, z;
    if (cx > 1e-4f) {
        x = std::atan2(sx, cx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // At a pitch of 90 degrees up or down, yaw and roll turn about the same line and only
        // their combination survives. It all goes into yaw: (90, 30, 10) comes back as (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
        deg = std::fmod(deg, 360.f);
        return deg < 0 ? deg + 360.f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace horde
