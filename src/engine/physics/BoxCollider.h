#pragma once

#include "engine/physics/Collider.h"

namespace horde {

/// An oriented box: the object's rotation, its `size` (full edge lengths) times the scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.f));

    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 _size{1.f};
};

}  // namespace horde
