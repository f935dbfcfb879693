#pragma once

#include <string>
#include <vector>

#include "content/map/CityNavMesh.h"

namespace horde {

class BuildingController;
class Engine;
class SceneObject;
class Transform;

/// The objects of a built city that the match controller is wired to.
struct CityMapRefs {
    SceneObject* root = nullptr;
    std::vector<SceneObject*> spawnPoints;    // boss spawn points, at least ten
    std::vector<SceneObject*> escapeTargets;  // where the horde of a dead boss runs
    SceneObject* mapTopLeft = nullptr;        // smallest x, largest z
    SceneObject* mapBottomRight = nullptr;    // largest x, smallest z
    SceneObject* deadZoneMinXMaxZ = nullptr;  // bounds of the safe circle's centre
    SceneObject* deadZoneMaxXMinZ = nullptr;
    SceneObject* navmeshAnchor = nullptr;  // on the streets every spawn must connect to
    SceneObject* streetLightRoot = nullptr;
    SceneObject* buildingLightRoot = nullptr;
    std::vector<BuildingController*> buildings;
    CityNavReport nav;
};

/// Puts the city of `CityLayout::Generate` into the scene: ground, buildings on the "Building"
/// layer with their renderers and static colliders, park trees and fountains, and the markers;
/// then sets up the navigation mesh (see CityNavMesh).
class CityMap {
public:
    /// `navCachePath` is a file path in the data folder (the geometry's hash is added to its
    /// name); empty builds the mesh without caching it.
    static CityMapRefs Build(Engine& engine, Transform* parent, const std::string& navCachePath);
};

}  // namespace horde
