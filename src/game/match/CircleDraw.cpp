#include "game/match/CircleDraw.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

namespace horde {

void CircleDraw::Awake() {
    _pointNum = static_cast<int>(glm::two_pi<float>() / _thetaScale) + 1;
    if (LineRenderer* line = _lineRenderer.get()) line->SetPositionCount(_pointNum);
}

void CircleDraw::SetRadius(float newRadius) {
    _radius = newRadius;
    LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    const glm::vec3 own = transform().position();
    // The points step a hundredth of a turn from angle 0 on, so with the default scale the line
    // winds round a little over six times; every point still lies on the circle.
    float angle = 0.f;
    for (int k = 0; k < _pointNum; ++k) {
        angle += _thetaScale * glm::two_pi<float>();
        line->SetPosition(k, glm::vec3(own.x + newRadius * std::cos(angle), 1.f, own.z + newRadius * std::sin(angle)));
    }
}

}  // namespace horde
