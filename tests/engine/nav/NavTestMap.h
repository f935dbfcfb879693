#pragma once

#include <gtest/gtest.h>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace horde::navtest {

// A 20 x 20 yard split by a wall from z = 0 to z = 16 at x = 10; the only way across is the
// gap north of it, floored with area 2. A walkable rooftop stands in the west half and a
// separate island lies east of the yard. Small tiles put every query across tile seams.
//
//   z=20 +--------+----+--------+
//        |   1    | 2  |   1    |      island: x 24..30, z 0..6
//   z=16 |  roof  +-##-+        |      roof:   x 3..7, z 11..15, y 3
//        |        | ## |        |
//   z=0  +--------+----+--------+
//        x=0      8 10 12       20
inline NavGeometry YardGeometry() {
    NavGeometry g;
    g.AddFloor({0.f, 0.f}, {8.f, 20.f}, 0.f, 1);
    g.AddFloor({12.f, 0.f}, {20.f, 20.f}, 0.f, 1);
    g.AddFloor({8.f, 0.f}, {12.f, 16.f}, 0.f, 1);
    g.AddFloor({8.f, 16.f}, {12.f, 20.f}, 0.f, 2);
    g.AddBox({9.5f, 0.f, 0.f}, {10.5f, 3.f, 16.f}, 0);
    g.AddBox({3.f, 0.f, 11.f}, {7.f, 3.f, 15.f}, 1);
    g.AddFloor({24.f, 0.f}, {30.f, 6.f}, 0.f, 1);
    return g;
}

inline NavBuildSettings YardSettings() {
    NavBuildSettings s;
    s.tileSize = 32;  // 6.4 units
    return s;
}

inline const glm::vec3 WestStart{2.f, 0.f, 2.f};
inline const glm::vec3 EastGoal{18.f, 0.f, 2.f};
inline const glm::vec3 IslandPoint{27.f, 0.f, 3.f};
inline const glm::vec3 RoofPoint{5.f, 3.f, 13.f};
inline const glm::vec3 FarAway{60.f, 0.f, 60.f};

/// True when the straight segment from a to b passes through the wall's footprint.
inline bool CrossesWall(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i <= 100; ++i) {
        const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 100.f);
        if (p.x > 9.5f && p.x < 10.5f && p.z < 16.f) return true;
    }
    return false;
}

}  // namespace horde::navtest
