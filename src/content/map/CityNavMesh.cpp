/*
 * Turns the city layout into a navigation mesh and hands it to the engine's NavWorld. The layout
 * becomes simple solids, and a hash of those and the build settings picks the cache file name, so
 * finding the right cache is just a matter of whether that file exists. Install drives it all: it
 * tries the cache first, and when there is none or it will not load, it builds the mesh and saves
 * it under the hashed name. Cache trouble costs time but not the mesh; only a failed build leaves
 * the report not ready.
 */
#include "content/map/CityNavMesh.h"

#include <unistd.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "content/map/CityLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavWorld.h"

namespace horde {

namespace {

namespace fs = std::filesystem;

// Raise when the way geometry becomes a mesh changes without the geometry changing (say, a
// new NavMesh build step), so old caches stop matching.
constexpr std::uint64_t CacheGeneration = 1;
// A 64-bit hash at four bits per hex digit. CacheFile's format string spells out the same width,
// so the two must change together.
constexpr int HashDigits = 16;

// A running hash: each call carries on from the state the last one left, so the order of calls is
// part of the result.
class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _h ^= p[i];
            // The product wraps modulo 2^64, which is well defined for unsigned integers.
            _h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes, so pass only types without padding, whose bytes could differ
    // between equal values.
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof(T));
    }
    std::uint64_t value() const { return _h; }

private:
    std::uint64_t _h = 1469598103934665603ull;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string Describe(const NavMesh& mesh) {
    return std::to_string(mesh.tileCount()) + " tiles, " + std::to_string(mesh.polygonCount()) + " polygons";
}

std::string FormatMs(double ms) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", ms);
    return text;
}

// Strict on purpose, since a match gets the file deleted. For "city.navmesh" a name must have 5 +
// 16 + 8 = 29 characters; a temporary file with ".tmp123" at the end is longer and does not match.
// The length test comes first because the offsets below rely on it.
bool IsHashName(const std::string& name, const std::string& prefix, const std::string& extension) {
    if (name.size() != prefix.size() + HashDigits + extension.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + HashDigits; ++i) {
        // The cast matters: isxdigit is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

/// Caches of earlier versions of the city, named like ours but with another hash.
void RemoveStaleCaches(const std::string& cachePath, const std::string& keep) {
    const fs::path base(cachePath);
    const std::string prefix = base.stem().string() + "-";
    const std::string extension = base.extension().string();
    std::error_code ec;
    const fs::path dir = base.has_parent_path() ? base.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->path() == fs::path(keep) || !IsHashName(name, prefix, extension)) continue;
        // Kept apart from the loop's own error code, so one file that cannot be deleted does not
        // end the sweep.
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

}  // namespace

NavGeometry CityNavMesh::Geometry(const CityLayout& layout) {
    NavGeometry g;
    g.AddFloor(layout.ground.min, layout.ground.max, 0.f, 1);
    for (const CityBuilding& b : layout.buildings) {
        // Footprints are two-dimensional: their y is the world's z, and the height fills the
        // world's y.
        g.AddBox({b.footprint.min.x, 0.f, b.footprint.min.y}, {b.footprint.max.x, b.height, b.footprint.max.y}, 1);
    }
    for (const CityProp& p : layout.props) {
        // The half size has no height, so the box stands on the ground instead of being centred on
        // it. A prop at (10, 20) of size (2, 3, 2) spans (9, 0, 19) to (11, 3, 21).
        const glm::vec3 half{p.size.x * 0.5f, 0.f, p.size.z * 0.5f};
        const glm::vec3 base{p.position.x, 0.f, p.position.y};
        g.AddBox(base - half, base + half + glm::vec3(0.f, p.size.y, 0.f), 0);
    }
    return g;
}

NavBuildSettings CityNavMesh::Settings() {
    NavBuildSettings s;
    // 51.2-unit tiles: 144 for the city instead of 576, which makes the cache file a quarter
    // smaller and its load (linking tiles) well quicker; the build stays parallel enough.
    s.tileSize = 256;
    return s;
}

// Whatever shapes the mesh has to be fed in here. A new build setting left out would let a cache
// made with its old value still match.
std::uint64_t CityNavMesh::Hash(const NavGeometry& geometry, const NavBuildSettings& settings) {
    Fnv1a h;
    h.Value(CacheGeneration);
    h.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
    h.Bytes(geometry.indices.data(), geometry.indices.size() * sizeof(std::uint32_t));
    // The element count serves as the byte count, which holds only while an area takes one byte.
    h.Bytes(geometry.areas.data(), geometry.areas.size());
    for (const NavSolid& s : geometry.solids) {
        h.Value(s.min);
        h.Value(s.max);
    }
    // Fed one by one rather than as a whole struct, so padding never reaches the hash.
    for (float f :
         {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight, settings.agentMaxClimb,
          settings.agentMaxSlope, settings.regionMinSize, settings.regionMergeSize, settings.edgeMaxLength,
          settings.edgeMaxError, settings.detailSampleDistance, settings.detailSampleMaxError}) {
        h.Value(f);
    }
    h.Value(settings.tileSize);
    return h.value();
}

std::string CityNavMesh::CacheFile(const std::string& cachePath, std::uint64_t hash) {
    char digits[HashDigits + 1];
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(hash));
    const fs::path base(cachePath);
    fs::path file = base;
    file.replace_filename(base.stem().string() + "-" + digits + base.extension().string());
    return file.string();
}

CityNavReport CityNavMesh::Install(Engine& engine, const CityLayout& layout, const std::string& cachePath) {
    CityNavReport report;
    const NavGeometry geometry = Geometry(layout);
    const NavBuildSettings settings = Settings();
    // Without a cache path the name stays empty, and the tests below on it skip both the load and
    // the save.
    if (!cachePath.empty()) report.cacheFile = CacheFile(cachePath, Hash(geometry, settings));

    auto mesh = std::make_unique<NavMesh>();
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent and leads to a build
    // instead of an exception.
    if (!report.cacheFile.empty() && fs::exists(report.cacheFile, ec)) {
        const auto start = std::chrono::steady_clock::now();
        const Status loaded = mesh->Load(report.cacheFile);
        report.milliseconds = MillisecondsSince(start);
        if (loaded) {
            report.ready = report.fromCache = true;
            // Counts and log text are taken before the move below, which leaves the pointer null.
            report.tiles = mesh->tileCount();
            report.polygons = mesh->polygonCount();
            Log::Info("City navigation mesh loaded from " + report.cacheFile + " in " + FormatMs(report.milliseconds) +
                      " (" + Describe(*mesh) + ").");
            engine.Service<NavWorld>().SetMesh(std::move(mesh));
            return report;
        }
        Log::Warning("City navigation cache not usable, rebuilding it: " + loaded.error());
    }

    // A fresh clock, so the time spent on a failed load is not part of the reported build time.
    const auto start = std::chrono::steady_clock::now();
    const Status built = mesh->Build(geometry, settings);
    // Returns before SetMesh, so the NavWorld is left as it was and the report stays not ready.
    if (!built) {
        report.milliseconds = MillisecondsSince(start);
        Log::Error("The city's navigation mesh could not be built: " + built.error());
        return report;
    }
    std::string saved;
    if (!report.cacheFile.empty()) {
        // Written beside and renamed into place, so a crash mid-write never leaves a file under
        // the real name (it would only be rebuilt, but with a warning on every later start).
        const fs::path file(report.cacheFile);
        std::error_code dirError, renameError, removeError;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), dirError);
        // Unique per process: test runs in parallel may build the same cache at once.
        const std::string temp = report.cacheFile + ".tmp" + std::to_string(::getpid());
        const Status written = mesh->Save(temp);
        // Both names are in one folder, so the rename stays within one file system and replaces an
        // existing file in a single step.
        if (written) fs::rename(temp, file, renameError);
        // A failed save is only a warning: the mesh in memory is still installed below, and the
        // report keeps the cache name although no file was put there.
        if (!written || renameError) {
            fs::remove(temp, removeError);
            Log::Warning("City navigation mesh not cached: " +
                         (written ? "cannot rename " + temp + " to " + report.cacheFile + "." : written.error()));
        } else {
            // Runs only once the new file is in place, so a failed save does not cost the older
            // caches.
            RemoveStaleCaches(cachePath, report.cacheFile);
            saved = "; saved to " + report.cacheFile;
        }
    }
    report.milliseconds = MillisecondsSince(start);
    report.ready = true;
    report.tiles = mesh->tileCount();
    report.polygons = mesh->polygonCount();
    Log::Info("City navigation mesh built in " + FormatMs(report.milliseconds) + " (" + Describe(*mesh) + ")" + saved +
              ".");
    engine.Service<NavWorld>().SetMesh(std::move(mesh));
    return report;
}

}  // namespace horde
