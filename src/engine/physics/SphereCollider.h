#pragma once

#include "engine/physics/Collider.h"

namespace horde {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.f));

    float radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

}  // namespace horde
