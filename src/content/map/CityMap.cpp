#include "content/map/CityMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/map/CityLayout.h"
#include "content/map/CityProps.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/BuildingController.h"

namespace horde {

namespace {

constexpr float GroundThickness = 0.2f;

// The map's own boxes are drawn, painted and scattered as its props are.
constexpr auto* AddBoxPart = &CityProps::BoxPart;
constexpr auto* ColoredMaterial = &CityProps::Paint;
constexpr auto* PropHash = &CityProps::Hash;
constexpr float CrossingDepth = CityProps::CrossingDepth;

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

/// The spaces between streets, which take pavement round the built blocks, paving on the
/// squares and lawn in the park; the streets keep the ground's asphalt.
std::vector<CityRect> BlocksBetween(const CityLayout& city) {
    std::vector<CityRect> xs, zs;
    for (const CityStreet& s : city.streets) (s.alongX ? zs : xs).push_back(s.area);
    auto byMin = [](bool x) {
        return [x](const CityRect& a, const CityRect& b) { return x ? a.min.x < b.min.x : a.min.y < b.min.y; };
    };
    std::sort(xs.begin(), xs.end(), byMin(true));
    std::sort(zs.begin(), zs.end(), byMin(false));
    std::vector<CityRect> blocks;
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            blocks.push_back({{xs[i].max.x, zs[j].max.y}, {xs[i + 1].min.x, zs[j + 1].min.y}});
        }
    }
    return blocks;
}

SceneObject& AddFlat(Engine& engine, Transform& parent, const char* name, const CityRect& r, float top,
                     const std::shared_ptr<Material>& material) {
    const glm::vec2 c = r.center(), size = r.size();
    return AddBoxPart(engine, parent, name, {c.x, top * 0.5f, c.y}, {size.x, top, size.y}, material);
}

void DressStreets(Engine& engine, Transform& root, const CityLayout& city) {
    SceneObject& dressing = engine.CreateObject("StreetDressing", &root);
    Transform& d = dressing.transform();
    const auto pavement = ColoredMaterial(PavementColor);
    const auto plaza = ColoredMaterial(PlazaColor);
    const auto lawn = ColoredMaterial(LawnColor);
    for (const CityRect& block : BlocksBetween(city)) {
        const bool square =
            std::any_of(city.squares.begin(), city.squares.end(), [&](const CityRect& q) { return q.Overlaps(block); });
        const bool park = city.park.Overlaps(block);
        AddFlat(engine, d,
                park     ? "Lawn"
                : square ? "Plaza"
                         : "Pavement",
                block, PavementTop,
                park     ? lawn
                : square ? plaza
                         : pavement);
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
        const glm::vec3 lineSize =
            s.alongX ? glm::vec3(size.x, PaintTop, LaneLineWidth) : glm::vec3(LaneLineWidth, PaintTop, size.y);
        AddBoxPart(engine, d, "LaneLine", {c.x, PaintTop * 0.5f, c.y}, lineSize, dashes);

        CityProps::StreetLamps(engine, d, city, s, lamp);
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
                AddBoxPart(engine, d, "Crossing",
                           {crossing.x, PaintTop, crossing.y + side * (wz * 0.5f + CrossingDepth * 0.5f + 0.5f)},
                           {wx - 1.f, PaintTop, CrossingDepth}, bars);
                // Across the west-east street, east and west of it.
                AddBoxPart(engine, d, "Crossing",
                           {crossing.x + side * (wx * 0.5f + CrossingDepth * 0.5f + 0.5f), PaintTop, crossing.y},
                           {CrossingDepth, PaintTop, wz - 1.f}, bars);
            }
        }
    }

    SceneObject& props = engine.CreateObject("StreetProps", &d);
    CityProps::StreetFurniture(engine, props.transform(), city, lamp);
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
            const glm::vec3 size =
                alongX ? glm::vec3(piece, WallHeight, WallThickness) : glm::vec3(WallThickness, WallHeight, piece);
            // The collider on the child, as on buildings: the view-obstruction pass hides its parent.
            AddBoxPart(engine, p.transform(), "Body", {0.f, WallHeight * 0.5f, 0.f}, size, wall)
                .AddComponent<BoxCollider>();
            const glm::vec3 coping = alongX ? glm::vec3(piece, WallCoping, WallThickness + 0.1f)
                                            : glm::vec3(WallThickness + 0.1f, WallCoping, piece);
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
            AddBoxPart(engine, e, "Warehouse",
                       alongX ? glm::vec3(mid, 0.5f * height, across) : glm::vec3(across, 0.5f * height, mid),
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
    CityProps::RegisterMeshes(engine);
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

        CityProps::TreesAndFountains(engine, rootT, city, palette[3]);

        SceneObject& markers = engine.CreateObject("Markers", &rootT);
        Transform& markersT = markers.transform();
        SceneObject& spawns = engine.CreateObject("SpawnPoints", &markersT);
        for (std::size_t i = 0; i < city.spawnPoints.size(); ++i) {
            refs.spawnPoints.push_back(
                AddMarker(engine, spawns.transform(), "SpawnPoint (" + std::to_string(i) + ")", city.spawnPoints[i]));
        }
        SceneObject& escapes = engine.CreateObject("EscapeTargets", &markersT);
        for (std::size_t i = 0; i < city.escapeTargets.size(); ++i) {
            refs.escapeTargets.push_back(AddMarker(engine, escapes.transform(),
                                                   "EscapeTarget (" + std::to_string(i) + ")", city.escapeTargets[i]));
        }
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
