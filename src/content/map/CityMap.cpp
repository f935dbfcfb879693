#include "content/map/CityMap.h"

#include <memory>

#include "content/map/CityLayout.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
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

}  // namespace

CityMapRefs CityMap::Build(Engine& engine, Transform* parent, const std::string& navCachePath) {
    const CityLayout city = CityLayout::Generate();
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

        // One material per palette colour, shared until a building fades and takes copies.
        std::vector<std::shared_ptr<Material>> palette;
        for (const glm::vec4& color : CityLayout::Palette) palette.push_back(ColoredMaterial(color));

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
                           {w, CrownHeight, w}, crown);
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
