#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace horde {

enum class NavPathStatus {
    Complete,  // ends on the polygon of the requested point
    Partial,   // ends at the point nearest to the target that can be reached
    Invalid,   // no path: an end is off the mesh, or nothing was computed yet
};

/// A path over the navigation mesh: its corners from start to end and the polygon corridor they
/// run through, which an agent can follow without searching again. Keep one per caller and reuse
/// it: the storage is sized on first use and never shrinks, so repeated queries do not allocate.
class NavPath {
public:
    NavPathStatus status() const { return _status; }
    /// Straight-line corners, start and end included; empty when the path is invalid.
    const std::vector<glm::vec3>& corners() const { return _corners; }
    /// Sum of the corner-to-corner lengths.
    float length() const;
    void Clear();

private:
    friend class NavMesh;
    friend class NavCrowd;

    NavPathStatus _status = NavPathStatus::Invalid;
    std::vector<glm::vec3> _corners;
    std::vector<std::uint32_t> _polygons;  // polygon references, start first
};

}  // namespace horde
