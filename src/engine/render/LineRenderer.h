/*
 * Keeps a polyline's points and look, and takes part in rendering only between enable and disable.
 */
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderPart.h"

namespace horde {

/// A polyline through world-space points (the next safe circle, the guide line to it).
class LineRenderer : public Component {
public:
    // A negative count empties the line; growing it keeps the points already set.
    void SetPositionCount(int count) { _points.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    int positionCount() const { return static_cast<int>(_points.size()); }
    // An index outside the current count is ignored, so set the count first.
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && static_cast<std::size_t>(index) < _points.size()) {
            _points[static_cast<std::size_t>(index)] = p;
        }
    }
    // Throws std::out_of_range on a bad index; a negative one becomes a huge unsigned value and
    // throws too.
    glm::vec3 GetPosition(int index) const { return _points.at(static_cast<std::size_t>(index)); }
    const std::vector<glm::vec3>& points() const { return _points; }

    float width = 0.3f;
    glm::vec4 color{1.f};
    bool loop = false;

    void OnEnable() override { _renderPart.Join(*this); }
    void OnDisable() override { _renderPart.Leave(*this); }

private:
    std::vector<glm::vec3> _points;
    RenderPart _renderPart{RenderPart::Kind::Line};
};

}  // namespace horde
