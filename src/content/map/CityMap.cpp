#include "content/map/CityMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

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
            AddBoxPart(engine, post.transform(), "Pole", {0.f, LampHeight * 0.5f, 0.f}, {0.12f, LampHeight, 0.12f}, lamp)
                .GetComponent<MeshRenderer>()
                ->maxDrawDistance = PropDrawDistance;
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
            prop.AddComponent<BoxCollider>(p.size, glm::vec3(0.f, p.size.y * 0.5f, 0.f));
            if (tree) {
                AddBoxPart(engine, prop.transform(), "Trunk", {0.f, p.size.y * 0.5f, 0.f}, p.size, trunk);
                const float w = p.size.x * CrownWidthPerGirth;
                AddBoxPart(engine, prop.transform(), "Crown", {0.f, p.size.y + CrownHeight * 0.25f, 0.f},
                           {w, CrownHeight, w}, crown)
                    .GetComponent<MeshRenderer>()
                    ->mesh = CrownMesh;
            } else {
                AddBoxPart(engine, prop.transform(), "Basin", {0.f, p.size.y * 0.5f, 0.f}, p.size, palette[3]);
            }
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
