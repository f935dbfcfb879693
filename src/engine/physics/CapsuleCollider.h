#pragma once

#include "engine/physics/Collider.h"

namespace horde {

/// A capsule along one local axis (y unless told otherwise). `height` is the full length, caps
/// included; a height below twice the radius makes a sphere. The radius follows the larger
/// scale across the axis, the height the scale along it.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.f), Axis axis = Axis::Y);

    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    Axis axis() const { return _axis; }
    void SetAxis(Axis axis);

private:
    float _radius = 0.5f;
    float _height = 2.f;
    Axis _axis = Axis::Y;
};

}  // namespace horde
