#include "engine/nav/NavGeometry.h"

namespace horde {

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, std::uint8_t area) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    areas.push_back(area);
}

void NavGeometry::AddFloor(const glm::vec2& min, const glm::vec2& max, float y, std::uint8_t area) {
    const glm::vec3 a{min.x, y, min.y}, b{max.x, y, min.y}, c{max.x, y, max.y}, d{min.x, y, max.y};
    // cross(d - a, c - a) points up, so both halves are walked on.
    AddTriangle(a, d, c, area);
    AddTriangle(a, c, b, area);
}

void NavGeometry::AddBox(const glm::vec3& min, const glm::vec3& max, std::uint8_t topArea) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        vertices.emplace_back((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    }
    // Corner i has x from bit 0, y from bit 1, z from bit 2. Each face is wound outwards.
    const std::uint32_t faces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (int f = 0; f < 6; ++f) {
        const std::uint8_t area = f == 0 ? topArea : 0;
        const auto* q = faces[f];
        for (std::uint32_t k : {q[0], q[1], q[2], q[0], q[2], q[3]}) indices.push_back(base + k);
        areas.push_back(area);
        areas.push_back(area);
    }
    AddSolid(min, max);
}

}  // namespace horde
