#include "content/scenes/MainScene.h"

#include "content/GameContent.h"
#include "content/audio/SoundContent.h"
#include "content/map/CityMap.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "content/creatures/CreatureTemplates.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Joystick.h"
#include "game/util/MinimapperCameraController.h"
#include "game/util/TransformFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"
#include "game/flow/LoadingSceneController.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/QuitGameWindow.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/CircleDraw.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPBarController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/InGameRank.h"

namespace horde {

namespace {
constexpr glm::vec4 PanelColor{0.08f, 0.09f, 0.12f, 0.85f};
constexpr glm::vec4 AccentColor{0.78f, 0.12f, 0.1f, 1.f};

template <typename Screen>
Screen& Section(Engine& engine, const std::string& name, int order, bool visible) {
    SceneObject& holder = engine.CreateObject(name);
    Screen& screen = holder.AddComponent<Screen>();
    Canvas& canvas = UiBuilder::MakeCanvas(engine, "Canvas", order, &holder.transform());
    canvas.sceneObject().SetActive(visible);
    screen._objRoot = &canvas.sceneObject();
    return screen;
}
}  // namespace

void MainScene::Build(Engine& engine) {
    engine.CreateObject("SoundManager").AddComponent<SoundManager>();
    Section<TitleSceneController>(engine, "Title", 10, true);
    Section<LoadingSceneController>(engine, "Matchmaking", 20, false);
    BuildMatch(engine);
    Section<GotchaScene>(engine, "Gotcha", 40, false);
    Section<ResultSceneController>(engine, "Result", 50, false);
}

void MainScene::BuildMatch(Engine& engine) {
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

    Canvas& canvas = UiBuilder::MakeCanvas(engine, "HUD", 30, &root.transform());
    SceneObject& hud = canvas.sceneObject();

    // Blood cover: under everything else of the HUD, over the world.
    SceneObject& splash = UiBuilder::Panel(hud, "BloodCover");
    HPSplashCoverController& cover = splash.AddComponent<HPSplashCoverController>();
    FadingGroup& coverGroup = UiBuilder::AddGroup(splash, 0.f);
    coverGroup.blocksRaycasts = false;
    cover._cvgCover = &coverGroup;
    Image& tint = UiBuilder::AddImage(splash, glm::vec4(0.6f, 0.f, 0.f, 0.f));
    tint.raycastTarget = false;
    cover._imgCover = &tint;
    const glm::vec2 bloodSpots[] = {{-420.f, -200.f}, {430.f, 180.f}, {-380.f, 220.f}, {400.f, -220.f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& blood = UiBuilder::Element(splash, "Blood" + std::to_string(i), UiBuilder::Center, bloodSpots[i], glm::vec2(360.f));
        Image& img = UiBuilder::AddImage(blood, glm::vec4(0.55f, 0.f, 0.f, 0.9f), "UI/BloodSplash");
        img.raycastTarget = false;
        blood.SetActive(false);
        cover._imgBloods.emplace_back(&img);
    }

    // Health bar, top left.
    SceneObject& hpBar = UiBuilder::Element(hud, "HPBar", UiBuilder::TopLeft, glm::vec2(24.f, 24.f), glm::vec2(360.f, 28.f));
    UiBuilder::AddImage(hpBar, glm::vec4(0.f, 0.f, 0.f, 0.6f)).raycastTarget = false;
    HPBarController& bar = hpBar.AddComponent<HPBarController>();
    SceneObject& hpFront = UiBuilder::Panel(hpBar, "Front");
    Image& front = UiBuilder::AddImage(hpFront, glm::vec4(1.f));
    front.fillMethod = Image::FillMethod::Horizontal;
    front.raycastTarget = false;
    bar._imgHPFront = &front;
    game._mainCharHPBar = &bar;
    game._mainCharHPSplash = &cover;

    // Kill count under the bar.
    SceneObject& kills = UiBuilder::Element(hud, "KillCount", UiBuilder::TopLeft, glm::vec2(24.f, 60.f), glm::vec2(200.f, 40.f));
    game._lblKillCount = &UiBuilder::AddText(kills, "0", 30.f);

    // Shrink countdown, top centre.
    SceneObject& timer = UiBuilder::Element(hud, "ShrinkTimer", UiBuilder::Top, glm::vec2(0.f, 20.f), glm::vec2(220.f, 56.f));
    UiBuilder::AddImage(timer, PanelColor).raycastTarget = false;
    SceneObject& timerFill = UiBuilder::Panel(timer, "Fill");
    Image& fill = UiBuilder::AddImage(timerFill, glm::vec4(AccentColor.r, AccentColor.g, AccentColor.b, 0.6f));
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    game._imgRemainTime = &fill;
    SceneObject& timerText = UiBuilder::Panel(timer, "Label");
    game._lblTimeRemainUntilShrink = &UiBuilder::AddText(timerText, "", 32.f);

    SceneObject& warning = UiBuilder::Element(hud, "ShrinkWarning", UiBuilder::Top, glm::vec2(0.f, 90.f), glm::vec2(640.f, 50.f));
    UiBuilder::AddText(warning, "The safe zone is shrinking!", 34.f, glm::vec4(1.f, 0.3f, 0.25f, 1.f));
    FadingGroup& warningGroup = UiBuilder::AddGroup(warning, 0.f);
    warningGroup.blocksRaycasts = false;
    game._cvgShrinking = &warningGroup;

    // Death announcements, centre.
    SceneObject& inform = UiBuilder::Element(hud, "Inform", UiBuilder::Center, glm::vec2(0.f, -160.f), glm::vec2(900.f, 60.f));
    game._lblInform = &UiBuilder::AddText(inform, "", 36.f);
    UiBuilder::AddGroup(inform, 0.f).blocksRaycasts = false;

    // Live ranking, top right.
    game._ingameRanks.clear();
    for (int i = 0; i < 4; ++i) {
        SceneObject& row = UiBuilder::Element(hud, "Rank" + std::to_string(i), UiBuilder::TopRight, glm::vec2(-16.f, 16.f + 46.f * static_cast<float>(i)),
                                              glm::vec2(320.f, 42.f));
        InGameRank& rank = row.AddComponent<InGameRank>();
        SceneObject& playerGroup = UiBuilder::Panel(row, "PlayerGroup");
        UiBuilder::AddImage(playerGroup, glm::vec4(1.f, 1.f, 1.f, 0.9f)).raycastTarget = false;
        SceneObject& normalGroup = UiBuilder::Panel(row, "NormalGroup");
        UiBuilder::AddImage(normalGroup, PanelColor).raycastTarget = false;
        rank._objPlayerGroup = &playerGroup;
        rank._objNormalGroup = &normalGroup;
        SceneObject& icon = UiBuilder::Element(row, "Icon", UiBuilder::TopLeft, glm::vec2(4.f, 3.f), glm::vec2(36.f));
        rank._imgRankIcon = &UiBuilder::AddImage(icon, glm::vec4(1.f));
        SceneObject& rankText = UiBuilder::Element(row, "Rank", UiBuilder::TopLeft, glm::vec2(4.f, 3.f), glm::vec2(36.f));
        rank._lblRank = &UiBuilder::AddText(rankText, "", 24.f);
        SceneObject& nameText = UiBuilder::Element(row, "Name", UiBuilder::TopLeft, glm::vec2(48.f, 3.f), glm::vec2(200.f, 36.f));
        rank._lblName = &UiBuilder::AddText(nameText, "", 24.f);
        SceneObject& scoreText = UiBuilder::Element(row, "Score", UiBuilder::TopRight, glm::vec2(-8.f, 3.f), glm::vec2(64.f, 36.f));
        rank._lblScore = &UiBuilder::AddText(scoreText, "0", 24.f);
        row.SetActive(false);
        game._ingameRanks.emplace_back(&rank);
    }

    // The player's controls: hidden during the countdown.
    SceneObject& controls = UiBuilder::Panel(hud, "Controls");
    SceneObject& stickZone = UiBuilder::Element(controls, "Joystick", UiBuilder::BottomLeft, glm::vec2(0.f), glm::vec2(640.f, 520.f));
    game._movementController = &stickZone.AddComponent<Joystick>();

    // Preparation countdown with its guide and skip button.
    SceneObject& prepareObj = UiBuilder::Panel(hud, "Prepare");
    GamePrepareController& prepare = prepareObj.AddComponent<GamePrepareController>();
    SceneObject& counter = UiBuilder::Element(prepareObj, "Counter", UiBuilder::Center, glm::vec2(0.f, -40.f), glm::vec2(240.f));
    prepare._lblPrepareCount = &UiBuilder::AddText(counter, "3", 200.f);
    prepare._objPrepareCounter = &counter;
    SceneObject& guide = UiBuilder::Element(prepareObj, "ControlGuide", UiBuilder::Bottom, glm::vec2(0.f, -140.f), glm::vec2(760.f, 64.f));
    UiBuilder::AddText(guide, "Drag anywhere or use WASD to lead your horde. Bite humans to grow it.", 28.f);
    prepare._objControllerGuide = &guide;
    Button& skip = UiBuilder::MakeButton(prepareObj, "BtnEndPrepare", UiBuilder::BottomRight, glm::vec2(-32.f, -32.f), glm::vec2(200.f, 64.f), "Skip",
                                         AccentColor);
    Ref<GamePrepareController> prepareRef(&prepare);
    skip.AddListener([prepareRef] {
        if (GamePrepareController* p = prepareRef.get()) p->OnBtnEndPrepareClick();
    });
    prepare._objBtnEndPrepare = &skip.sceneObject();
    prepare._objControlCanvas = &controls;
    game._prepareController = &prepare;

    BuildQuitDialog(hud, holder);
    // The sound banks, the city's ambience and the ears on the match's cameras.
    SoundContent::Build(engine, &root.transform());
}

void MainScene::BuildQuitDialog(SceneObject& canvas, SceneObject& match) {
    SceneObject& windowObj = UiBuilder::Panel(canvas, "QuitDialog");
    QuitGameWindow& window = windowObj.AddComponent<QuitGameWindow>();
    SceneObject& root = UiBuilder::Panel(windowObj, "Root");
    UiBuilder::AddImage(root, glm::vec4(0.f, 0.f, 0.f, 0.6f));
    window._cvgRoot = &UiBuilder::AddGroup(root, 0.f);
    SceneObject& box = UiBuilder::Element(root, "Box", UiBuilder::Center, glm::vec2(0.f), glm::vec2(560.f, 300.f));
    UiBuilder::AddImage(box, PanelColor);
    SceneObject& question = UiBuilder::Element(box, "Question", UiBuilder::Top, glm::vec2(0.f, 30.f), glm::vec2(500.f, 130.f));
    window._lblContent = &UiBuilder::AddText(question, Constant::LabelReturnToLobby, 32.f);
    Ref<QuitGameWindow> ref(&window);
    Button& ok = UiBuilder::MakeButton(box, "BtnOk", UiBuilder::Bottom, glm::vec2(-120.f, -30.f), glm::vec2(200.f, 72.f), "OK", AccentColor);
    ok.AddListener([ref] {
        if (QuitGameWindow* w = ref.get()) w->BtnOkClick();
    });
    Button& cancel = UiBuilder::MakeButton(box, "BtnCancel", UiBuilder::Bottom, glm::vec2(120.f, -30.f), glm::vec2(200.f, 72.f), "Cancel",
                                           glm::vec4(0.3f, 0.32f, 0.36f, 1.f));
    cancel.AddListener([ref] {
        if (QuitGameWindow* w = ref.get()) w->BtnClose();
    });
    root.SetActive(false);
    match.GetComponent<GameController>()->_quitGameWindow = &window;
}

}  // namespace horde
