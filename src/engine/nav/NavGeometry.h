#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace horde {

/// A box nothing inside of which is walkable. Recast reads triangles as surfaces, so the floor
/// inside a closed house is open ground to it; a solid clears it, from the base up to just under
/// the top, so a walkable roof survives.
struct NavSolid {
    glm::vec3 min;
    glm::vec3 max;
    static constexpr float RoofMargin = 0.25f;  // how far under the top the clearing stops
};

/// Triangle soup that a navigation mesh is built from: world-space vertices (y up), three indices
/// per triangle and one area id per triangle. Area 0 is solid but never walkable (walls, roofs
/// we keep people off); 1 to 16 are walkable areas that area masks select. A triangle is walkable
/// only when it faces up: its normal, cross(b - a, c - a), must point to +y, as the helpers here
/// wind them.
class NavGeometry {
public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, std::uint8_t area);
    /// A horizontal rectangle at height `y` between the xz corners `min` and `max`.
    void AddFloor(const glm::vec2& min, const glm::vec2& max, float y, std::uint8_t area);
    /// A closed axis-aligned box, solid inside. Its sides are too steep to walk; its top carries
    /// `topArea` (0 keeps agents off the roof, 1 makes a walkable rooftop).
    void AddBox(const glm::vec3& min, const glm::vec3& max, std::uint8_t topArea);
    void AddSolid(const glm::vec3& min, const glm::vec3& max) { solids.push_back({min, max}); }

    std::size_t triangleCount() const { return areas.size(); }

    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint8_t> areas;
    std::vector<NavSolid> solids;
};

}  // namespace horde
