#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/nav/NavPath.h"

namespace horde {

class NavGeometry;

/// Bit i selects walkable area i + 1, so mask 1 is the first walkable area. Detour filters on
/// 16 polygon flag bits, which is why only areas 1 to 16 exist.
using NavAreaMask = std::uint32_t;
inline constexpr NavAreaMask NavAllAreas = 0xFFFFFFFFu;
inline constexpr int NavMaxArea = 16;

/// How the mesh is voxelised. Defaults suit people about 0.4 wide in radius and 1.8 tall on a
/// city of a few hundred units a side; lengths are world units, angles degrees.
struct NavBuildSettings {
    float cellSize = 0.2f;    // xz voxel; half the agent radius keeps erosion exact
    float cellHeight = 0.1f;  // y voxel; steps and kerbs are resolved to this
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;  // kerbs and stairs up to this height are walked over
    float agentMaxSlope = 45.f;
    int tileSize = 128;                // cells per tile side: 25.6 units with the default cell
    float regionMinSize = 8.f;         // cells; smaller isolated patches are dropped
    float regionMergeSize = 20.f;      // cells; smaller regions merge into neighbours
    float edgeMaxLength = 12.f;        // world units
    float edgeMaxError = 1.3f;         // cells
    float detailSampleDistance = 6.f;  // cells
    float detailSampleMaxError = 1.f;  // cell heights
};

/// A point found on the mesh and how far it lies from the point asked about.
struct NavHit {
    glm::vec3 position;
    float distance;
};

/// A tiled navigation mesh built from triangle geometry with Recast, queried with Detour.
/// Queries share one search state, so they are for the main thread only.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Replaces the mesh. Fails on empty geometry, a bad setting or when nothing is walkable.
    Status Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    Status Save(const std::string& path) const;
    /// Replaces the mesh with a saved one; a damaged file fails and leaves the mesh empty.
    Status Load(const std::string& path);
    bool isBuilt() const;
    const NavBuildSettings& settings() const;
    int tileCount() const;
    int polygonCount() const;

    /// The nearest point of the mesh within `maxDistance` (a sphere) of `point`, on an area the
    /// mask selects.
    std::optional<NavHit> SamplePosition(const glm::vec3& point, float maxDistance,
                                         NavAreaMask areaMask = NavAllAreas) const;

    /// Fills `out` with a path from `from` to `to` over the masked areas. Both ends are first
    /// moved onto the mesh from up to `EndSearchRadius` away. Returns true for a complete or
    /// partial path, false (status Invalid) when either end is off the mesh.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask, NavPath& out) const;
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& out) const {
        return CalculatePath(from, to, NavAllAreas, out);
    }

    /// Marks every polygon connected to the anchor's over the masked areas, so the questions
    /// below cost one sample each. False (and nothing marked) when the anchor is off the mesh.
    bool ComputeReachable(const glm::vec3& anchor, NavAreaMask areaMask = NavAllAreas);
    /// The nearest mesh point within `maxDistance` of `point` if that point's polygon is
    /// connected to the anchor of the last `ComputeReachable`; empty otherwise.
    std::optional<NavHit> SampleReachable(const glm::vec3& point, float maxDistance) const;
    bool IsReachableFromAnchor(const glm::vec3& point, float maxDistance) const {
        return SampleReachable(point, maxDistance).has_value();
    }

    /// Horizontal reach when path ends and agents are moved onto the mesh; vertically twice
    /// that, so a point on the ground finds the street and not a roof above it.
    static constexpr float EndSearchRadius = 1.5f;

    struct Impl;  // Detour state; defined in NavMeshImpl.h for the navigation sources only

private:
    friend class NavCrowd;
    std::unique_ptr<Impl> _impl;
};

}  // namespace horde
