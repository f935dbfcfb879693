#include "content/map/CityMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/map/CityLayout.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/BuildingController.h"

namespace horde {

namespace {

constexpr float GroundThickness = 0.2f;
constexpr float CrownHeight = 3.f;
constexpr float CrownWidthPerGirth = 3.5f;

std::shared_ptr<Material> ColoredMaterial(const glm::vec4& color) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", color);
    return m;
}

/// A child drawing the unit box mesh (centred, edge 1) stretched to `size` around `center`.
SceneObject& AddBoxPart(Engine& engine, Transform& parent, const char* name, const glm::vec3& center,
                        const glm::vec3& size, const std::shared_ptr<Material>& material) {
    SceneObject& part = engine.CreateObject(name, &parent);
    part.SetLayer(parent.sceneObject().layer());
    part.transform().SetLocalPosition(center);
    part.transform().SetLocalScale(size);
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = "Box";
    renderer.sharedMaterials.push_back(material);
    return part;
}

SceneObject* AddMarker(Engine& engine, Transform& parent, const std::string& name, const glm::vec3& position) {
    SceneObject& marker = engine.CreateObject(name, &parent);
    marker.transform().SetLocalPosition(position);
    return &marker;
}

// The street dressing. Heights stack a few centimetres apart so that nothing fights for depth,
// and stay low enough that feet on the navigation mesh at y = 0 do not sink out of sight.
constexpr float PavementTop = 0.06f;
constexpr float PaintTop = 0.015f;
constexpr float LaneLineWidth = 0.25f;
constexpr float CrossingDepth = 3.f;    // along the traffic
constexpr float LampSpacing = 36.f;     // along each street, on one side
constexpr float LampHeight = 4.2f;
constexpr float PropDrawDistance = 90.f;  // small street furniture is left out beyond this
constexpr float RooftopMinHeight = 14.f;  // lower buildings have a plain roof

const glm::vec4 PavementColor{0.47f, 0.47f, 0.46f, 1.f};
const glm::vec4 PlazaColor{0.66f, 0.62f, 0.55f, 1.f};
const glm::vec4 LawnColor{0.33f, 0.52f, 0.27f, 1.f};
const glm::vec4 PaintColor{0.92f, 0.92f, 0.88f, 1.f};
const glm::vec4 LampColor{0.42f, 0.44f, 0.47f, 1.f};
const glm::vec4 RooftopColor{0.42f, 0.42f, 0.44f, 1.f};

std::shared_ptr<Material> RoadPaint(const char* shader) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", PaintColor);
    m->SetColor("_GapColor", CityLayout::GroundColor);
    return m;
}

/// A cone of few sides, pointed up: a tree's crown reads as a conifer at any distance.
constexpr const char* CrownMesh = "TreeCrown";
constexpr int CrownSegments = 7;

/// The spaces between streets, which take pavement round the built blocks, paving on the
/// squares and lawn in the park; the streets keep the ground's asphalt.
std::vector<CityRect> BlocksBetween(const CityLayout& city) {
    std::vector<CityRect> xs, zs;
    for (const CityStreet& s : city.streets) (s.alongX ? zs : xs).push_back(s.area);
    auto byMin = [](bool x) { return [x](const CityRect& a, const CityRect& b) { return x ? a.min.x < b.min.x : a.min.y < b.min.y; }; };
    std::sort(xs.begin(), xs.end(), byMin(true));
    std::sort(zs.begin(), zs.end(), byMin(false));
    std::vector<CityRect> blocks;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
            blocks.push_back({{xs[i].max.x, zs[j].max.y}, {xs[i + 1].min.x, zs[j + 1].min.y}});
    return blocks;
}

bool Overlaps(const CityRect& a, const CityRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

SceneObject& AddFlat(Engine& engine, Transform& parent, const char* name, const CityRect& r, float top,
                     const std::shared_ptr<Material>& material) {
    const glm::vec2 c = r.center(), size = r.size();
    return AddBoxPart(engine, parent, name, {c.x, top * 0.5f, c.y}, {size.x, top, size.y}, material);
}

// Street furniture. It is only drawn: no colliders, and the navigation mesh is built from the
// layout alone, so units walk through a parked car as through its shadow and the mesh cache
// stays valid. Everything here is placed from the layout by a fixed hash, the same every run.
// Each kind shares one material per colour and uses the built-in meshes, so the renderer
// batches it into a few instanced draws; none casts a shadow.
constexpr float CarLength = 4.2f;
constexpr float CarWidth = 1.8f;
constexpr float CarPitch = 5.6f;                           // between the centres of cars parked nose to tail
constexpr float KerbGap = 0.35f;                           // between a parked car's side and the kerb
constexpr float CrossingClearance = CrossingDepth + 1.5f;  // props stay this far from a crossing
constexpr float MarkerClearance = 10.f;                    // and from spawn points, escape targets and the anchor
constexpr float BuildingClearance = 0.4f;                  // a bin pushed against a wall reads as inside it
constexpr float BenchLength = 1.8f;
constexpr float BenchDepth = 0.55f;
constexpr float BenchSpacing = 12.f;  // along a park path, sides taking turns
constexpr float BinDiameter = 0.55f;
constexpr float BollardSpacing = 1.8f;

const glm::vec4 CarColors[] = {
    {0.62f, 0.12f, 0.1f, 1.f},   // red
    {0.85f, 0.85f, 0.82f, 1.f},  // white
    {0.16f, 0.3f, 0.56f, 1.f},   // blue
    {0.86f, 0.68f, 0.14f, 1.f},  // taxi yellow
};
const glm::vec4 CarGlassColor{0.14f, 0.16f, 0.2f, 1.f};  // windows and tyres alike
const glm::vec4 BenchColor{0.46f, 0.33f, 0.2f, 1.f};
const glm::vec4 BinColor{0.19f, 0.31f, 0.23f, 1.f};

/// A fixed scramble of two small numbers (a street and a place along it).
std::uint32_t PropHash(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

CityRect Grow(const CityRect& r, float by) { return {r.min - by, r.max + by}; }

CityRect Footprint(const glm::vec2& center, const glm::vec2& size) {
    return {center - size * 0.5f, center + size * 0.5f};
}

float DistanceTo(const CityRect& r, const glm::vec2& p) {
    const glm::vec2 nearest = glm::clamp(p, r.min, r.max);
    return glm::length(p - nearest);
}

class StreetPropPlacer {
public:
    StreetPropPlacer(Engine& engine, Transform& parent, const CityLayout& city, std::shared_ptr<Material> metal)
        : _engine(engine), _parent(parent), _city(city), _metal(std::move(metal)) {
        for (const glm::vec4& c : CarColors) _carBodies.push_back(ColoredMaterial(c));
        _carGlass = ColoredMaterial(CarGlassColor);
        _bench = ColoredMaterial(BenchColor);
        _bin = ColoredMaterial(BinColor);
        for (const CityStreet& s : city.streets) (s.alongX ? _alongX : _alongZ).push_back(&s);
        const auto byCenter = [](bool x) {
            return [x](const CityStreet* a, const CityStreet* b) {
                return x ? a->area.center().x < b->area.center().x : a->area.center().y < b->area.center().y;
            };
        };
        std::sort(_alongZ.begin(), _alongZ.end(), byCenter(true));
        std::sort(_alongX.begin(), _alongX.end(), byCenter(false));
        // Every crossing with its zebra bars on all four approaches and a margin.
        for (const CityStreet* sx : _alongZ)
            for (const CityStreet* sz : _alongX)
                _crossings.push_back(
                    Grow({{sx->area.min.x, sz->area.min.y}, {sx->area.max.x, sz->area.max.y}}, CrossingClearance));
        _markers = city.spawnPoints;
        _markers.insert(_markers.end(), city.escapeTargets.begin(), city.escapeTargets.end());
        _markers.push_back(city.navmeshAnchor);
    }

    void PlaceAll() {
        for (std::size_t k = 0; k < _alongX.size(); ++k)
            AlongStreet(*_alongX[k], _alongZ, static_cast<std::uint32_t>(k));
        for (std::size_t k = 0; k < _alongZ.size(); ++k)
            AlongStreet(*_alongZ[k], _alongX, static_cast<std::uint32_t>(100 + k));
        for (const CityRect& square : _city.squares) Square(square);
    }

private:
    /// Free of crossings, markers, buildings, trees and fountains, and inside the map.
    bool Clear(const CityRect& r) const {
        const float edge = CityLayout::HalfExtent - 1.f;
        if (r.min.x < -edge || r.min.y < -edge || r.max.x > edge || r.max.y > edge) return false;
        for (const CityRect& c : _crossings)
            if (Overlaps(c, r)) return false;
        for (const glm::vec3& m : _markers)
            if (DistanceTo(r, {m.x, m.z}) < MarkerClearance) return false;
        for (const CityBuilding& b : _city.buildings)
            if (Overlaps(Grow(b.footprint, BuildingClearance), r)) return false;
        for (const CityProp& p : _city.props)
            if (Overlaps(Grow(Footprint(p.position, {p.size.x, p.size.z}), 0.5f), r)) return false;
        return true;
    }

    /// The stretches of a street between the streets crossing it: parked cars along the kerbs
    /// in town, benches beside the paths in the park, now and then a bin on the pavement.
    void AlongStreet(const CityStreet& street, const std::vector<const CityStreet*>& crossing, std::uint32_t id) {
        const bool x = street.alongX;
        const CityRect& a = street.area;
        const float across = x ? a.center().y : a.center().x;
        const float half = 0.5f * (x ? a.size().y : a.size().x);
        auto at = [x](float along, float side) { return x ? glm::vec2(along, side) : glm::vec2(side, along); };
        for (std::size_t k = 0; k + 1 < crossing.size(); ++k) {
            const float from = x ? crossing[k]->area.max.x : crossing[k]->area.max.y;
            const float to = x ? crossing[k + 1]->area.min.x : crossing[k + 1]->area.min.y;
            const std::uint32_t h = PropHash(id, static_cast<std::uint32_t>(k));
            if (_city.park.Contains(at(0.5f * (from + to), across))) {
                ParkPath(from, to, across, half, x, h);
                continue;
            }
            // A third of the kerbs get one or two cars, either side of the street.
            if (h % 3 == 0) {
                const int count = 1 + static_cast<int>((h >> 4) & 1u);
                const float side = (h >> 5) & 1u ? 1.f : -1.f;
                const float lo = from + CrossingClearance + 0.5f * CarLength;
                const float room =
                    to - CrossingClearance - 0.5f * CarLength - lo - CarPitch * static_cast<float>(count - 1);
                if (room > 0.f) {
                    const float first = lo + room * static_cast<float>((h >> 8) % 64u) / 63.f;
                    for (int c = 0; c < count; ++c)
                        Car(at(first + CarPitch * static_cast<float>(c),
                               across + side * (half - KerbGap - 0.5f * CarWidth)),
                            x, (h >> 16) & 1u, (h >> 20) + static_cast<std::uint32_t>(c));
                }
            }
            // A bin halfway along some blocks, on the pavement a metre from the kerb.
            if ((h >> 24) % 4u == 0) {
                const float side = (h >> 28) & 1u ? 1.f : -1.f;
                Bin(at(0.5f * (from + to), across + side * (half + 1.f)));
            }
        }
    }

    void ParkPath(float from, float to, float across, float half, bool x, std::uint32_t h) {
        int n = 0;
        for (float t = from + BenchSpacing; t < to - BenchSpacing * 0.5f; t += BenchSpacing, ++n) {
            const float side = (n + static_cast<int>(h & 1u)) % 2 == 0 ? 1.f : -1.f;
            const float off = across + side * (half + 0.8f + 0.5f * BenchDepth);
            const glm::vec2 p = x ? glm::vec2(t, off) : glm::vec2(off, t);
            const glm::vec2 facing = x ? glm::vec2(0.f, -side) : glm::vec2(-side, 0.f);
            if (Bench(p, facing) && n % 2 == 1) Bin(p + (x ? glm::vec2(1.5f, 0.f) : glm::vec2(0.f, 1.5f)));
        }
    }

    /// Benches round the fountain, facing it, and rows of bollards where the square meets its
    /// streets.
    void Square(const CityRect& square) {
        const glm::vec2 c = square.center();
        for (const glm::vec2 dir :
             {glm::vec2(1.f, 0.f), glm::vec2(-1.f, 0.f), glm::vec2(0.f, 1.f), glm::vec2(0.f, -1.f)}) {
            const glm::vec2 seat = c + dir * 8.f;
            if (Bench(seat, -dir) && dir.y != 0.f) Bin(seat + glm::vec2(1.6f, 0.f));
            const glm::vec2 half = 0.5f * square.size();
            const glm::vec2 edge = c + dir * (glm::dot(glm::abs(dir), half) - 1.f);
            const glm::vec2 along{std::abs(dir.y), std::abs(dir.x)};
            for (int k = -1; k <= 1; ++k) Bollard(edge + along * (BollardSpacing * static_cast<float>(k)));
        }
    }

    /// Yaw in degrees that turns the forward axis (+z) to (x, z) `dir`.
    static float Yaw(const glm::vec2& dir) { return glm::degrees(std::atan2(dir.x, dir.y)); }

    MeshRenderer& Part(Transform& parent, const char* name, const char* mesh, const glm::vec3& center,
                       const glm::vec3& size, const std::shared_ptr<Material>& material) {
        auto& r = *AddBoxPart(_engine, parent, name, center, size, material).GetComponent<MeshRenderer>();
        r.mesh = mesh;
        r.castShadows = false;
        r.maxDrawDistance = PropDrawDistance;
        return r;
    }

    Transform& Root(const std::string& name, const glm::vec2& p, float yaw) {
        SceneObject& obj = _engine.CreateObject(name, &_parent);
        obj.transform().SetLocalPosition({p.x, 0.f, p.y});
        obj.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
        return obj.transform();
    }

    /// A low car on the road: body, cabin and two axles of tyres, its length along the street.
    void Car(const glm::vec2& p, bool alongX, bool flip, std::uint32_t color) {
        const glm::vec2 size = alongX ? glm::vec2(CarLength, CarWidth) : glm::vec2(CarWidth, CarLength);
        if (!Clear(Footprint(p, size))) return;
        const float yaw = (alongX ? 90.f : 0.f) + (flip ? 180.f : 0.f);
        Transform& car = Root("ParkedCar (" + std::to_string(_cars++) + ")", p, yaw);
        const auto& body = _carBodies[color % _carBodies.size()];
        Part(car, "Body", "Box", {0.f, 0.65f, 0.f}, {CarWidth, 0.7f, CarLength}, body);
        Part(car, "Cabin", "Box", {0.f, 1.24f, -0.25f}, {CarWidth - 0.2f, 0.5f, 2.2f}, _carGlass);
        for (float end : {-1.f, 1.f})
            Part(car, "Wheels", "Box", {0.f, 0.32f, end * 1.35f}, {CarWidth + 0.1f, 0.64f, 0.66f}, _carGlass);
    }

    /// A bench whose seat looks towards (x, z) `facing`; false when there is no room for it.
    bool Bench(const glm::vec2& p, const glm::vec2& facing) {
        const glm::vec2 size =
            facing.x != 0.f ? glm::vec2(BenchDepth, BenchLength) : glm::vec2(BenchLength, BenchDepth);
        if (!Clear(Footprint(p, size))) return false;
        Transform& bench = Root("Bench (" + std::to_string(_benches++) + ")", p, Yaw(facing));
        Part(bench, "Seat", "Box", {0.f, 0.22f, 0.05f}, {BenchLength, 0.45f, BenchDepth - 0.1f}, _bench);
        Part(bench, "Back", "Box", {0.f, 0.66f, -0.5f * BenchDepth + 0.05f}, {BenchLength, 0.46f, 0.1f}, _bench);
        return true;
    }

    void Bin(const glm::vec2& p) {
        if (!Clear(Footprint(p, glm::vec2(BinDiameter)))) return;
        Part(_parent, "Bin", "Cylinder", {p.x, 0.45f, p.y}, {BinDiameter, 0.9f, BinDiameter}, _bin);
    }

    void Bollard(const glm::vec2& p) {
        if (!Clear(Footprint(p, glm::vec2(0.22f)))) return;
        Part(_parent, "Bollard", "Box", {p.x, 0.45f, p.y}, {0.22f, 0.9f, 0.22f}, _metal);
    }

    Engine& _engine;
    Transform& _parent;
    const CityLayout& _city;
    std::shared_ptr<Material> _metal;
    std::vector<std::shared_ptr<Material>> _carBodies;
    std::shared_ptr<Material> _carGlass, _bench, _bin;
    std::vector<const CityStreet*> _alongX, _alongZ;
    std::vector<CityRect> _crossings;
    std::vector<glm::vec3> _markers;
    int _cars = 0, _benches = 0;
};

void DressStreets(Engine& engine, Transform& root, const CityLayout& city) {
    SceneObject& dressing = engine.CreateObject("StreetDressing", &root);
    Transform& d = dressing.transform();
    const auto pavement = ColoredMaterial(PavementColor);
    const auto plaza = ColoredMaterial(PlazaColor);
    const auto lawn = ColoredMaterial(LawnColor);
    for (const CityRect& block : BlocksBetween(city)) {
        const bool square = std::any_of(city.squares.begin(), city.squares.end(),
                                        [&](const CityRect& q) { return Overlaps(q, block); });
        const bool park = Overlaps(city.park, block);
        AddFlat(engine, d, park ? "Lawn" : square ? "Plaza" : "Pavement", block, PavementTop,
                park ? lawn : square ? plaza : pavement);
    }

    // Dashed centre lines along every street and crossing bars on each approach to the inner
    // crossings; the park's streets are its paths and stay unpainted.
    const auto dashes = RoadPaint("RoadDashes");
    const auto bars = RoadPaint("RoadBars");
    const auto lamp = ColoredMaterial(LampColor);
    std::vector<const CityStreet*> alongX, alongZ;
    for (const CityStreet& s : city.streets) (s.alongX ? alongX : alongZ).push_back(&s);
    for (const CityStreet& s : city.streets) {
        const glm::vec2 c = s.area.center(), size = s.area.size();
        const glm::vec3 lineSize = s.alongX ? glm::vec3(size.x, PaintTop, LaneLineWidth) : glm::vec3(LaneLineWidth, PaintTop, size.y);
        AddBoxPart(engine, d, "LaneLine", {c.x, PaintTop * 0.5f, c.y}, lineSize, dashes);

        // Street lamps on the pavement of one side, a metre from the kerb.
        const float width = s.alongX ? size.y : size.x;
        const float from = s.alongX ? s.area.min.x : s.area.min.y;
        const float to = s.alongX ? s.area.max.x : s.area.max.y;
        for (float t = from + LampSpacing * 0.5f; t < to; t += LampSpacing) {
            const glm::vec2 at = s.alongX ? glm::vec2(t, c.y + width * 0.5f + 1.f) : glm::vec2(c.x + width * 0.5f + 1.f, t);
            if (city.BuildingAt(at) || city.park.Contains(at) || std::abs(at.x) > CityLayout::HalfExtent - 1.f ||
                std::abs(at.y) > CityLayout::HalfExtent - 1.f)
                continue;
            SceneObject& post = engine.CreateObject("StreetLamp", &d);
            post.transform().SetLocalPosition({at.x, 0.f, at.y});
            SceneObject& pole = AddBoxPart(engine, post.transform(), "Pole", {0.f, LampHeight * 0.5f, 0.f}, {0.12f, LampHeight, 0.12f}, lamp);
            pole.GetComponent<MeshRenderer>()->maxDrawDistance = PropDrawDistance;
            // A post between the chase camera and the boss fades as a building does: the pass
            // finds it by the collider on its pole. A thin one, so little else ever meets it.
            pole.AddComponent<BoxCollider>();
            post.AddComponent<BuildingController>();
            // The lamp's head hangs out over the street.
            const glm::vec3 arm = s.alongX ? glm::vec3(0.f, LampHeight, -0.7f) : glm::vec3(-0.7f, LampHeight, 0.f);
            AddBoxPart(engine, post.transform(), "Head", arm, s.alongX ? glm::vec3(0.3f, 0.14f, 1.4f) : glm::vec3(1.4f, 0.14f, 0.3f), lamp)
                .GetComponent<MeshRenderer>()
                ->maxDrawDistance = PropDrawDistance;
        }
    }
    for (std::size_t i = 1; i + 1 < alongZ.size(); ++i) {
        for (std::size_t j = 1; j + 1 < alongX.size(); ++j) {
            const CityRect& sx = alongZ[i]->area;  // runs south-north, crosses at x
            const CityRect& sz = alongX[j]->area;  // runs west-east, crosses at z
            const glm::vec2 crossing{sx.center().x, sz.center().y};
            if (city.park.Contains(crossing)) continue;
            const float wx = sx.size().x, wz = sz.size().y;
            for (float side : {-1.f, 1.f}) {
                // Across the south-north street, north and south of the crossing.
                AddBoxPart(engine, d, "Crossing", {crossing.x, PaintTop, crossing.y + side * (wz * 0.5f + CrossingDepth * 0.5f + 0.5f)},
                           {wx - 1.f, PaintTop, CrossingDepth}, bars);
                // Across the west-east street, east and west of it.
                AddBoxPart(engine, d, "Crossing", {crossing.x + side * (wx * 0.5f + CrossingDepth * 0.5f + 0.5f), PaintTop, crossing.y},
                           {CrossingDepth, PaintTop, wz - 1.f}, bars);
            }
        }
    }

    SceneObject& props = engine.CreateObject("StreetProps", &d);
    StreetPropPlacer(engine, props.transform(), city, lamp).PlaceAll();
}

// The map's edge: a concrete wall with a striped coping all round the city, on ground that runs
// on past it into the fog, behind a row of warehouses, so that looking out from the edge shows
// where the city stops instead of a void. The wall stands in pieces that fade like buildings
// when the chase camera looks in from behind one.
constexpr float WallHeight = 2.6f;
constexpr float WallThickness = 1.f;
constexpr float WallCoping = 0.5f;
constexpr float WallPiece = 50.f;
constexpr float OutskirtsHalfExtent = 900.f;
constexpr float WarehouseGap = 22.f;  // from the wall to the warehouses' fronts
constexpr float WarehouseDepth = 24.f;
const glm::vec4 WallColor{0.62f, 0.6f, 0.56f, 1.f};
const glm::vec4 StripeColor{0.93f, 0.74f, 0.12f, 1.f};
const glm::vec4 StripeGapColor{0.12f, 0.12f, 0.13f, 1.f};
const glm::vec4 OutskirtsColor{0.4f, 0.42f, 0.33f, 1.f};  // rough scrub land
const glm::vec4 WarehouseColors[] = {{0.5f, 0.47f, 0.43f, 1.f}, {0.38f, 0.42f, 0.46f, 1.f}, {0.55f, 0.5f, 0.4f, 1.f}};

void BuildEdge(Engine& engine, Transform& root) {
    SceneObject& edge = engine.CreateObject("MapEdge", &root);
    Transform& e = edge.transform();
    // Four slabs framing the city's ground, not one under it: a software rasteriser would shade
    // every pixel of the city's ground twice.
    const auto scrub = ColoredMaterial(OutskirtsColor);
    const float in = CityLayout::HalfExtent, out = OutskirtsHalfExtent, y = -GroundThickness * 0.5f - 0.05f;
    const float band = out - in, mid = 0.5f * (out + in);
    AddBoxPart(engine, e, "Outskirts", {0.f, y, mid}, {2.f * out, GroundThickness, band}, scrub);
    AddBoxPart(engine, e, "Outskirts", {0.f, y, -mid}, {2.f * out, GroundThickness, band}, scrub);
    AddBoxPart(engine, e, "Outskirts", {mid, y, 0.f}, {band, GroundThickness, 2.f * in}, scrub);
    AddBoxPart(engine, e, "Outskirts", {-mid, y, 0.f}, {band, GroundThickness, 2.f * in}, scrub);

    const auto wall = ColoredMaterial(WallColor);
    auto stripes = std::make_shared<Material>("RoadBars");
    stripes->SetColor("_Color", StripeColor);
    stripes->SetColor("_GapColor", StripeGapColor);
    const float h = CityLayout::HalfExtent + WallThickness * 0.5f;
    const float span = 2.f * CityLayout::HalfExtent + 2.f * WallThickness;
    const int pieces = static_cast<int>(std::ceil(span / WallPiece));
    const float piece = span / static_cast<float>(pieces);
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float across = side % 2 == 0 ? -h : h;
        for (int k = 0; k < pieces; ++k) {
            const float along = -0.5f * span + piece * (static_cast<float>(k) + 0.5f);
            SceneObject& p = engine.CreateObject("Wall (" + std::to_string(n++) + ")", &e);
            p.transform().SetLocalPosition(alongX ? glm::vec3(along, 0.f, across) : glm::vec3(across, 0.f, along));
            const glm::vec3 size = alongX ? glm::vec3(piece, WallHeight, WallThickness) : glm::vec3(WallThickness, WallHeight, piece);
            // The collider on the child, as on buildings: the view-obstruction pass hides its parent.
            AddBoxPart(engine, p.transform(), "Body", {0.f, WallHeight * 0.5f, 0.f}, size, wall).AddComponent<BoxCollider>();
            const glm::vec3 coping = alongX ? glm::vec3(piece, WallCoping, WallThickness + 0.1f) : glm::vec3(WallThickness + 0.1f, WallCoping, piece);
            AddBoxPart(engine, p.transform(), "Coping", {0.f, WallHeight + WallCoping * 0.5f, 0.f}, coping, stripes);
            p.AddComponent<BuildingController>();
        }
    }

    // Warehouses of a fixed rhythm along each side, past the wall, with gaps between them.
    std::vector<std::shared_ptr<Material>> sheds;
    for (const glm::vec4& c : WarehouseColors) {
        auto m = std::make_shared<Material>("Building");
        m->SetColor("_Color", c);
        sheds.push_back(m);
    }
    const float front = CityLayout::HalfExtent + WallThickness + WarehouseGap;
    n = 0;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? -1.f : 1.f;
        for (float along = -CityLayout::HalfExtent - 40.f; along < CityLayout::HalfExtent + 40.f;) {
            const std::uint32_t hash = PropHash(static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(n));
            const float length = 30.f + static_cast<float>(hash % 5u) * 8.f;
            const float height = 8.f + static_cast<float>((hash >> 4) % 4u) * 3.f;
            const float depth = WarehouseDepth + static_cast<float>((hash >> 8) % 3u) * 6.f;
            const float across = sign * (front + 0.5f * depth);
            const float mid = along + 0.5f * length;
            AddBoxPart(engine, e, "Warehouse", alongX ? glm::vec3(mid, 0.5f * height, across) : glm::vec3(across, 0.5f * height, mid),
                       alongX ? glm::vec3(length, height, depth) : glm::vec3(depth, height, length),
                       sheds[static_cast<std::size_t>(n) % sheds.size()]);
            along += length + 6.f + static_cast<float>((hash >> 12) % 3u) * 5.f;
            ++n;
        }
    }
}

}  // namespace

CityMapRefs CityMap::Build(Engine& engine, Transform* parent, const std::string& navCachePath) {
    const CityLayout city = CityLayout::Generate();
    MeshLibrary& meshes = engine.Service<MeshLibrary>();
    if (meshes.Find(CrownMesh) < 0) meshes.Register(CrownMesh, MeshLibrary::MakeCone(CrownSegments));
    CityMapRefs refs;
    {
        // Components wake once the whole city stands, as they would in a loaded scene.
        Engine::ConstructionScope scope(engine);
        SceneObject& root = engine.CreateObject("CityMap", parent);
        refs.root = &root;
        Transform& rootT = root.transform();

        // The ground's top face is y = 0, where the navigation mesh and every marker lie.
        SceneObject& ground = engine.CreateObject("Ground", &rootT);
        const glm::vec2 groundSize = city.ground.size(), groundCenter = city.ground.center();
        AddBoxPart(engine, ground.transform(), "Surface", {groundCenter.x, -GroundThickness * 0.5f, groundCenter.y},
                   {groundSize.x, GroundThickness, groundSize.y}, ColoredMaterial(CityLayout::GroundColor))
            .AddComponent<BoxCollider>();

        DressStreets(engine, rootT, city);
        BuildEdge(engine, rootT);

        // One material per palette colour, shared until a building fades and takes copies. The
        // building surface draws windows and a roof deck from each box's own size.
        std::vector<std::shared_ptr<Material>> palette;
        for (const glm::vec4& color : CityLayout::Palette) {
            auto m = std::make_shared<Material>("Building");
            m->SetColor("_Color", color);
            palette.push_back(m);
        }
        const auto rooftop = ColoredMaterial(RooftopColor);

        const int buildingLayer = engine.NameToLayer("Building");
        SceneObject& buildings = engine.CreateObject("Buildings", &rootT);
        refs.buildings.reserve(city.buildings.size());
        for (std::size_t k = 0; k < city.buildings.size(); ++k) {
            const CityBuilding& b = city.buildings[k];
            SceneObject& building = engine.CreateObject("Building (" + std::to_string(k) + ")", &buildings.transform());
            building.SetLayer(buildingLayer);
            building.transform().SetLocalPosition({b.footprint.center().x, 0.f, b.footprint.center().y});
            // The collider sits on the child so that a ray hit's parent is the controller, which
            // is how the view-obstruction pass finds the building.
            AddBoxPart(engine, building.transform(), "Body", {0.f, b.height * 0.5f, 0.f}, b.size(),
                       palette[static_cast<std::size_t>(b.colorIndex)])
                .AddComponent<BoxCollider>();
            if (b.height >= RooftopMinHeight) {
                // A stair house on the roof, towards one corner, so skylines do not end flat.
                const glm::vec2 size = b.footprint.size();
                const glm::vec3 hut{std::min(4.f, size.x * 0.3f), 2.4f, std::min(4.f, size.y * 0.3f)};
                const float sx = (k % 2 == 0 ? 1.f : -1.f) * (size.x * 0.5f - hut.x * 0.5f - 1.5f);
                const float sz = (k % 3 == 0 ? 1.f : -1.f) * (size.y * 0.5f - hut.z * 0.5f - 1.5f);
                AddBoxPart(engine, building.transform(), "StairHouse", {sx, b.height + hut.y * 0.5f, sz}, hut, rooftop);
            }
            refs.buildings.push_back(&building.AddComponent<BuildingController>());
        }

        const auto trunk = ColoredMaterial(CityLayout::TrunkColor);
        const auto crown = ColoredMaterial(CityLayout::CrownColor);
        SceneObject& props = engine.CreateObject("Props", &rootT);
        int trees = 0, fountains = 0;
        for (const CityProp& p : city.props) {
            const bool tree = p.kind == CityPropKind::Tree;
            SceneObject& prop = engine.CreateObject(
                (tree ? "Tree (" + std::to_string(trees++) : "Fountain (" + std::to_string(fountains++)) + ")",
                &props.transform());
            prop.transform().SetLocalPosition({p.position.x, 0.f, p.position.y});
            // The colliders sit on the parts, as on buildings, so that a tree or a fountain in
            // the chase camera's way fades with the buildings; the crown is where a tree hides
            // the boss from the camera above it.
            if (tree) {
                AddBoxPart(engine, prop.transform(), "Trunk", {0.f, p.size.y * 0.5f, 0.f}, p.size, trunk).AddComponent<BoxCollider>();
                const float w = p.size.x * CrownWidthPerGirth;
                SceneObject& top = AddBoxPart(engine, prop.transform(), "Crown", {0.f, p.size.y + CrownHeight * 0.25f, 0.f},
                                              {w, CrownHeight, w}, crown);
                top.GetComponent<MeshRenderer>()->mesh = CrownMesh;
                top.AddComponent<BoxCollider>();
            } else {
                AddBoxPart(engine, prop.transform(), "Basin", {0.f, p.size.y * 0.5f, 0.f}, p.size, palette[3])
                    .AddComponent<BoxCollider>();
            }
            prop.AddComponent<BuildingController>();
        }

        SceneObject& markers = engine.CreateObject("Markers", &rootT);
        Transform& markersT = markers.transform();
        SceneObject& spawns = engine.CreateObject("SpawnPoints", &markersT);
        for (std::size_t i = 0; i < city.spawnPoints.size(); ++i)
            refs.spawnPoints.push_back(
                AddMarker(engine, spawns.transform(), "SpawnPoint (" + std::to_string(i) + ")", city.spawnPoints[i]));
        SceneObject& escapes = engine.CreateObject("EscapeTargets", &markersT);
        for (std::size_t i = 0; i < city.escapeTargets.size(); ++i)
            refs.escapeTargets.push_back(AddMarker(engine, escapes.transform(),
                                                   "EscapeTarget (" + std::to_string(i) + ")", city.escapeTargets[i]));
        refs.mapTopLeft = AddMarker(engine, markersT, "MapTopLeft", city.mapTopLeft);
        refs.mapBottomRight = AddMarker(engine, markersT, "MapBottomRight", city.mapBottomRight);
        refs.deadZoneMinXMaxZ = AddMarker(engine, markersT, "DeadZoneCenterMinXMaxZ", city.deadZoneMinXMaxZ);
        refs.deadZoneMaxXMinZ = AddMarker(engine, markersT, "DeadZoneCenterMaxXMinZ", city.deadZoneMaxXMinZ);
        refs.navmeshAnchor = AddMarker(engine, markersT, "NavmeshAnchor", city.navmeshAnchor);

        refs.streetLightRoot = &engine.CreateObject("StreetLightRoot", &rootT);
        refs.buildingLightRoot = &engine.CreateObject("BuildingLightRoot", &rootT);
    }
    refs.nav = CityNavMesh::Install(engine, city, navCachePath);
    return refs;
}

}  // namespace horde
