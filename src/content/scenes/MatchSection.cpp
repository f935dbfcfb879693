#include "content/scenes/MatchSection.h"

#include <cmath>
#include <memory>
#include <utility>

#include "content/GameContent.h"
#include "content/audio/SoundContent.h"
#include "content/creatures/CreatureTemplates.h"
#include "content/map/CityMap.h"
#include "content/scenes/MatchHud.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/data/Constant.h"
#include "game/match/CircleDraw.h"
#include "game/match/DeadzoneView.h"
#include "game/match/GameController.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/MinimapperCameraController.h"
#include "game/util/TransformFollower.h"

namespace horde {

namespace {
// The minimap shows 200 canvas units wide at the reference size.
constexpr int MinimapPixels = 224;

constexpr const char* WallMesh = "DeadZoneWall";
constexpr int WallSegments = 48;
constexpr float WallHeight = 40.f;
const glm::vec4 WallColor{1.f, 0.12f, 0.08f, 0.3f};

/// An open tube of unit diameter and height along y, faced both ways: the wall is seen from
/// inside the safe circle and, by units caught in the deadzone, from outside.
MeshData MakeWallTube() {
    MeshData m;
    constexpr float Tau = 6.28318531f;
    for (float facing : {1.f, -1.f}) {
        const auto base = static_cast<std::uint16_t>(m.vertices.size());
        for (int s = 0; s <= WallSegments; ++s) {
            const float a = Tau * static_cast<float>(s) / static_cast<float>(WallSegments);
            const glm::vec3 out(std::cos(a), 0.f, std::sin(a));
            for (float y : {-0.5f, 0.5f}) m.vertices.push_back({out * 0.5f + glm::vec3(0.f, y, 0.f), out * facing});
        }
        for (int s = 0; s < WallSegments; ++s) {
            const auto i = static_cast<std::uint16_t>(base + 2 * s);
            const std::uint16_t quad[6] = {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 3),
                                           i, static_cast<std::uint16_t>(i + 3), static_cast<std::uint16_t>(i + 2)};
            for (int t = 0; t < 6; t += 3) {
                std::uint16_t a = quad[t], b = quad[t + 1], c = quad[t + 2];
                const glm::vec3 face = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                                  m.vertices[c].position - m.vertices[a].position);
                if (glm::dot(face, m.vertices[a].normal) < 0.f) std::swap(b, c);
                m.indices.insert(m.indices.end(), {a, b, c});
            }
        }
    }
    m.ComputeBounds();
    return m;
}

/// The deadzone's edge as a translucent red wall, a child of the deadzone object so that it
/// grows and shrinks with the circle (its x and z scale are the diameter, y stays 1).
void BuildDeadzoneWall(Engine& engine, SceneObject& deadzone) {
    MeshLibrary& meshes = engine.Service<MeshLibrary>();
    if (meshes.Find(WallMesh) < 0) meshes.Register(WallMesh, MakeWallTube());
    SceneObject& wall = engine.CreateObject("Wall", &deadzone.transform());
    wall.transform().SetLocalPosition({0.f, WallHeight * 0.5f - 0.5f, 0.f});
    wall.transform().SetLocalScale({1.f, WallHeight, 1.f});
    auto& renderer = wall.AddComponent<MeshRenderer>();
    renderer.mesh = WallMesh;
    renderer.castShadows = false;
    auto material = std::make_shared<Material>("Unlit");
    material->SetColor("_Color", WallColor);
    material->SetTransparent();
    renderer.sharedMaterials = {material};
}
}  // namespace

GameController& MatchSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    // Ragdoll bones fall on the ground and the buildings, never on the pointer capsules of the
    // bodies they belong to.
    engine.Service<PhysicsWorld>().IgnoreLayerCollision(engine.NameToLayer("Ragdoll"),
                                                        engine.NameToLayer("ZombiePointer"));
    SceneObject& holder = engine.CreateObject("Match");
    GameController& game = holder.AddComponent<GameController>();
    MatchLayout layout;

    SceneObject& root = engine.CreateObject("MatchRoot", &holder.transform());
    root.SetActive(false);
    layout._objRoot = &root;
    layout._trfUnitRoot = &engine.CreateObject("Units", &root.transform());
    layout._trfAirstrikeRoot = &engine.CreateObject("Airstrikes", &root.transform());
    SceneObject& deadzone = engine.CreateObject("DeadZone", &root.transform());
    deadzone.transform().SetLocalScale(glm::vec3(Constant::InitDeadZoneSize, 1.f, Constant::InitDeadZoneSize));
    layout._trfDeadZone = &deadzone;
    deadzone.AddComponent<DeadzoneView>();
    BuildDeadzoneWall(engine, deadzone);
    // The city, its markers and its navigation mesh (cached in the data folder when there is one).
    const std::string cache =
        GameContent::cacheFolder().empty() ? std::string() : GameContent::cacheFolder() + "/city.navmesh";
    CityMapRefs city = CityMap::Build(engine, &root.transform(), cache);
    for (SceneObject* p : city.spawnPoints) layout._spawnPositions.emplace_back(p);
    for (SceneObject* p : city.escapeTargets) layout._trfEscapeTargets.emplace_back(p);
    layout._trfMapTopLeft = city.mapTopLeft;
    layout._trfMapBottomRight = city.mapBottomRight;
    layout._trfDeadZoneCenterMinXMaxZ = city.deadZoneMinXMaxZ;
    layout._trfDeadZoneCenterMaxXMinZ = city.deadZoneMaxXMinZ;
    layout._trfNavmeshAnchor = city.navmeshAnchor;
    layout._objStreetLightRoot = city.streetLightRoot;
    layout._objBuildingLightRoot = city.buildingLightRoot;
    layout._buildingLayerMask = LayerMask::GetMask(engine, {"Building"});

    // Who plays: the templates of the bosses, the humans and the bombs.
    layout._prefabMainChar = &CreatureTemplates::MainCharacter();
    layout._prefabFakeChar = &CreatureTemplates::FakeCharacter();
    layout._prefabAirstrikeBomb = &CreatureTemplates::AirstrikeBomb();
    int humanCount = 0;
    const Template* const* humans = CreatureTemplates::Humans(humanCount);
    layout._prefabHumans.assign(humans, humans + humanCount);

    // The sun, and the cameras that follow the player's boss from above and on the minimap.
    SceneObject& sun = engine.CreateObject("Sun", &root.transform());
    sun.transform().SetEulerAngles({50.f, -30.f, 0.f});
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.intensity = 1.1f;
    layout._lightDirectional = &sunLight;
    layout._matSkybox = engine.Service<RenderSettings>().skybox;
    SceneObject& nightLights = engine.CreateObject("NightLights", &root.transform());
    nightLights.SetActive(false);
    layout._objNightLightRoot = &nightLights;

    SceneObject& topCam = engine.CreateObject("TopCameraContainer", &root.transform());
    SceneObject& topCamera = engine.CreateObject("TopCamera", &topCam.transform());
    topCamera.transform().SetLocalPosition({0.f, 22.f, -10.f});
    topCamera.transform().SetLocalEulerAngles({62.f, 0.f, 0.f});
    Camera& top = topCamera.AddComponent<Camera>();
    top.fieldOfView = 50.f;
    top.cullingMask &= ~(1u << engine.NameToLayer("Minimap"));
    layout._topCamera = &topCam.AddComponent<TransformFollower>();
    SceneObject& minimapFollow = engine.CreateObject("MinimapFollow", &root.transform());
    minimapFollow.transform().SetPosition({0.f, 80.f, 0.f});
    SceneObject& minimapCam = engine.CreateObject("MinimapCamera", &minimapFollow.transform());
    minimapCam.transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    Camera& minimapCamera = minimapCam.AddComponent<Camera>();
    minimapCamera.orthographic = true;
    minimapCamera.renderTarget = "Minimap";
    // The ground fills the whole top-down view, so a flat clear costs less than painting a sky
    // it would hide; and a target about the size it is shown at keeps the pixels few.
    minimapCamera.clearFlags = Camera::ClearFlags::SolidColor;
    minimapCamera.backgroundColor = glm::vec4(0.2f, 0.2f, 0.22f, 1.f);
    engine.Service<RenderSystem>().SetRenderTargetSize("Minimap", MinimapPixels, MinimapPixels);
    minimapCamera.renderInterval = 2;
    auto& minimapper = minimapCam.AddComponent<MinimapperCameraController>();
    minimapper.target = &minimapFollow;
    minimapper.offset = {0.f, 80.f, 0.f};
    minimapper.ZoomInKey = "=";
    minimapper.ZoomOutKey = "-";
    layout._minimapFollowController = &minimapFollow.AddComponent<TransformFollower>();
    SceneObject& outline = engine.CreateObject("NextSafeZone", &root.transform());
    LineRenderer& line = outline.AddComponent<LineRenderer>();
    // The outline winds round its circle several times over, so its windings add up: a thin,
    // faint line reads as one solid edge.
    line.width = 0.3f;
    line.color = glm::vec4(1.f, 1.f, 1.f, 0.35f);
    CircleDraw& circle = outline.AddComponent<CircleDraw>();
    circle._lineRenderer = &line;
    outline.SetActive(false);
    layout._cdDeadZone = &circle;

    layout._quitGameWindow = &quitDialog;
    MatchHud::Build(engine, layout, root);
    game.SetLayout(std::move(layout));
    // The sound banks, the city's ambience and the ears on the match's cameras.
    SoundContent::Build(engine, &root.transform());
    return game;
}

}  // namespace horde
