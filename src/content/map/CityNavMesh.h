#pragma once

#include <cstdint>
#include <string>

#include "engine/nav/NavMesh.h"

namespace horde {

class CityLayout;
class Engine;
class NavGeometry;

/// What setting up the city's navigation did, for the log and for tests.
struct CityNavReport {
    bool ready = false;        // a mesh is in the NavWorld
    bool fromCache = false;    // it was loaded rather than built
    double milliseconds = 0.;  // the load or the build (with the save) alone
    std::string cacheFile;     // empty without a cache
    int tiles = 0;
    int polygons = 0;
};

/// The city's navigation mesh: its geometry for Recast, and a cache so that only the first
/// start pays for the build. The cache file carries the hash of the geometry and the build
/// settings in its name, so a changed city never loads a stale mesh; a damaged file is rebuilt.
class CityNavMesh {
public:
    /// The ground as one area-1 quad, every building and prop as a solid box. Building tops
    /// are area 1 too: walkable on their own, but no wall is low enough to climb onto them, so
    /// they stay cut off from the streets.
    static NavGeometry Geometry(const CityLayout& layout);
    static NavBuildSettings Settings();
    /// FNV-1a over the geometry's bytes and the settings.
    static std::uint64_t Hash(const NavGeometry& geometry, const NavBuildSettings& settings);
    /// "dir/city.navmesh" with hash 0x1f becomes "dir/city-000000000000001f.navmesh".
    static std::string CacheFile(const std::string& cachePath, std::uint64_t hash);

    /// Loads the mesh from the cache when a file for this geometry exists, else builds it and
    /// (with a cache path) saves it, removing caches of other geometry beside it. The mesh goes
    /// to the engine's NavWorld. An empty `cachePath` builds without caching.
    static CityNavReport Install(Engine& engine, const CityLayout& layout, const std::string& cachePath);
};

}  // namespace horde
