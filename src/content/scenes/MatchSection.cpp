#include "content/scenes/MatchSection.h"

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
#include "engine/render/RenderSettings.h"
#include "game/data/Constant.h"
#include "game/lobby/QuitGameWindow.h"
#include "game/match/CircleDraw.h"
#include "game/match/GameController.h"
#include "game/util/MinimapperCameraController.h"
#include "game/util/TransformFollower.h"

namespace horde {

GameController& MatchSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    // Ragdoll bones fall on the ground and the buildings, never on the pointer capsules of the
    // bodies they belong to.
    engine.Service<PhysicsWorld>().IgnoreLayerCollision(engine.NameToLayer("Ragdoll"), engine.NameToLayer("ZombiePointer"));
    SceneObject& holder = engine.CreateObject("Match");
    GameController& game = holder.AddComponent<GameController>();

    SceneObject& root = engine.CreateObject("MatchRoot", &holder.transform());
    root.SetActive(false);
    game._objRoot = &root;
    game._trfUnitRoot = &engine.CreateObject("Units", &root.transform());
    game._trfAirstrikeRoot = &engine.CreateObject("Airstrikes", &root.transform());
    SceneObject& deadzone = engine.CreateObject("DeadZone", &root.transform());
    deadzone.transform().SetLocalScale(glm::vec3(Constant::InitDeadZoneSize, 1.f, Constant::InitDeadZoneSize));
    game._trfDeadZone = &deadzone;
    // The city, its markers and its navigation mesh (cached in the data folder when there is one).
    const std::string cache = GameContent::cacheFolder().empty() ? std::string() : GameContent::cacheFolder() + "/city.navmesh";
    CityMapRefs city = CityMap::Build(engine, &root.transform(), cache);
    for (SceneObject* p : city.spawnPoints) game._spawnPositions.emplace_back(p);
    for (SceneObject* p : city.escapeTargets) game._trfEscapeTargets.emplace_back(p);
    game._trfMapTopLeft = city.mapTopLeft;
    game._trfMapBottomRight = city.mapBottomRight;
    game._trfDeadZoneCenterMinXMaxZ = city.deadZoneMinXMaxZ;
    game._trfDeadZoneCenterMaxXMinZ = city.deadZoneMaxXMinZ;
    game._trfNavmeshAnchor = city.navmeshAnchor;
    game._objStreetLightRoot = city.streetLightRoot;
    game._objBuildingLightRoot = city.buildingLightRoot;
    game._buildingLayerMask = LayerMask::GetMask(engine, {"Building"});

    // Who plays: the templates of the bosses, the humans and the bombs.
    game._prefabMainChar = &CreatureTemplates::MainCharacter();
    game._prefabFakeChar = &CreatureTemplates::FakeCharacter();
    game._prefabAirstrikeBomb = &CreatureTemplates::AirstrikeBomb();
    int humanCount = 0;
    const Template* const* humans = CreatureTemplates::Humans(humanCount);
    game._prefabHumans.assign(humans, humans + humanCount);

    // The sun, and the cameras that follow the player's boss from above and on the minimap.
    SceneObject& sun = engine.CreateObject("Sun", &root.transform());
    sun.transform().SetEulerAngles({50.f, -30.f, 0.f});
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.intensity = 1.1f;
    game._lightDirectional = &sunLight;
    game._matSkybox = engine.Service<RenderSettings>().skybox;
    SceneObject& nightLights = engine.CreateObject("NightLights", &root.transform());
    nightLights.SetActive(false);
    game._objNightLightRoot = &nightLights;

    SceneObject& topCam = engine.CreateObject("TopCameraContainer", &root.transform());
    SceneObject& topCamera = engine.CreateObject("TopCamera", &topCam.transform());
    topCamera.transform().SetLocalPosition({0.f, 22.f, -10.f});
    topCamera.transform().SetLocalEulerAngles({62.f, 0.f, 0.f});
    topCamera.AddComponent<Camera>().fieldOfView = 50.f;
    game._topCamera = &topCam.AddComponent<TransformFollower>();
    SceneObject& minimapFollow = engine.CreateObject("MinimapFollow", &root.transform());
    minimapFollow.transform().SetPosition({0.f, 80.f, 0.f});
    SceneObject& minimapCam = engine.CreateObject("MinimapCamera", &minimapFollow.transform());
    minimapCam.transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    Camera& minimapCamera = minimapCam.AddComponent<Camera>();
    minimapCamera.orthographic = true;
    minimapCamera.renderTarget = "Minimap";
    auto& minimapper = minimapCam.AddComponent<MinimapperCameraController>();
    minimapper.target = &minimapFollow;
    minimapper.offset = {0.f, 80.f, 0.f};
    minimapper.ZoomInKey = "=";
    minimapper.ZoomOutKey = "-";
    game._minimapFollowController = &minimapFollow.AddComponent<TransformFollower>();
    SceneObject& outline = engine.CreateObject("NextSafeZone", &root.transform());
    LineRenderer& line = outline.AddComponent<LineRenderer>();
    line.width = 0.6f;
    line.color = glm::vec4(1.f, 1.f, 1.f, 0.8f);
    CircleDraw& circle = outline.AddComponent<CircleDraw>();
    circle._lineRenderer = &line;
    outline.SetActive(false);
    game._cdDeadZone = &circle;

    game._quitGameWindow = &quitDialog;
    MatchHud::Build(engine, game, root);
    // The sound banks, the city's ambience and the ears on the match's cameras.
    SoundContent::Build(engine, &root.transform());
    return game;
}

}  // namespace horde
