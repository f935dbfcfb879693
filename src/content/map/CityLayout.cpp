#include "content/map/CityLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace horde {

const glm::vec4 CityLayout::Palette[PaletteSize] = {
    {0.72f, 0.69f, 0.63f, 1.f},  // sandstone
    {0.55f, 0.58f, 0.62f, 1.f},  // blue-grey concrete
    {0.66f, 0.45f, 0.38f, 1.f},  // brick
    {0.82f, 0.80f, 0.74f, 1.f},  // plaster
    {0.45f, 0.50f, 0.47f, 1.f},  // weathered green
    {0.60f, 0.56f, 0.66f, 1.f},  // lilac render
};
const glm::vec4 CityLayout::TrunkColor{0.36f, 0.26f, 0.18f, 1.f};
const glm::vec4 CityLayout::CrownColor{0.26f, 0.46f, 0.22f, 1.f};
const glm::vec4 CityLayout::GroundColor{0.25f, 0.25f, 0.27f, 1.f};  // asphalt; blocks are paved over it

namespace {

// Street centre lines and widths. Uneven spacing gives blocks of different sizes; the outer
// pair is a ring road with a verge beyond it up to the map's edge.
struct StreetLine {
    float center;
    float width;
};
constexpr std::array<StreetLine, 8> XLines = {{
    {-288.f, 12.f},
    {-206.f, 12.f},
    {-126.f, 14.f},
    {-44.f, 12.f},
    {36.f, 12.f},
    {118.f, 14.f},
    {204.f, 10.f},
    {288.f, 12.f},
}};
constexpr std::array<StreetLine, 8> ZLines = {{
    {-288.f, 12.f},
    {-212.f, 10.f},
    {-130.f, 12.f},
    {-46.f, 14.f},
    {34.f, 12.f},
    {116.f, 12.f},
    {202.f, 14.f},
    {288.f, 12.f},
}};
constexpr int BlocksPerSide = static_cast<int>(XLines.size()) - 1;

// Blocks (column i between x lines i and i + 1, row j between z lines j and j + 1) that stay
// open: the central square, two more squares and the park, which swallows the crossing of the
// streets inside it (kept free of trees, so they read as paths).
struct BlockIndex {
    int i, j;
};
constexpr std::array<BlockIndex, 3> SquareBlocks = {{{3, 3}, {5, 5}, {5, 1}}};
constexpr BlockIndex ParkMin{1, 1};
constexpr BlockIndex ParkMax{2, 2};

// Boss spawn points on street crossings (x line, z line). Neighbouring lines are at least 76
// apart, so any two distinct crossings clear the 40-unit spacing bosses need. All lie within 250
// of the centre, inside the first safe circle (275 across the middle), so no boss starts a match
// in the drain.
constexpr std::array<BlockIndex, 12> SpawnCrossings = {{
    {1, 2},
    {1, 4},
    {2, 1},
    {2, 6},
    {3, 2},
    {3, 5},
    {4, 3},
    {4, 6},
    {5, 1},
    {5, 6},
    {6, 2},
    {6, 4},
}};

constexpr float Setback = 2.5f;   // pavement between the street and the building line
constexpr float EdgeInset = 5.f;  // escape targets stand this far inside the map's edge
constexpr float TreeSpacing = 12.f;
constexpr float TreePathMargin = 3.f;  // trees keep this far off the park's paths
constexpr std::uint64_t Seed = 0x5eedc17fULL;

/// SplitMix64. The standard library's distributions differ between implementations, and the
/// navigation cache depends on this city coming out the same everywhere.
class LayoutRandom {
public:
    explicit LayoutRandom(std::uint64_t seed) : _state(seed) {}
    float Next01() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);  // [0, 1)
    }
    float Range(float a, float b) { return a + (b - a) * Next01(); }
    int Index(int count) { return std::min(count - 1, static_cast<int>(Next01() * static_cast<float>(count))); }

private:
    std::uint64_t _state;
};

bool IsSquare(int i, int j) {
    return std::any_of(SquareBlocks.begin(), SquareBlocks.end(),
                       [&](const BlockIndex& b) { return b.i == i && b.j == j; });
}
bool IsPark(int i, int j) { return i >= ParkMin.i && i <= ParkMax.i && j >= ParkMin.j && j <= ParkMax.j; }

CityRect BlockRect(int i, int j) {
    const auto xi = static_cast<std::size_t>(i), zj = static_cast<std::size_t>(j);
    return {{XLines[xi].center + XLines[xi].width * 0.5f, ZLines[zj].center + ZLines[zj].width * 0.5f},
            {XLines[xi + 1].center - XLines[xi + 1].width * 0.5f, ZLines[zj + 1].center - ZLines[zj + 1].width * 0.5f}};
}

/// Splits [lo, hi] into `count` spans of uneven width with `gap` between neighbours.
template <std::size_t N>
void SplitSpan(float lo, float hi, int count, float gap, LayoutRandom& rng, std::array<glm::vec2, N>& spans) {
    std::array<float, N> weights{};
    float total = 0.f;
    for (int k = 0; k < count; ++k) total += weights[static_cast<std::size_t>(k)] = rng.Range(0.7f, 1.3f);
    const float usable = hi - lo - gap * static_cast<float>(count - 1);
    float at = lo;
    for (int k = 0; k < count; ++k) {
        const float w = usable * weights[static_cast<std::size_t>(k)] / total;
        spans[static_cast<std::size_t>(k)] = {at, at + w};
        at += w + gap;
    }
}

/// Lots of a block, each with at most one building. Every block is at least two lots wide, so
/// an alley always cuts through it and the streets do not form a maze of dead ends.
void FillBlock(const CityRect& block, LayoutRandom& rng, std::vector<CityBuilding>& out) {
    const CityRect inner{block.min + Setback, block.max - Setback};
    const glm::vec2 size = inner.size();
    const int nx = size.x >= 66.f && rng.Next01() < 0.5f ? 3 : 2;
    const int nz = size.y >= 50.f && rng.Next01() < 0.7f ? 2 : 1;
    std::array<glm::vec2, 3> cols{}, rows{};
    SplitSpan(inner.min.x, inner.max.x, nx, rng.Range(5.f, 7.f), rng, cols);
    SplitSpan(inner.min.y, inner.max.y, nz, rng.Range(5.f, 7.f), rng, rows);
    for (int r = 0; r < nz; ++r) {
        for (int c = 0; c < nx; ++c) {
            if (rng.Next01() < 0.1f) continue;  // an empty lot
            const glm::vec2 xs = cols[static_cast<std::size_t>(c)], zs = rows[static_cast<std::size_t>(r)];
            CityBuilding b;
            b.footprint = {{xs.x + rng.Range(0.f, 1.5f), zs.x + rng.Range(0.f, 1.5f)},
                           {xs.y - rng.Range(0.f, 1.5f), zs.y - rng.Range(0.f, 1.5f)}};
            // Taller towards the middle of town: up to about 42 units there, 8 to 22 at the edge.
            const float central = 1.f - std::min(1.f, glm::length(b.footprint.center()) / 380.f);
            b.height = std::round((rng.Range(8.f, 18.f) + central * rng.Range(4.f, 24.f)) * 2.f) * 0.5f;
            b.colorIndex = rng.Index(CityLayout::PaletteSize);
            out.push_back(b);
        }
    }
}

bool OnParkPath(const glm::vec2& p) {
    for (int i = ParkMin.i + 1; i <= ParkMax.i; ++i) {
        const StreetLine& s = XLines[static_cast<std::size_t>(i)];
        if (std::abs(p.x - s.center) < s.width * 0.5f + TreePathMargin) return true;
    }
    for (int j = ParkMin.j + 1; j <= ParkMax.j; ++j) {
        const StreetLine& s = ZLines[static_cast<std::size_t>(j)];
        if (std::abs(p.y - s.center) < s.width * 0.5f + TreePathMargin) return true;
    }
    return false;
}

void PlantPark(const CityRect& park, LayoutRandom& rng, std::vector<CityProp>& out) {
    for (float z = park.min.y + TreeSpacing * 0.5f; z < park.max.y; z += TreeSpacing) {
        for (float x = park.min.x + TreeSpacing * 0.5f; x < park.max.x; x += TreeSpacing) {
            if (rng.Next01() < 0.35f) continue;  // glades
            // Jitter of a quarter of the spacing either way keeps trunks at least 6 units apart.
            const glm::vec2 p{x + rng.Range(-3.f, 3.f), z + rng.Range(-3.f, 3.f)};
            if (OnParkPath(p)) continue;
            const float girth = rng.Range(0.8f, 1.2f);
            out.push_back({CityPropKind::Tree, p, {girth, rng.Range(4.f, 6.f), girth}});
        }
    }
}

}  // namespace

CityLayout CityLayout::Generate() {
    CityLayout city;
    city.ground = {{-HalfExtent, -HalfExtent}, {HalfExtent, HalfExtent}};
    for (const StreetLine& s : XLines) {
        city.streets.push_back(
            {{{s.center - s.width * 0.5f, -HalfExtent}, {s.center + s.width * 0.5f, HalfExtent}}, false});
    }
    for (const StreetLine& s : ZLines) {
        city.streets.push_back(
            {{{-HalfExtent, s.center - s.width * 0.5f}, {HalfExtent, s.center + s.width * 0.5f}}, true});
    }

    city.park = {BlockRect(ParkMin.i, ParkMin.j).min, BlockRect(ParkMax.i, ParkMax.j).max};
    LayoutRandom rng(Seed);
    for (int j = 0; j < BlocksPerSide; ++j) {
        for (int i = 0; i < BlocksPerSide; ++i) {
            const CityRect block = BlockRect(i, j);
            if (IsSquare(i, j)) {
                city.squares.push_back(block);
                const glm::vec2 c = block.center();
                city.props.push_back({CityPropKind::Fountain, c, {7.f, 0.9f, 7.f}});
            } else if (!IsPark(i, j)) {
                FillBlock(block, rng, city.buildings);
            }
        }
    }
    PlantPark(city.park, rng, city.props);

    for (const BlockIndex& k : SpawnCrossings) {
        city.spawnPoints.emplace_back(XLines[static_cast<std::size_t>(k.i)].center, 0.f,
                                      ZLines[static_cast<std::size_t>(k.j)].center);
    }
    const float e = HalfExtent - EdgeInset;
    // The four corners, then four points where streets run into the edge.
    city.escapeTargets = {
        {-e, 0.f, e},
        {e, 0.f, e},
        {e, 0.f, -e},
        {-e, 0.f, -e},
        {-e, 0.f, ZLines[4].center},
        {e, 0.f, ZLines[3].center},
        {XLines[3].center, 0.f, e},
        {XLines[4].center, 0.f, -e},
    };
    city.mapTopLeft = {-HalfExtent, 0.f, HalfExtent};
    city.mapBottomRight = {HalfExtent, 0.f, -HalfExtent};
    city.deadZoneMinXMaxZ = {-80.f, 0.f, 80.f};
    city.deadZoneMaxXMinZ = {80.f, 0.f, -80.f};
    // On the street along the central square's west side, halfway up it.
    city.navmeshAnchor = {XLines[3].center, 0.f, BlockRect(3, 3).center().y};
    return city;
}

const CityBuilding* CityLayout::BuildingAt(const glm::vec2& p) const {
    for (const CityBuilding& b : buildings) {
        if (b.footprint.Contains(p)) return &b;
    }
    return nullptr;
}

}  // namespace horde
