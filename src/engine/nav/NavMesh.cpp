/*
 * Builds, saves, loads and queries a tiled Detour navigation mesh. Build checks the input, sorts
 * the triangles into tiles, lets worker threads run each tile through Recast and adds the results
 * on the calling thread; Load fills the same kind of mesh from a checksummed file. Both end in
 * FinishLoad, and both leave the mesh empty when they fail. Queries turn an area mask into a
 * Detour filter, snap points to the nearest polygon and go on from there. Path searches write to
 * scratch buffers and a node pool held in Impl, so calls on one mesh must not overlap.
 * SampleReachable depends on an earlier ComputeReachable, whose marks a new Build or Load drops.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "DetourAlloc.h"
#include "DetourCommon.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNode.h"
#include "Recast.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshImpl.h"

namespace horde {

namespace {

// --- Recast resources, freed on every exit path of a tile build ---

struct HeightfieldFree {
    // Memory from an rcAlloc function has to go back through its matching rcFree function, not
    // through delete. As unique_ptr deleters these run on early returns too, and unique_ptr skips
    // the call when the pointer is null.
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Half extents of a box that reaches twice as far up and down as sideways: a radius of 2 gives {2,
// 4, 2}, so a point some way above or below the floor still finds it.
glm::vec3 SearchBox(float radius) { return {radius, 2.f * radius, radius}; }

/// Collects, among the polygons a box query touches, the one whose closest point is nearest by
/// straight-line distance. Detour's own nearest-polygon search favours polygons right under the
/// point regardless of height, which is not what "within a radius" means.
class NearestPolygonQuery final : public dtPolyQuery {
public:
    NearestPolygonQuery(const dtNavMeshQuery& query, const float* center) : _query(query), _center(center) {}

    // Detour may call this several times in one query, with a batch of polygons each time, so the
    // best result lives in members and carries over between batches. A polygon whose closest point
    // can't be computed is passed over.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, &over))) continue;
            const float d2 = dtVdistSqr(_center, closest);
            // Strictly less, so on a tie the polygon seen first stays.
            if (d2 < _bestDistanceSq) {
                _bestDistanceSq = d2;
                _best = refs[i];
                dtVcopy(_bestPoint, closest);
            }
        }
    }

    dtPolyRef best() const { return _best; }
    const float* bestPoint() const { return _bestPoint; }

private:
    const dtNavMeshQuery& _query;
    // Borrowed from the caller, like the query; both must outlive this object.
    const float* _center;
    // Zero is Detour's null reference and means that the box touched nothing usable.
    dtPolyRef _best = 0;
    float _bestPoint[3] = {0.f, 0.f, 0.f};
    float _bestDistanceSq = 1e30f;
};

// --- file format ---
//
// "HNAV", format version, then the mesh parameters, the build settings and every tile's Detour
// data, and an FNV-1a hash of all the bytes before it. Little-endian, as every platform we ship
// on is. Detour trusts tile data blindly, so the hash and the per-tile size check below are what
// stand between a damaged file and a crash.

constexpr char FileMagic[4] = {'H', 'N', 'A', 'V'};
// Raise this when the layout written by Save or PutSettings changes. Load refuses any other
// number, where it would otherwise read fields from the wrong offsets.
constexpr std::uint32_t FileVersion = 1;

// Byte order matters to the result, since each byte is mixed in before the multiplication. Save
// and Load must share this exact function: a change here makes Load turn earlier files away as
// damaged.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Grows a byte buffer by copying values as they lie in memory. Callers cast integers to
// fixed-width types first, so the width in the file doesn't hang on the platform's int.
class ByteWriter {
public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const std::uint8_t* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<std::uint8_t> bytes;
};

// Walks a borrowed buffer from front to back; it neither copies nor owns the bytes, which must
// outlive it and any pointer Take returns. A read that would pass the end fails and leaves the
// position where it was.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // `_at` never exceeds `_size`, so this subtraction can't wrap. The form `_at + n > _size`
        // could, given a huge n.
        if (_size - _at < sizeof(T)) return false;
        // memcpy, because a value can start at any offset in the file and a cast pointer might be
        // misaligned for its type.
        std::memcpy(&value, _data + _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }
    const std::uint8_t* Take(std::size_t n) {
        if (_size - _at < n) return nullptr;
        const std::uint8_t* p = _data + _at;
        _at += n;
        return p;
    }
    bool atEnd() const { return _at == _size; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Writes 12 floats and one 32-bit integer, 52 bytes. GetSettings must list the same fields in the
// same order; a field added to one and not the other shifts all that follows.
void PutSettings(ByteWriter& w, const NavBuildSettings& s) {
    for (float f :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,
          s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError}) {
        w.Put(f);
    }
    w.Put(static_cast<std::int32_t>(s.tileSize));
}

// After the first failed read `ok` short-circuits the rest, so the remaining floats keep their old
// values. The caller must discard the settings when this returns false.
bool GetSettings(ByteReader& r, NavBuildSettings& s) {
    std::int32_t tileSize = 0;
    bool ok = true;
    for (float* f : {&s.cellSize, &s.cellHeight, &s.agentRadius, &s.agentHeight, &s.agentMaxClimb, &s.agentMaxSlope,
                     &s.regionMinSize, &s.regionMergeSize, &s.edgeMaxLength, &s.edgeMaxError, &s.detailSampleDistance,
                     &s.detailSampleMaxError}) {
        ok = ok && r.Get(*f);
    }
    ok = ok && r.Get(tileSize);
    s.tileSize = tileSize;
    return ok;
}

// Rounds up to a multiple of four, as Detour pads each section of a tile: 5 becomes 8, and 8 stays
// 8.
constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

/// The byte size Detour's tile layout gives for the counts in `h`, or 0 when a count is absurd.
std::size_t ExpectedTileSize(const dtMeshHeader& h) {
    constexpr int Limit = 1 << 20;
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                      h.bvNodeCount, h.offMeshConCount}) {
        // The cap keeps a garbage count from producing an enormous sum. A return of 0 can't pass
        // as a match, because Load has already required a tile to be at least as large as its
        // header.
        if (count < 0 || count > Limit) return 0;
    }
    auto n = [](int count) { return static_cast<std::size_t>(count); };
    // The sections must be the same ones, with the same padding, that Detour lays out after the
    // header. An update of Detour that changes a structure or adds a section needs a change here,
    // or good files get rejected.
    return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
           Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
           Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) + Align4(sizeof(float) * 3 * n(h.detailVertCount)) +
           Align4(4 * n(h.detailTriCount)) + Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
           Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

// Returns an empty string when the settings can be used. Only the values that later code divides
// by, rounds to cells or sizes tiles with are checked here.
std::string SettingsProblem(const NavBuildSettings& s) {
    // Written as a negated comparison because NaN fails every comparison: `!(x > 0)` catches it,
    // while `x <= 0` would let it through.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) return "cell size and height must be positive";
    if (!(s.agentRadius >= 0.f) || !(s.agentHeight > 0.f) || !(s.agentMaxClimb >= 0.f)) {
        return "agent radius and climb must not be negative and the height must be positive";
    }
    if (!(s.agentMaxSlope > 0.f && s.agentMaxSlope < 90.f)) return "the slope must lie between 0 and 90 degrees";
    if (s.tileSize < 16 || s.tileSize > 1024) return "the tile size must lie between 16 and 1024 cells";
    return {};
}

}  // namespace

// Bit n of the mask stands for area n + 1, matching the polygon flags that BuildTile sets. A mask
// of 5, binary 101, therefore lets areas 1 and 3 through. Bits above the lowest 16 have no flag to
// match and are dropped.
void MakeNavFilter(NavAreaMask mask, dtQueryFilter& filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
    filter.setExcludeFlags(0);
}

// --- Impl ---

NavMesh::Impl::~Impl() { Reset(); }

// Brings the object back to the unbuilt state; calling it twice is harmless, since Detour's free
// functions accept null. The query goes first because it refers to the mesh. `settings` and
// `crowds` are left as they are.
void NavMesh::Impl::Reset() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    tiles = 0;
    polygons = 0;
    markBase.clear();
    reachable.clear();
    hasReachable = false;
}

// Expects `mesh` to hold all its tiles already, because the polygon numbering below is fixed here.
// On failure the mesh is freed as well.
Status NavMesh::Impl::FinishLoad() {
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, NavQueryNodes))) {
        Reset();
        return Status::Fail("Could not set up the navigation mesh query (out of memory?).");
    }
    const dtNavMesh& m = *mesh;
    // Gives each polygon one index in a flat array: a tile's base is the number of polygons in the
    // slots before it. Slots holding 5, 0 and 7 polygons get bases 0, 5 and 5, and the total is
    // 12.
    markBase.assign(static_cast<std::size_t>(m.getMaxTiles()), 0);
    std::uint32_t total = 0;
    tiles = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        markBase[static_cast<std::size_t>(i)] = total;
        // An unused slot still gets a base, so `markBase` can be indexed by tile number directly.
        if (!tile || !tile->header) continue;
        ++tiles;
        total += static_cast<std::uint32_t>(tile->header->polyCount);
    }
    polygons = static_cast<int>(total);
    reachable.assign(total, 0);
    hasReachable = false;
    // The flood pushes each polygon at most once, so this capacity is enough and ComputeReachable
    // doesn't have to allocate.
    floodStack.reserve(total);
    return Status::Ok();
}

// Returns 0 and leaves `nearest` untouched when there is no mesh or no polygon that passes the
// filter touches the box. The point returned can lie outside the box, since a polygon only has to
// overlap it; callers that need a strict radius check the distance themselves.
dtPolyRef NavMesh::Impl::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, const dtQueryFilter& filter,
                                 glm::vec3& nearest) const {
    if (!query) return 0;
    NearestPolygonQuery q(*query, &point.x);
    if (dtStatusFailed(query->queryPolygons(&point.x, &halfExtents.x, &filter, &q))) return 0;
    if (q.best()) nearest = {q.bestPoint()[0], q.bestPoint()[1], q.bestPoint()[2]};
    return q.best();
}

// `start` must lie on `startRef`; the target is snapped to the mesh here. `out` is cleared first
// and filled only at the end, so a false return leaves it empty. Although const, the method writes
// to the scratch vectors and the query's node pool.
bool NavMesh::Impl::FindPath(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& to,
                             const dtQueryFilter& filter, NavPath& out) const {
    out.Clear();
    glm::vec3 end;
    const dtPolyRef endRef = Nearest(to, SearchBox(EndSearchRadius), filter, end);
    if (!startRef || !endRef) return false;

    // Detour writes into fixed scratch arrays; the path's own vectors only grow to fit.
    std::vector<dtPolyRef>& polys = scratchPolys;
    if (polys.size() < NavMaxPathPolygons) polys.resize(NavMaxPathPolygons);
    int count = 0;
    const dtStatus status =
        query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &count, NavMaxPathPolygons);
    // A search that can't reach the end isn't a failure to Detour: it returns a partial route,
    // which is dealt with below.
    if (dtStatusFailed(status) || count <= 0) return false;

    // Short of the end polygon, Detour stops at the polygon whose entry point came nearest; the
    // floor nearest the target can lie elsewhere on the searched side, so look through every
    // polygon the search touched and walk the parent links back from the nearest one.
    const bool complete = polys[static_cast<std::size_t>(count - 1)] == endRef;
    // For a complete path the walk ends at the snapped target. Otherwise this is replaced by the
    // closest point that can be reached.
    glm::vec3 target = end;
    if (!complete) {
        // The nodes left over from the findPath call just made; another search on this query in
        // between would overwrite them.
        const dtNodePool& pool = *query->getNodePool();
        const dtNode* best = nullptr;
        float bestDistSq = 1e30f;
        // Node indices start at 1. Index 0 means no node, which is also how the parent walks below
        // end: the start node has parent 0 and getNodeAtIdx(0) returns null.
        for (int i = 1; i <= pool.getNodeCount(); ++i) {
            const dtNode* node = pool.getNodeAtIdx(static_cast<unsigned>(i));
            // Only nodes that the search opened or closed have a parent chain leading back to the
            // start.
            if (!node->id || !(node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED))) continue;
            float closest[3];
            if (dtStatusFailed(query->closestPointOnPoly(node->id, &end.x, closest, nullptr))) continue;
            const float d2 = dtVdistSqr(closest, &end.x);
            // The small margin makes near-equal distances, such as two polygons sharing the
            // closest edge, go to the node touched first instead of being settled by rounding
            // noise.
            if (d2 < bestDistSq - 1e-6f) {
                bestDistSq = d2;
                best = node;
                target = {closest[0], closest[1], closest[2]};
            }
        }
        // Counts the chain first, because it runs from the end to the start while `polys` must run
        // from the start to the end.
        int length = 0;
        for (const dtNode* n = best; n; n = pool.getNodeAtIdx(n->pidx)) ++length;
        if (best && length <= NavMaxPathPolygons) {
            // Fills from the back: with a length of 3 the best node goes to slot 2, its parent to
            // slot 1 and the start polygon to slot 0.
            int at = length;
            for (const dtNode* n = best; n; n = pool.getNodeAtIdx(n->pidx)) {
                polys[static_cast<std::size_t>(--at)] = n->id;
            }
            count = length;
        } else {
            // Reached when no node could be used or the chain is longer than the buffer, as on a
            // very long route. Detour's own polygon list stays, and the walk ends at the point of
            // its last polygon closest to the target.
            query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &end.x, &target.x, nullptr);
        }
    }

    std::vector<float>& corners = scratchCorners;
    const std::size_t cornerFloats = static_cast<std::size_t>(NavMaxPathPolygons) * 3;
    if (corners.size() < cornerFloats) corners.resize(cornerFloats);
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, including both ends. `target` has to
    // lie on the last polygon of the list, which is why the cases above change the two together.
    query->findStraightPath(&start.x, &target.x, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                            NavMaxPathPolygons, 0);
    if (cornerCount <= 0) return false;

    // assign and resize reuse the path's capacity, so a NavPath that is searched again and again
    // soon stops allocating.
    out._polygons.assign(polys.begin(), polys.begin() + count);
    out._corners.resize(static_cast<std::size_t>(cornerCount));
    for (std::size_t i = 0; i < out._corners.size(); ++i) {
        out._corners[i] = {corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
    }
    out._status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

// Needs a valid reference into the present mesh. With the bases 0, 5 and 5 from FinishLoad,
// polygon 3 of the third tile maps to index 8.
std::size_t NavMesh::Impl::MarkIndex(dtPolyRef ref) const {
    unsigned int salt = 0, tile = 0, poly = 0;
    mesh->decodePolyId(ref, salt, tile, poly);
    return markBase[tile] + poly;
}

// --- NavMesh ---

NavMesh::NavMesh() : _impl(std::make_unique<Impl>()) {}
// A crowd keeps using the mesh it was made with, so it has to go first. The assert checks this in
// debug builds only.
NavMesh::~NavMesh() { assert(_impl->crowds == 0 && "NavMesh destroyed under a NavCrowd: destroy the crowd first"); }

bool NavMesh::isBuilt() const { return _impl->mesh != nullptr; }
const NavBuildSettings& NavMesh::settings() const { return _impl->settings; }
int NavMesh::tileCount() const { return _impl->tiles; }
int NavMesh::polygonCount() const { return _impl->polygons; }

namespace {

/// What every tile build reads; shared by the workers, written by none.
struct BuildInput {
    // Borrowed, like the settings; both must stay alive and unchanged until the workers have been
    // joined.
    const NavGeometry* geometry = nullptr;
    const NavBuildSettings* settings = nullptr;
    std::vector<float> verts;
    std::vector<unsigned char> areas;        // per triangle, too-steep ones already solid
    std::vector<std::vector<int>> tileTris;  // per tile: the triangles touching its bordered box
    rcConfig cfg{};
    glm::vec3 bmin{0.f}, bmax{0.f};
    float tileWorld = 0.f;
    int tilesX = 0, tilesZ = 0;
    // Most polygons one tile may hold, set by the bits that the tile count leaves free in a
    // polygon reference.
    int maxPolys = 0;

    /// Where tile (tx, tz) sits in the per-tile lists: row by row.
    std::size_t TileIndex(int tx, int tz) const {
        return static_cast<std::size_t>(tz) * static_cast<std::size_t>(tilesX) + static_cast<std::size_t>(tx);
    }
};

/// The Detour data of one tile (none when nothing in it is walkable), or what went wrong.
struct TileOutput {
    // Allocated by Detour. Whoever takes the output must either hand this to the mesh or release
    // it with dtFree; nothing here frees it on destruction.
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
};

// Runs on several threads at once, so it must only read `in` and keep all else local. Three
// results are possible: data, an error, or neither when the tile has no walkable ground.
TileOutput BuildTile(const BuildInput& in, int tx, int tz) {
    TileOutput out;
    const auto& list = in.tileTris[in.TileIndex(tx, tz)];
    if (list.empty()) return out;
    const auto fail = [&](const std::string& what) {
        out.error = "Navigation tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): " + what + ".";
        return out;
    };
    const NavGeometry& geometry = *in.geometry;
    const NavBuildSettings& settings = *in.settings;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(list.size() * 3);
    areas.reserve(list.size());
    // Vertices are shared by all tiles, so only the indices and areas are gathered here. The
    // indices keep pointing into the full vertex list.
    for (int t : list) {
        const auto ti = static_cast<std::size_t>(t);
        for (std::size_t k = 0; k < 3; ++k) tris.push_back(static_cast<int>(geometry.indices[ti * 3 + k]));
        areas.push_back(in.areas[ti]);
    }

    // A copy, because each tile sets its own bounds and the original is shared between threads.
    rcConfig cfg = in.cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box is the tile grown by the border on all four sides, while its height range is that of
    // the whole map. With tiles 19.2 wide and a border of 1.5, tile 1 spans 17.7 to 39.9 from the
    // map's edge.
    cfg.bmin[0] = in.bmin.x + static_cast<float>(tx) * in.tileWorld - border;
    cfg.bmin[1] = in.bmin.y;
    cfg.bmin[2] = in.bmin.z + static_cast<float>(tz) * in.tileWorld - border;
    cfg.bmax[0] = in.bmin.x + static_cast<float>(tx + 1) * in.tileWorld + border;
    cfg.bmax[1] = in.bmax.y;
    cfg.bmax[2] = in.bmin.z + static_cast<float>(tz + 1) * in.tileWorld + border;

    // False switches off Recast's log and timers. Failures show up in the return values, and a
    // context per tile means that the threads share none.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the heightfield");
    }
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), static_cast<int>(in.verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(list.size()), *solid, cfg.walkableClimb)) {
        return fail("rasterisation failed");
    }
    // The order matters: this filter can make a span walkable again when it is a small step up
    // from walkable ground, such as a kerb. The next two then take away ledges and places without
    // headroom, including among the spans restored here.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("out of memory for the compact heightfield");
    }
    // The compact form replaces it. Freeing it now instead of at the end lowers peak memory, which
    // counts when many workers build at once.
    solid.reset();
    // Shrinks walkable ground by the agent's radius, so a path for the agent's centre keeps its
    // body clear of walls. Solids are cleared after this, so a solid removes just its own box and
    // isn't widened by the radius.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion failed");
    // Recast sees surfaces, not volumes: the floor inside a closed house is open to it. Solids
    // clear everything from their base to just under their top, so a roof survives.
    for (const NavSolid& box : geometry.solids) {
        // Skips solids that miss this tile's bordered box. Only x and z are compared, since a tile
        // covers the full height of the map.
        if (box.max.x < cfg.bmin[0] || box.min.x > cfg.bmax[0] || box.max.z < cfg.bmin[2] || box.min.z > cfg.bmax[2]) {
            continue;
        }
        // Starts one cell below the base, so that rounding heights to cells doesn't leave the
        // floor at the base open.
        const float lo[3] = {box.min.x, box.min.y - cfg.ch, box.min.z};
        const float hi[3] = {box.max.x, box.max.y - NavSolid::RoofMargin, box.max.z};
        // A solid from 0 to 3 with cells 0.2 high is cleared from -0.2 to 2.75, and its roof at 3
        // stays. One only 0.1 high with cells of 0.1 gives -0.1 to -0.15, an empty range, and is
        // left alone.
        if (hi[1] > lo[1]) rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
    }
    // Watershed regions give the cleanest polygons on open streets; the build is offline.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field failed");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("region building failed");
    }

    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contour tracing failed");
    }
    // Nothing walkable survived the filters. That is normal for a tile full of walls, so it
    // returns no data and no error.
    if (contours->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        return fail("polygon building failed");
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return fail("the detail mesh failed");
    }
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) return out;
    // More polygons than `maxPolys` wouldn't fit in the index bits of a reference. The vertex
    // limit comes from 16-bit vertex indices, where 0xffff is kept as the null mark.
    if (pmesh->npolys > in.maxPolys || pmesh->nverts >= 0xffff) {
        return fail("too many polygons (" + std::to_string(pmesh->npolys) + "); lower the tile size");
    }

    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh->npolys), 0);
    for (int i = 0; i < pmesh->npolys; ++i) {
        const unsigned char area = pmesh->areas[i];
        if (area >= 1 && area <= NavMaxArea) {
            // One bit per area: area 1 gives 1, area 3 gives 4 and area 16 gives 0x8000. A polygon
            // left with flags 0 passes no filter that MakeNavFilter makes.
            flags[static_cast<std::size_t>(i)] = static_cast<unsigned short>(1u << (area - 1));
        }
    }

    dtNavMeshCreateParams create{};
    create.verts = pmesh->verts;
    create.vertCount = pmesh->nverts;
    create.polys = pmesh->polys;
    create.polyAreas = pmesh->areas;
    create.polyFlags = flags.data();
    create.polyCount = pmesh->npolys;
    create.nvp = pmesh->nvp;
    create.detailMeshes = dmesh->meshes;
    create.detailVerts = dmesh->verts;
    create.detailVertsCount = dmesh->nverts;
    create.detailTris = dmesh->tris;
    create.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in `cfg`.
    create.walkableHeight = settings.agentHeight;
    create.walkableRadius = settings.agentRadius;
    create.walkableClimb = settings.agentMaxClimb;
    create.tileX = tx;
    // Detour's tile grid calls its second axis y; it runs along world z.
    create.tileY = tz;
    create.tileLayer = 0;
    // Taken from the polygon mesh and not from `cfg`, whose bounds include the border. Recast has
    // already cut the border off these, so neighbouring tiles meet edge to edge.
    dtVcopy(create.bmin, pmesh->bmin);
    dtVcopy(create.bmax, pmesh->bmax);
    create.cs = cfg.cs;
    create.ch = cfg.ch;
    // The tree speeds up the box queries that Nearest relies on.
    create.buildBvTree = true;
    // Copies all it needs into one new block, so the Recast meshes may be freed on return.
    if (!dtCreateNavMeshData(&create, &out.data, &out.size)) return fail("Detour rejected the tile data");
    return out;
}

}  // namespace

// Drops the old mesh before checking anything, so a failed build leaves no mesh rather than the
// previous one.
Status NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    assert(_impl->crowds == 0 && "NavMesh rebuilt under a NavCrowd: destroy the crowd first");
    Impl& im = *_impl;
    im.Reset();
    im.settings = settings;

    if (const std::string problem = SettingsProblem(settings); !problem.empty()) {
        return Status::Fail("Navigation build settings are invalid: " + problem + ".");
    }
    const std::size_t triCount = geometry.areas.size();
    if (triCount == 0 || geometry.indices.size() != triCount * 3) {
        return Status::Fail("Navigation geometry needs three indices and one area per triangle.");
    }
    const std::size_t vertCount = geometry.vertices.size();
    // Checked once here because the later steps, worker threads included, index the vertices
    // without looking.
    for (std::uint32_t index : geometry.indices) {
        if (index >= vertCount) return Status::Fail("Navigation geometry has an index past its last vertex.");
    }

    BuildInput in;
    in.geometry = &geometry;
    in.settings = &im.settings;
    // Areas, with slopes too steep to walk made solid once here instead of in every tile.
    const float walkableY = std::cos(glm::radians(settings.agentMaxSlope));
    in.areas.resize(triCount);
    glm::vec3 bmin(1e30f), bmax(-1e30f);
    for (std::size_t t = 0; t < triCount; ++t) {
        const std::uint8_t area = geometry.areas[t];
        if (area > NavMaxArea) {
            return Status::Fail("Navigation geometry triangle " + std::to_string(t) + " has area " +
                                std::to_string(area) + "; areas run from 0 to " + std::to_string(NavMaxArea) + ".");
        }
        const glm::vec3& a = geometry.vertices[geometry.indices[t * 3]];
        const glm::vec3& b = geometry.vertices[geometry.indices[t * 3 + 1]];
        const glm::vec3& c = geometry.vertices[geometry.indices[t * 3 + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A normal's y share is the cosine of its slope. With a limit of 45 degrees the threshold
        // is about 0.707: flat ground gives 1 and passes, a 60 degree ramp gives 0.5 and becomes
        // solid, and a downward face is negative. The length test comes first, so a triangle
        // without area isn't divided by zero.
        in.areas[t] = (area != 0 && len > 0.f && n.y / len > walkableY) ? area : RC_NULL_AREA;
        bmin = glm::min(bmin, glm::min(a, glm::min(b, c)));
        bmax = glm::max(bmax, glm::max(a, glm::max(b, c)));
    }
    in.verts.resize(vertCount * 3);
    for (std::size_t v = 0; v < vertCount; ++v) {
        in.verts[v * 3] = geometry.vertices[v].x;
        in.verts[v * 3 + 1] = geometry.vertices[v].y;
        in.verts[v * 3 + 2] = geometry.vertices[v].z;
    }
    in.bmin = bmin;
    in.bmax = bmax;

    rcConfig& cfg = in.cfg;
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Sizes are rounded against the agent: height and radius up, climb down. A height of 2 with
    // cells 0.3 high needs 7 cells, and a climb of 0.5 with cells 0.2 high allows 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    // Sizes are given as the side of a square in cells and Recast wants an area, so a size of 8
    // becomes 64 cells.
    cfg.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    // The border lets erosion and region growth see past the tile edge, so the seams match.
    cfg.borderSize = cfg.walkableRadius + 3;
    // The tile plus a border on both sides: 64 cells with a border of 5 make a grid of 74.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Zero turns height sampling off in Recast; a spacing below 0.9 cells is treated the same way.
    cfg.detailSampleDist = settings.detailSampleDistance < 0.9f ? 0.f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(&bmin.x, &bmax.x, cfg.cs, &gridW, &gridH);
    // Rounds up so that a partly filled tile at the far edge counts: 100 cells with tiles of 64
    // give 2 tiles. Flat or thin input still gets one.
    in.tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
    in.tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
    in.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const int tileTotal = in.tilesX * in.tilesZ;

    // Polygon references have 32 bits: tile index, polygon index and a salt of at least 10.
    const unsigned tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(tileTotal)));
    if (tileBits > 14) {
        return Status::Fail("The map needs " + std::to_string(tileTotal) + " navigation tiles; raise the tile size.");
    }
    // Tile and polygon bits share the 22 that the salt leaves. 6 tiles need 3 bits, so polygons
    // get the cap of 15, or 32768 per tile; with the full 14 tile bits only 8 remain, or 256 per
    // tile.
    const unsigned polyBits = std::min(22u - tileBits, 15u);
    in.maxPolys = 1 << polyBits;

    dtNavMeshParams params{};
    dtVcopy(params.orig, &bmin.x);
    params.tileWidth = in.tileWorld;
    params.tileHeight = in.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = in.maxPolys;
    im.mesh = dtAllocNavMesh();
    if (!im.mesh || dtStatusFailed(im.mesh->init(&params))) {
        im.Reset();
        return Status::Fail("Could not set up the navigation mesh (out of memory?).");
    }

    // Bin triangles by the tiles whose bordered box they touch.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    in.tileTris.resize(static_cast<std::size_t>(tileTotal));
    const auto tileOf = [&](float v, float origin, int count) {
        // Clamped because the border pushes coordinates past the map's edge, where the plain
        // result would be -1 or `count`.
        return std::clamp(static_cast<int>(std::floor((v - origin) / in.tileWorld)), 0, count - 1);
    };
    for (std::size_t t = 0; t < triCount; ++t) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (std::size_t k = 0; k < 3; ++k) {
            lo = glm::min(lo, geometry.vertices[geometry.indices[t * 3 + k]]);
            hi = glm::max(hi, geometry.vertices[geometry.indices[t * 3 + k]]);
        }
        // Widening the triangle by the border finds the same tiles as widening each tile. With
        // tiles 19.2 wide and a border of 1.5, a triangle from 20 to 21 becomes 18.5 to 22.5 and
        // lands in tiles 0 and 1, though it lies wholly in tile 1.
        const int x0 = tileOf(lo.x - border, bmin.x, in.tilesX), x1 = tileOf(hi.x + border, bmin.x, in.tilesX);
        const int z0 = tileOf(lo.z - border, bmin.z, in.tilesZ), z1 = tileOf(hi.z + border, bmin.z, in.tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                in.tileTris[in.TileIndex(x, z)].push_back(static_cast<int>(t));
            }
        }
    }

    // Tiles are independent, so workers take them in turn; they are added to the mesh in grid
    // order afterwards, which keeps the result the same whatever the thread count.
    std::vector<TileOutput> outputs(static_cast<std::size_t>(tileTotal));
    // Each fetch hands out a tile number once, and each tile has its own slot in `outputs`, so the
    // workers need no lock.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < tileTotal; i = next++) {
            // The inverse of TileIndex: with 4 tiles in a row, number 6 is column 2 of row 1.
            outputs[static_cast<std::size_t>(i)] = BuildTile(in, i % in.tilesX, i / in.tilesX);
        }
    };
    // hardware_concurrency may return 0 when it can't tell, hence the lower bound of 1. There is
    // no use in more threads than tiles.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(tileTotal, 16));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does its share through the direct call below.
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();

    std::string error;
    // Goes through all outputs even after an error, since the data still waiting there has to be
    // freed. The first error in grid order is the one reported.
    for (TileOutput& o : outputs) {
        if (error.empty() && !o.error.empty()) error = o.error;
        if (!o.data) continue;
        if (!error.empty()) {
            // With DT_TILE_FREE_DATA the mesh owns the data once addTile succeeds and frees it
            // itself. A tile that wasn't added, here or in the branch below, still belongs to this
            // loop.
            dtFree(o.data);
        } else if (dtStatusFailed(im.mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "Detour could not add a navigation tile.";
            dtFree(o.data);
        }
        o.data = nullptr;
    }
    if (!error.empty()) {
        im.Reset();
        return Status::Fail(error);
    }
    if (Status s = im.FinishLoad(); !s) return s;
    // Every tile may have come back empty without an error, for instance when all triangles are
    // walls.
    if (im.polygons == 0) {
        im.Reset();
        return Status::Fail("The navigation geometry has no walkable surface.");
    }
    return Status::Ok();
}

Status NavMesh::Save(const std::string& path) const {
    const Impl& im = *_impl;
    if (!im.mesh) return Status::Fail("Cannot save navigation mesh to " + path + ": it was never built.");
    const dtNavMesh& mesh = *im.mesh;
    const dtNavMeshParams& p = *mesh.getParams();

    // The file is put together in memory first, because the hash at its end covers everything
    // before it.
    ByteWriter w;
    w.PutBytes(reinterpret_cast<const std::uint8_t*>(FileMagic), sizeof(FileMagic));
    w.Put(FileVersion);
    w.Put(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    for (float f : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight}) w.Put(f);
    w.Put(static_cast<std::int32_t>(p.maxTiles));
    w.Put(static_cast<std::int32_t>(p.maxPolys));
    PutSettings(w, im.settings);
    // Load reads exactly this many tiles and then expects the hash, so the count must equal the
    // number of tiles the loop writes.
    w.Put(static_cast<std::int32_t>(im.tiles));
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || !tile->dataSize) continue;
        w.Put(static_cast<std::int32_t>(tile->dataSize));
        w.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    // The hash is computed before Put appends it, so it doesn't cover itself.
    w.Put(Fnv1a(w.bytes.data(), w.bytes.size()));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Status::Fail("Cannot open " + path + " to save the navigation mesh.");
    file.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
    // Closing flushes the stream. Checking only afterwards also catches a write that fails late,
    // for example on a full disk.
    file.close();
    if (!file) return Status::Fail("Could not write the navigation mesh to " + path + ".");
    return Status::Ok();
}

Status NavMesh::Load(const std::string& path) {
    assert(_impl->crowds == 0 && "NavMesh reloaded under a NavCrowd: destroy the crowd first");
    Impl& im = *_impl;
    im.Reset();
    // Frees whatever was set up so far, so each early return below leaves the mesh unbuilt.
    const auto fail = [&](const std::string& why) {
        im.Reset();
        return Status::Fail("Navigation mesh file " + path + " " + why);
    };

    // Opened at the end, so that tellg gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return fail("cannot be opened.");
    // One read of the whole file: start-up loads the city's mesh from here every run.
    const std::streamoff size = file.tellg();
    if (size < 0) return fail("cannot be read.");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) return fail("cannot be read.");
    constexpr std::size_t HashSize = sizeof(std::uint64_t);
    // The size test also keeps the two subtractions of HashSize below from wrapping.
    if (bytes.size() < sizeof(FileMagic) + HashSize || std::memcmp(bytes.data(), FileMagic, sizeof(FileMagic)) != 0) {
        return fail("is not a navigation mesh.");
    }
    std::uint64_t storedHash = 0;
    std::memcpy(&storedHash, bytes.data() + bytes.size() - HashSize, HashSize);
    const std::size_t body = bytes.size() - HashSize;

    ByteReader r(bytes.data() + sizeof(FileMagic), body - sizeof(FileMagic));
    std::uint32_t version = 0;
    std::int32_t detourVersion = 0;
    if (!r.Get(version) || !r.Get(detourVersion)) return fail("is truncated.");
    // Comes before the checksum, so a file in another format is reported as such and not as
    // damaged.
    if (version != FileVersion || detourVersion != DT_NAVMESH_VERSION) {
        return fail("has format version " + std::to_string(version) + "; rebuild it.");
    }
    if (Fnv1a(bytes.data(), body) != storedHash) return fail("is damaged (checksum mismatch).");

    dtNavMeshParams p{};
    std::int32_t maxTiles = 0, maxPolys = 0, tileCount = 0;
    bool ok = true;
    for (float* f : {&p.orig[0], &p.orig[1], &p.orig[2], &p.tileWidth, &p.tileHeight}) ok = ok && r.Get(*f);
    ok = ok && r.Get(maxTiles) && r.Get(maxPolys) && GetSettings(r, im.settings) && r.Get(tileCount);
    if (!ok) return fail("is truncated.");
    // The upper bounds are the ones Build keeps to: 14 bits of tiles and 15 bits of polygons.
    if (maxTiles <= 0 || maxTiles > (1 << 14) || maxPolys <= 0 || maxPolys > (1 << 15) || tileCount < 0 ||
        tileCount > maxTiles || !(p.tileWidth > 0.f) || !(p.tileHeight > 0.f)) {
        return fail("has impossible mesh parameters.");
    }
    p.maxTiles = maxTiles;
    p.maxPolys = maxPolys;

    im.mesh = dtAllocNavMesh();
    if (!im.mesh || dtStatusFailed(im.mesh->init(&p))) return fail("needs a mesh Detour cannot set up.");
    for (std::int32_t t = 0; t < tileCount; ++t) {
        std::int32_t size = 0;
        if (!r.Get(size) || size < static_cast<std::int32_t>(sizeof(dtMeshHeader))) return fail("is truncated.");
        const std::uint8_t* src = r.Take(static_cast<std::size_t>(size));
        if (!src) return fail("is truncated.");
        dtMeshHeader header;
        // Copied out, since a tile can start at an offset that isn't aligned for the header.
        std::memcpy(&header, src, sizeof(header));
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
            ExpectedTileSize(header) != static_cast<std::size_t>(size) || header.polyCount > maxPolys) {
            return fail("has a damaged tile.");
        }
        // The mesh needs a block of its own, allocated by Detour: it keeps and later frees the
        // tile data, while `bytes` is gone when this function returns.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        if (!data) return fail("is too large to load.");
        std::memcpy(data, src, static_cast<std::size_t>(size));
        if (dtStatusFailed(im.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return fail("has a tile Detour rejects.");
        }
    }
    if (!r.atEnd()) return fail("has trailing data.");
    return im.FinishLoad();
}

std::optional<NavHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, NavAreaMask areaMask) const {
    // The negated test also turns away NaN.
    if (!_impl->query || !(maxDistance >= 0.f)) return std::nullopt;
    dtQueryFilter filter;
    MakeNavFilter(areaMask, filter);
    glm::vec3 nearest;
    if (!_impl->Nearest(point, glm::vec3(maxDistance), filter, nearest)) return std::nullopt;
    const float d = glm::distance(point, nearest);
    // With a distance of 2, a floor point 2 to the side and 2 down is inside the box but about
    // 2.83 away. As this is the nearest one, nothing else can be within reach either.
    if (d > maxDistance) return std::nullopt;  // in the query box's corner, outside the sphere
    return NavHit{nearest, d};
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areaMask, NavPath& out) const {
    out.Clear();
    if (!_impl->query) return false;
    dtQueryFilter filter;
    MakeNavFilter(areaMask, filter);
    glm::vec3 start;
    // The start is snapped with the same box and filter as the target, so both ends lie in areas
    // the mask allows.
    const dtPolyRef startRef = _impl->Nearest(from, SearchBox(EndSearchRadius), filter, start);
    if (!startRef) return false;
    return _impl->FindPath(startRef, start, to, filter, out);
}

// Marks the polygons that can be walked to from the anchor. The old marks are wiped first, so when
// this returns false SampleReachable has nothing to go on.
bool NavMesh::ComputeReachable(const glm::vec3& anchor, NavAreaMask areaMask) {
    Impl& im = *_impl;
    std::fill(im.reachable.begin(), im.reachable.end(), std::uint8_t{0});
    im.hasReachable = false;
    if (!im.query) return false;
    dtQueryFilter filter;
    MakeNavFilter(areaMask, filter);
    glm::vec3 start;
    const dtPolyRef startRef = im.Nearest(anchor, SearchBox(EndSearchRadius), filter, start);
    if (!startRef) return false;

    // Depth-first over polygon links; each polygon is pushed at most once.
    const dtNavMesh& mesh = *im.mesh;
    auto& stack = im.floodStack;
    stack.clear();
    // Marking on push and not on pop is what keeps a polygon with several neighbours from being
    // pushed twice. The start needs no filter test, as Nearest has applied it.
    im.reachable[im.MarkIndex(startRef)] = 1;
    stack.push_back(startRef);
    while (!stack.empty()) {
        const dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The unsafe variant skips validation; that is fine for references that come from Nearest
        // or from the mesh's own links.
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int link = poly->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
            const dtPolyRef next = tile->links[link].ref;
            // A link slot can hold the null reference, which MarkIndex can't decode into a
            // polygon.
            if (!next) continue;
            std::uint8_t& mark = im.reachable[im.MarkIndex(next)];
            if (mark) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
            // dtQueryFilter::passFilter is not exported by the library; this is its test.
            if ((nextPoly->flags & filter.getIncludeFlags()) == 0 ||
                (nextPoly->flags & filter.getExcludeFlags()) != 0) {
                continue;
            }
            mark = 1;
            stack.push_back(next);
        }
    }
    im.hasReachable = true;
    return true;
}

// Only the nearest polygon is tried: when it is unmarked the result is empty, even if a marked one
// lies a little further off within the distance. The search covers all areas, since the marks
// already carry the mask given to ComputeReachable.
std::optional<NavHit> NavMesh::SampleReachable(const glm::vec3& point, float maxDistance) const {
    const Impl& im = *_impl;
    assert(im.hasReachable && "SampleReachable needs an anchor: call ComputeReachable after building the mesh");
    // Repeats the assert's condition for builds where asserts are compiled out.
    if (!im.hasReachable || !(maxDistance >= 0.f)) return std::nullopt;
    dtQueryFilter filter;
    MakeNavFilter(NavAllAreas, filter);
    glm::vec3 nearest;
    const dtPolyRef ref = im.Nearest(point, glm::vec3(maxDistance), filter, nearest);
    if (!ref || !im.reachable[im.MarkIndex(ref)]) return std::nullopt;
    const float d = glm::distance(point, nearest);
    // The same box-corner check as in SamplePosition.
    if (d > maxDistance) return std::nullopt;
    return NavHit{nearest, d};
}

}  // namespace horde
