/*
 * Sums corner-to-corner distances, giving 0 below two corners, and resets a path while its vectors
 * keep capacity.
 */
#include "engine/nav/NavPath.h"

namespace horde {

float NavPath::length() const {
    float sum = 0.f;
    for (std::size_t i = 1; i < _corners.size(); ++i) sum += glm::distance(_corners[i - 1], _corners[i]);
    return sum;
}

void NavPath::Clear() {
    _status = NavPathStatus::Invalid;
    _corners.clear();
    _polygons.clear();
}

}  // namespace horde
