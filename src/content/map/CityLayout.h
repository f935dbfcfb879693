#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace horde {

/// An axis-aligned rectangle on the ground plane; `min` and `max` are (x, z).
struct CityRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// True when the two share some area; rectangles that only touch do not overlap.
    bool Overlaps(const CityRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

/// One box building standing on the ground.
struct CityBuilding {
    CityRect footprint;
    float height = 0.f;
    int colorIndex = 0;  // into CityLayout::Palette

    /// Centre of the whole box, half the height up.
    glm::vec3 center() const {
        const glm::vec2 c = footprint.center();
        return {c.x, height * 0.5f, c.y};
    }
    glm::vec3 size() const {
        const glm::vec2 s = footprint.size();
        return {s.x, height, s.y};
    }
};

enum class CityPropKind { Tree, Fountain };

/// A small solid thing units walk around. `size` is the solid part (a tree's trunk); the
/// renderer may draw more above it (a tree's crown), which nobody collides with.
struct CityProp {
    CityPropKind kind = CityPropKind::Tree;
    glm::vec2 position{0.f};  // (x, z) of the base centre
    glm::vec3 size{1.f};
};

/// A street: the strip between two rows of blocks, running the whole width of the map.
struct CityStreet {
    CityRect area;
    bool alongX = true;  // runs west-east (constant z) when true, south-north otherwise
};

/// The city as plain data: what the scene builder turns into objects and navigation geometry,
/// and what the renderer and the minimap draw. `Generate` is pure and always returns the same
/// city, so the navigation-mesh cache keyed on its geometry stays valid from run to run.
///
/// World axes: x east, z north, y up; the map spans -300 to 300 in x and z around the origin.
class CityLayout {
public:
    static constexpr float HalfExtent = 300.f;
    static constexpr int PaletteSize = 6;
    static const glm::vec4 Palette[PaletteSize];
    static const glm::vec4 TrunkColor;
    static const glm::vec4 CrownColor;
    static const glm::vec4 GroundColor;

    static CityLayout Generate();

    /// The building whose footprint holds the (x, z) point, or null.
    const CityBuilding* BuildingAt(const glm::vec2& p) const;

    CityRect ground;
    std::vector<CityStreet> streets;
    std::vector<CityRect> squares;
    CityRect park;
    std::vector<CityBuilding> buildings;
    std::vector<CityProp> props;

    // Markers, all on the ground (y = 0).
    std::vector<glm::vec3> spawnPoints;    // boss spawn points, on street crossings
    std::vector<glm::vec3> escapeTargets;  // at the map's edges, where fleeing minions run
    glm::vec3 mapTopLeft{0.f};             // smallest x, largest z
    glm::vec3 mapBottomRight{0.f};         // largest x, smallest z
    glm::vec3 deadZoneMinXMaxZ{0.f};       // corners of the rectangle safe-circle centres keep to
    glm::vec3 deadZoneMaxXMinZ{0.f};
    glm::vec3 navmeshAnchor{0.f};  // on a street by the central square
};

}  // namespace horde
