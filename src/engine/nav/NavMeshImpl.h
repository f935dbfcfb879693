#pragma once

// Private to src/engine/nav: the Detour side of NavMesh, shared with NavCrowd.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/nav/NavMesh.h"

namespace horde {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "NavPath stores 32-bit polygon references");

/// Most polygons a path may cross; longer searches end as partial paths.
inline constexpr int NavMaxPathPolygons = 1024;
/// Search nodes of the shared query; enough for a path across the whole city.
inline constexpr int NavQueryNodes = 8192;

/// Builds a Detour filter that lets through the areas selected by `mask`.
void MakeNavFilter(NavAreaMask mask, dtQueryFilter& filter);

struct NavMesh::Impl {
    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Reset();
    Status FinishLoad();  // creates the query and clears derived state

    /// The nearest polygon within the box of `halfExtents` by true distance; 0 when none.
    dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& halfExtents, const dtQueryFilter& filter,
                      glm::vec3& nearest) const;
    /// A path from a known start polygon; `to` is moved onto the mesh first.
    bool FindPath(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& to, const dtQueryFilter& filter,
                  NavPath& out) const;
    /// Index of a polygon in the reachability marks.
    std::size_t MarkIndex(dtPolyRef ref) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavBuildSettings settings;
    int tiles = 0;
    int polygons = 0;
    int crowds = 0;  // crowds built on this mesh; it must not change under them

    std::vector<std::uint32_t> markBase;  // per tile index: first mark of its polygons
    std::vector<std::uint8_t> reachable;  // per polygon: connected to the anchor
    bool hasReachable = false;
    mutable std::vector<dtPolyRef> floodStack;
    mutable std::vector<dtPolyRef> scratchPolys;  // search output before it is copied to a path
    mutable std::vector<float> scratchCorners;
};

}  // namespace horde
