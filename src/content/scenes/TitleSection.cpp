#include "content/scenes/TitleSection.h"

#include <memory>
#include <string>

#include "content/audio/SoundContent.h"
#include "content/creatures/CreatureParts.h"
#include "content/creatures/LobbyAnimations.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/FigurePaint.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/CoinCounterController.h"
#include "game/lobby/ColorSelectItem.h"
#include "game/lobby/ProfileWindow.h"
#include "game/lobby/SettingWindow.h"
#include "game/lobby/TitleSceneController.h"
#include "game/lobby/TitleUnitController.h"
#include "game/lobby/TitleZombieController.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The lobby's little street stands far from the city, so neither ever shows in the other's
// cameras or is heard from the other's listener.
constexpr vec3 Origin{600.f, 0.f, 600.f};
constexpr vec2 GroundHalf{20.f, 13.f};
// The chase runs across the back of the street, behind the boss.
constexpr float ChaseLane = 8.f;

vec4 Rgb(int r, int g, int b) { return vec4(r / 255.f, g / 255.f, b / 255.f, 1.f); }

std::shared_ptr<Material> Paint(vec4 color, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", color);
    return m;
}

SceneObject& Object3D(SceneObject& parent, const std::string& name, vec3 localPosition) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.SetLayer(parent.layer());
    obj.transform().SetLocalPosition(localPosition);
    return obj;
}

MeshRenderer& Shape(SceneObject& parent, const std::string& name, const char* mesh, vec3 center, vec3 size,
                    vec4 color) {
    SceneObject& obj = Object3D(parent, name, center);
    obj.transform().SetLocalScale(size);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {Paint(color)};
    return r;
}

/// A box that is drawn and that the figures walk round.
void Obstacle(SceneObject& scene, NavGeometry& nav, const std::string& name, vec3 center, vec3 size, vec4 color) {
    Shape(scene, name, "Box", center, size, color);
    const vec3 world = Origin + center;
    nav.AddBox(world - 0.5f * size, world + 0.5f * size, 0);
}

/// The floor, the props, the light and the camera, and the chase's navigation layer built from
/// the floor and the props (-1 when it could not be built). Returns the scene's root.
SceneObject& BuildStreet(Engine& engine, SceneObject& parent, NavLayer& chaseLayer) {
    SceneObject& scene = engine.CreateObject("Background", &parent.transform());
    scene.SetLayer(engine.NameToLayer("TitleScene"));
    scene.transform().SetPosition(Origin);

    NavGeometry nav;
    nav.AddFloor(vec2(Origin.x, Origin.z) - GroundHalf, vec2(Origin.x, Origin.z) + GroundHalf, Origin.y, 1);
    Shape(scene, "Ground", "Box", {0.f, -0.1f, 0.f}, {2.f * GroundHalf.x, 0.2f, 2.f * GroundHalf.y}, Rgb(70, 72, 76));
    Shape(scene, "Pavement", "Box", {0.f, 0.f, -2.5f}, {2.f * GroundHalf.x, 0.05f, 3.f}, Rgb(110, 108, 104));
    // Wrecks and barriers the chase has to weave through.
    Obstacle(scene, nav, "Car", {-5.f, 0.7f, ChaseLane + 1.5f}, {4.2f, 1.4f, 1.9f}, Rgb(150, 40, 36));
    Obstacle(scene, nav, "Van", {7.f, 1.1f, ChaseLane - 2.2f}, {5.f, 2.2f, 2.2f}, Rgb(200, 200, 190));
    Obstacle(scene, nav, "Crates", {1.5f, 0.5f, ChaseLane + 3.5f}, {1.6f, 1.f, 1.6f}, Rgb(140, 100, 60));
    Obstacle(scene, nav, "Barrier", {-11.f, 0.5f, ChaseLane - 1.8f}, {3.f, 1.f, 0.4f}, Rgb(230, 150, 30));
    // The row of shop fronts that closes the street; nobody walks there.
    for (int i = 0; i < 5; ++i) {
        const float x = -16.f + 8.f * static_cast<float>(i);
        const float h = 6.f + 2.f * static_cast<float>(i % 3);
        Shape(scene, "Building" + std::to_string(i), "Box", {x, 0.5f * h, GroundHalf.y + 2.f}, {7.5f, h, 4.f},
              Rgb(80 + 20 * (i % 3), 70 + 10 * (i % 2), 90 - 10 * (i % 3)));
    }

    SceneObject& sun = Object3D(scene, "Sun", vec3(0.f, 10.f, 0.f));
    sun.transform().SetEulerAngles({45.f, 30.f, 0.f});
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.intensity = 1.1f;

    SceneObject& cam = Object3D(scene, "LobbyCamera", vec3(0.f, 2.6f, -7.5f));
    cam.transform().SetEulerAngles({9.f, 0.f, 0.f});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 50.f;
    camera.farClipPlane = 200.f;
    camera.cullingMask = 1u << static_cast<unsigned>(scene.layer());
    // The boss speaks from in front of the camera, so the ears sit on it.
    cam.AddComponent<AudioListener>();

    // The street is a place of its own for the navigation too: a handful of figures, apart from
    // the city's crowd.
    constexpr int MaxWalkers = 32;
    NavWorld& world = engine.Service<NavWorld>();
    chaseLayer = world.AddLayer("Lobby", MaxWalkers);
    NavBuildSettings settings;
    settings.cellSize = 0.2f;
    settings.tileSize = 64;
    if (Status built = world.BuildMesh(nav, settings, chaseLayer); !built) {
        Log::Error("The lobby's chase ground could not be built: " + built.error());
        chaseLayer = -1;
    }
    return scene;
}

/// A walking figure: the model, and the chase logic and its navigation agent on its root.
TitleUnitController& Figure(SceneObject& scene, NavLayer chaseLayer, const std::string& name, vec3 start, bool zombie,
                            const CreatureParts::Look& look, float speed) {
    SceneObject& root = Object3D(scene, name, start);
    root.transform().SetEulerAngles({0.f, 90.f, 0.f});
    MeshRenderer* body = nullptr;
    SceneObject& model = CreatureParts::Model(root, root, zombie, look, &body);
    static_cast<void>(body);
    auto& agent = root.AddComponent<NavAgent>();
    agent.SetNavLayer(chaseLayer);
    agent.SetSpeed(speed);
    agent.SetRadius(0.4f);
    agent.SetAcceleration(12.f);
    agent.SetAvoidance(NavAvoidance::Low);
    agent.SetAngularSpeed(360.f);
    auto& unit = root.AddComponent<TitleUnitController>();
    unit._animator = model.GetComponent<Animator>();
    unit._agent = &agent;
    if (zombie) root.AddComponent<TitleZombieController>();
    // The figure's parts are made on the default layer; the lobby camera sees only its own.
    TransformExtension::SetLayerRecursively(root.transform(), scene.layer());
    return unit;
}

void BuildChase(SceneObject& scene, NavLayer chaseLayer) {
    // The leader runs from the left end of the lane to the right; the horde lurches after it.
    SceneObject& goal = Object3D(scene, "ChaseGoal", {GroundHalf.x - 3.f, 0.f, ChaseLane});
    CreatureParts::Look runner;
    runner.shirt = Rgb(240, 200, 60);
    runner.legs = Rgb(40, 60, 120);
    TitleUnitController& leader =
        Figure(scene, chaseLayer, "Leader", {-GroundHalf.x + 3.f, 0.f, ChaseLane}, false, runner, 3.4f);
    leader._trfTarget = &goal;

    const struct {
        vec3 start;
        vec4 shirt;
        float speed;
    } horde[] = {
        {{-GroundHalf.x + 1.f, 0.f, ChaseLane + 1.2f}, Rgb(90, 110, 80), 2.9f},
        {{-GroundHalf.x + 0.5f, 0.f, ChaseLane - 1.f}, Rgb(110, 70, 70), 2.6f},
        {{-GroundHalf.x + 2.f, 0.f, ChaseLane + 2.6f}, Rgb(70, 80, 110), 2.7f},
        {{-GroundHalf.x + 1.5f, 0.f, ChaseLane - 2.5f}, Rgb(100, 100, 70), 2.4f},
        {{-GroundHalf.x + 2.5f, 0.f, ChaseLane - 0.2f}, Rgb(80, 60, 90), 2.8f},
    };
    int team = 2;
    for (const auto& z : horde) {
        CreatureParts::Look look;
        look.skin = Rgb(120, 150, 100);
        look.shirt = z.shirt;
        look.legs = Rgb(55, 55, 50);
        MeshRenderer* body = nullptr;
        TitleUnitController& unit =
            Figure(scene, chaseLayer, "Zombie" + std::to_string(team - 1), z.start, true, look, z.speed);
        unit._trfTarget = &leader.sceneObject();
        // Each walker bleeds in a team's colour, as the hordes of a match do.
        if (FigurePaint* paint = FigurePaint::Of(unit.sceneObject())) {
            paint->SetTeamColor(GlobalManager::GetTeamColor(team, false));
        } else if ((body = unit.sceneObject().GetComponentInChildren<MeshRenderer>(true))) {
            for (auto& m : body->materials()) m->SetColor("_BloodColor", GlobalManager::GetTeamColor(team, false));
        }
        ++team;
    }
}

void BuildExplosions(SceneObject& scene, TitleSceneController& title, AudioMixerGroup group) {
    const vec3 spots[] = {{-12.f, 0.5f, 12.f}, {-3.f, 0.5f, 13.f}, {5.f, 0.5f, 12.5f}, {13.f, 0.5f, 11.f}};
    int n = 0;
    for (const vec3& spot : spots) {
        SceneObject& obj = Object3D(scene, "FxExplosion" + std::to_string(n++), spot);
        // The lobby plays its blasts itself, at random moments.
        ParticleEffect& fx = CreatureParts::Explosion(obj);
        std::vector<ParticleEffect*> parts;
        obj.GetComponentsInChildren(parts, true);
        for (ParticleEffect* effect : parts) effect->playOnAwake = false;
        AudioSource& boom = obj.AddComponent<AudioSource>();
        boom.playOnAwake = false;
        boom.spatialBlend = 1.f;
        boom.minDistance = 5.f;
        boom.maxDistance = 80.f;
        boom.SetVolume(0.6f);
        boom.outputAudioMixerGroup = group;
        title._fxExplosions.emplace_back(&fx);
    }
}

Button& Btn(SceneObject& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size, const std::string& caption,
            vec4 color, const Ref<TitleSceneController>& title, void (TitleSceneController::*handler)()) {
    Button& button = UiBuilder::MakeButton(parent, name, anchor, at, size, caption, color);
    button.AddListener([title, handler] {
        if (TitleSceneController* t = title.get()) (t->*handler)();
    });
    return button;
}

/// A quiet left-aligned label above or beside what it names.
void Caption(SceneObject& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size, const std::string& text) {
    SceneObject& obj = UiBuilder::Element(parent, name, anchor, at, size);
    UiBuilder::AddText(obj, text, 22.f, vec4(0.75f, 0.75f, 0.78f, 1.f)).alignment = TextAlignment::Left;
}

constexpr float NameFieldInset = 12.f;  // canvas units between the field's edges and its text

/// A one-line name field: a panel, and a label inside it that shows the text.
TextInput& NameField(SceneObject& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size, float fontSize) {
    SceneObject& field = UiBuilder::Element(parent, name, anchor, at, size);
    UiBuilder::AddImage(field, vec4(0.f, 0.f, 0.f, 0.55f));
    // The lobby and the profile window set the field's character limit themselves: the name's
    // length is a rule of the game rather than of the layout.
    TextInput& input = field.AddComponent<TextInput>();
    // The text keeps clear of the box's edges, where a long name is cut or scrolls.
    SceneObject& textObj = UiBuilder::Panel(field, "Text");
    textObj.GetComponent<RectTransform>()->Stretch(vec4(NameFieldInset, 0.f, NameFieldInset, 0.f));
    TextLabel& label = UiBuilder::AddText(textObj, "", fontSize);
    label.alignment = TextAlignment::Left;
    label.wrap = false;
    input.textComponent = &label;
    return input;
}

void BuildTitleArtwork(SceneObject& ui, TitleSceneController& title) {
    const struct {
        const char* name;
        vec4 word;
        vec4 tagline;
    } looks[] = {{"TitleDay", Rgb(250, 95, 80), Rgb(230, 225, 220)},
                 {"TitleNight", Rgb(140, 230, 120), Rgb(220, 220, 230)}};
    // The title stands on a dark plate of its own: the lobby's street behind it runs from pale
    // concrete to red-brown brick, and on the plate the title and the tagline read at better
    // than 4.5 : 1 over any of it.
    constexpr vec4 Plate{0.08f, 0.09f, 0.12f, 0.95f};
    for (const auto& look : looks) {
        SceneObject& art = UiBuilder::Element(ui, look.name, UiBuilder::Top, vec2(0.f, 20.f), vec2(560.f, 150.f));
        // Narrower than the artwork, to keep clear of the player's panel beside it on a phone
        // whose notch pushes that panel in.
        SceneObject& plate = UiBuilder::Element(art, "Plate", UiBuilder::Top, vec2(0.f), vec2(360.f, 150.f));
        UiBuilder::AddImage(plate, Plate, "UI/Button").raycastTarget = false;
        SceneObject& word = UiBuilder::Element(art, "Word", UiBuilder::Top, vec2(0.f), vec2(560.f, 110.f));
        TextLabel& big = UiBuilder::AddText(word, "HORDE", 96.f, look.word);
        big.bold = true;
        SceneObject& tag = UiBuilder::Element(art, "Tagline", UiBuilder::Bottom, vec2(0.f), vec2(560.f, 36.f));
        UiBuilder::AddText(tag, "LAST HORDE STANDING", 26.f, look.tagline).bold = true;
        if (std::string(look.name) == "TitleDay") {
            title._objTitleDay = &art;
        } else {
            title._objTitleNight = &art;
        }
    }
    if (SceneObject* night = title._objTitleNight.get()) night->SetActive(false);
}

void BuildLobbyUI(SceneObject& canvas, TitleSceneController& title) {
    Ref<TitleSceneController> ref(&title);
    SceneObject& ui = UiBuilder::Panel(canvas, "LobbyUI");
    title._objLobbyUI = &ui;
    BuildTitleArtwork(ui, title);

    // Who is playing: the name (editable in place) and the kills of every match so far.
    // Wide enough for a name of the full 24 characters, short of the title artwork.
    SceneObject& player = UiBuilder::Element(ui, "Player", UiBuilder::TopLeft, vec2(24.f, 24.f), vec2(420.f, 120.f));
    UiBuilder::AddImage(player, UiBuilder::PanelColor);
    title._ipfUsername = &NameField(player, "Username", UiBuilder::TopLeft, vec2(12.f, 12.f), vec2(396.f, 52.f), 26.f);
    Caption(player, "KillsCaption", UiBuilder::BottomLeft, vec2(16.f, -12.f), vec2(170.f, 40.f), "TOTAL KILLS");
    SceneObject& kills =
        UiBuilder::Element(player, "TotalKillCount", UiBuilder::BottomRight, vec2(-16.f, -12.f), vec2(130.f, 40.f));
    TextLabel& killLabel = UiBuilder::AddText(kills, "0", 30.f);
    killLabel.alignment = TextAlignment::Right;
    killLabel.bold = true;
    title._lblTotalKillCount = &killLabel;

    // The coins, with the coin beside them.
    SceneObject& coins =
        UiBuilder::Element(ui, "CoinCounter", UiBuilder::TopRight, vec2(-24.f, 24.f), vec2(210.f, 64.f));
    UiBuilder::AddImage(coins, UiBuilder::PanelColor);
    SceneObject& coinIcon =
        UiBuilder::Element(coins, "CoinIcon", UiBuilder::TopLeft, vec2(10.f, 10.f), vec2(44.f, 44.f));
    UiBuilder::AddImage(coinIcon, Rgb(245, 195, 40), "UI/Circle");
    SceneObject& coinMark = UiBuilder::Panel(coinIcon, "Mark");
    UiBuilder::AddText(coinMark, "$", 26.f, Rgb(105, 66, 0)).bold = true;  // 4.5 : 1 on the gold
    SceneObject& coinNumber =
        UiBuilder::Element(coins, "CoinNumber", UiBuilder::TopRight, vec2(-16.f, 0.f), vec2(140.f, 64.f));
    TextLabel& coinLabel = UiBuilder::AddText(coinNumber, "0", 32.f);
    coinLabel.alignment = TextAlignment::Right;
    coinLabel.bold = true;
    coins.AddComponent<CoinCounterController>()._lblCoinNumber = &coinLabel;

    // The small doors along the right edge.
    const vec2 small(250.f, 56.f);
    Btn(ui, "BtnProfile", UiBuilder::TopRight, vec2(-24.f, 104.f), small, "PROFILE", UiBuilder::QuietColor, ref,
        &TitleSceneController::OnBtnProfileClick);
    Btn(ui, "BtnSetting", UiBuilder::TopRight, vec2(-24.f, 170.f), small, "SETTINGS", UiBuilder::QuietColor, ref,
        &TitleSceneController::OnBtnSettingClick);
    Btn(ui, "BtnLeaderboard", UiBuilder::TopRight, vec2(-24.f, 236.f), small, "LEADERBOARD", UiBuilder::QuietColor, ref,
        &TitleSceneController::OnBtnLeaderboardClick);

    // The collection on the left, the match on the right.
    Button& bosses = Btn(ui, "BtnCharacter", UiBuilder::BottomLeft, vec2(24.f, -24.f), vec2(240.f, 80.f), "BOSSES",
                         UiBuilder::QuietColor, ref, &TitleSceneController::OnBtnCharacterClick);
    title._objBtnCharacter = &bosses.sceneObject();
    Button& summon = Btn(ui, "BtnGacha", UiBuilder::BottomLeft, vec2(24.f, -116.f), vec2(240.f, 80.f), "",
                         Rgb(110, 60, 160), ref, &TitleSceneController::OnBtnGachaClick);
    SceneObject& summonCaption =
        UiBuilder::Element(summon.sceneObject(), "Caption", UiBuilder::Top, vec2(0.f, 6.f), vec2(240.f, 42.f));
    UiBuilder::AddText(summonCaption, "SUMMON", 30.f).bold = true;
    SceneObject& summonCost =
        UiBuilder::Element(summon.sceneObject(), "Cost", UiBuilder::Bottom, vec2(0.f, -6.f), vec2(240.f, 30.f));
    UiBuilder::AddText(summonCost, "100 coins", 22.f, Rgb(255, 220, 120));
    title._objBtnGacha = &summon.sceneObject();
    Button& play = Btn(ui, "BtnPlay", UiBuilder::BottomRight, vec2(-24.f, -24.f), vec2(280.f, 104.f), "",
                       UiBuilder::AccentColor, ref, &TitleSceneController::OnBtnPlayClick);
    SceneObject& playCaption = UiBuilder::Panel(play.sceneObject(), "Caption");
    TextLabel& playLabel = UiBuilder::AddText(playCaption, "PLAY", 48.f);
    playLabel.bold = true;
    title._objBtnPlay = &play.sceneObject();
}

/// The dim backdrop, the box and the title every small lobby window shares. Returns the box.
SceneObject& WindowFrame(SceneObject& windowObj, BaseWindow& window, const std::string& heading, vec2 size) {
    SceneObject& root = UiBuilder::Panel(windowObj, "Root");
    UiBuilder::AddImage(root, vec4(0.f, 0.f, 0.f, 0.6f));
    window._cvgRoot = &UiBuilder::AddGroup(root, 0.f);
    SceneObject& box = UiBuilder::Element(root, "Box", UiBuilder::Center, vec2(0.f), size);
    UiBuilder::AddImage(box, UiBuilder::PanelColor);
    SceneObject& title = UiBuilder::Element(box, "Heading", UiBuilder::Top, vec2(0.f, 18.f), vec2(size.x - 40.f, 56.f));
    UiBuilder::AddText(title, heading, 38.f).bold = true;
    Ref<BaseWindow> ref(&window);
    Button& close = UiBuilder::MakeButton(box, "BtnClose", UiBuilder::Bottom, vec2(0.f, -22.f), vec2(220.f, 64.f),
                                          "CLOSE", UiBuilder::QuietColor);
    close.AddListener([ref] {
        if (BaseWindow* w = ref.get()) w->BtnClose();
    });
    root.SetActive(false);
    return box;
}

ProfileWindow& BuildProfileWindow(SceneObject& canvas) {
    SceneObject& windowObj = UiBuilder::Panel(canvas, "ProfileWindow");
    ProfileWindow& window = windowObj.AddComponent<ProfileWindow>();
    SceneObject& box = WindowFrame(windowObj, window, "PROFILE", vec2(640.f, 520.f));

    Caption(box, "NameCaption", UiBuilder::TopLeft, vec2(40.f, 90.f), vec2(560.f, 30.f), "NAME");
    window._ipfUsername = &NameField(box, "Username", UiBuilder::TopLeft, vec2(40.f, 124.f), vec2(560.f, 56.f), 30.f);

    Caption(box, "ColorCaption", UiBuilder::TopLeft, vec2(40.f, 196.f), vec2(560.f, 30.f), "HORDE COLOUR");
    // Two rows of five swatches; each is a button wearing its team's colour.
    Ref<ProfileWindow> ref(&window);
    constexpr float Swatch = 72.f;
    constexpr float Gap = 100.f;
    for (int k = 0; k < ProfileWindow::SwatchCount; ++k) {
        const int col = k % 5;
        const int row = k / 5;
        const vec2 at(40.f + 24.f + Gap * static_cast<float>(col), 232.f + 84.f * static_cast<float>(row));
        SceneObject& obj =
            UiBuilder::Element(box, "Color" + std::to_string(k + 1), UiBuilder::TopLeft, at, vec2(Swatch, Swatch));
        SceneObject& mark =
            UiBuilder::Element(obj, "Selected", UiBuilder::Center, vec2(0.f), vec2(Swatch + 14.f, Swatch + 14.f));
        UiBuilder::AddImage(mark, vec4(1.f), "UI/Ring").raycastTarget = false;
        SceneObject& fill =
            UiBuilder::Element(obj, "Fill", UiBuilder::Center, vec2(0.f), vec2(Swatch - 8.f, Swatch - 8.f));
        Image& color = UiBuilder::AddImage(fill, GlobalManager::GetTeamColor(k + 1, true), "UI/Circle");
        auto& item = obj.AddComponent<ColorSelectItem>();
        item._imgColor = &color;
        item._objSelected = &mark;
        mark.SetActive(false);
        Ref<ColorSelectItem> itemRef(&item);
        obj.AddComponent<Button>().AddListener([itemRef] {
            if (ColorSelectItem* i = itemRef.get()) i->OnClick();
        });
        window._colorSelectItems.emplace_back(&item);
    }
    return window;
}

/// A volume slider with its caption and its level, `width` units wide from `x`: a 48-unit tall
/// strip to press or drag, a thin track filled up to the level, and a round knob where the fill
/// ends.
Slider& VolumeSlider(SceneObject& box, const std::string& name, float x, float y, float width,
                     const std::string& caption, Ref<TextLabel>& level) {
    Caption(box, name + "Caption", UiBuilder::TopLeft, vec2(x, y), vec2(width - 120.f, 30.f), caption);
    SceneObject& levelObj =
        UiBuilder::Element(box, name + "Level", UiBuilder::TopLeft, vec2(x + width - 120.f, y), vec2(120.f, 30.f));
    TextLabel& levelLabel = UiBuilder::AddText(levelObj, "", 22.f);
    levelLabel.alignment = TextAlignment::Right;
    levelLabel.bold = true;
    level = &levelLabel;

    SceneObject& strip = UiBuilder::Element(box, name, UiBuilder::TopLeft, vec2(x, y + 32.f), vec2(width, 48.f));
    UiBuilder::AddImage(strip, vec4(0.f));  // invisible, but it catches the presses
    Slider& slider = strip.AddComponent<Slider>();
    SceneObject& track = UiBuilder::Element(strip, "Track", UiBuilder::Center, vec2(0.f), vec2(width, 10.f));
    UiBuilder::AddImage(track, vec4(0.f, 0.f, 0.f, 0.55f));
    Image& fill = UiBuilder::AddImage(UiBuilder::Panel(track, "Fill"), UiBuilder::AccentColor);
    fill.fillMethod = Image::FillMethod::Horizontal;
    slider.fillImage = &fill;
    SceneObject& knob = UiBuilder::Element(strip, "Handle", UiBuilder::Center, vec2(0.f), vec2(32.f, 32.f));
    UiBuilder::AddImage(knob, vec4(0.95f, 0.95f, 0.97f, 1.f), "UI/Circle");
    slider.handleRect = knob.GetComponent<RectTransform>();
    return slider;
}

/// Below the theme, in the right column: two buttons side by side, the chosen one in the accent
/// colour, and a line on what each does. The theme's open list lies over them and takes the
/// presses meant for it.
void BuildSteeringChoice(SceneObject& box, SettingWindow& window, float x, float width) {
    Caption(box, "SteeringCaption", UiBuilder::TopLeft, vec2(x, 214.f), vec2(width, 30.f), "STEERING");
    const float button = (width - 16.f) * 0.5f;
    for (std::size_t i = 0; i < window._btnSteering.size(); ++i) {
        const std::string name = SettingWindow::SteeringNames[i];
        const vec2 at(x + (button + 16.f) * static_cast<float>(i), 246.f);
        window._btnSteering[i] = &UiBuilder::MakeButton(box, "BtnSteering" + name, UiBuilder::TopLeft, at,
                                                        vec2(button, 52.f), name, UiBuilder::QuietColor);
    }
    SceneObject& about =
        UiBuilder::Element(box, "SteeringAbout", UiBuilder::TopLeft, vec2(x, 306.f), vec2(width, 50.f));
    TextLabel& text = UiBuilder::AddText(
        about, "Classic: up walks on, sideways turns on the spot.\nDirect: the boss runs where you point.", 20.f,
        vec4(0.75f, 0.75f, 0.78f, 1.f));
    text.alignment = TextAlignment::Left;
}

SettingWindow& BuildSettingWindow(SceneObject& canvas) {
    SceneObject& windowObj = UiBuilder::Panel(canvas, "SettingWindow");
    SettingWindow& window = windowObj.AddComponent<SettingWindow>();
    // Two columns, so that every control keeps a thumb's room above and below it within a
    // phone's short height: the sound on the left, the look and the steering on the right.
    constexpr float Left = 40.f;
    constexpr float Right = 530.f;
    constexpr float Column = 430.f;
    SceneObject& box = WindowFrame(windowObj, window, "SETTINGS", vec2(1000.f, 520.f));
    window._sldBGMVolume = &VolumeSlider(box, "BGMVolume", Left, 96.f, Column, "MUSIC", window._lblBGMVolume);
    window._sldSEVolume = &VolumeSlider(box, "SEVolume", Left, 200.f, Column, "SOUND EFFECTS", window._lblSEVolume);
    Caption(box, "VibrationCaption", UiBuilder::TopLeft, vec2(Left, 325.f), vec2(Column - 160.f, 30.f), "VIBRATION");
    Button& vibration =
        UiBuilder::MakeButton(box, "BtnVibration", UiBuilder::TopLeft, vec2(Left + Column - 140.f, 312.f),
                              vec2(140.f, 56.f), "", UiBuilder::AccentColor);
    window._btnVibration = &vibration;
    window._imgVibration = vibration.sceneObject().GetComponent<Image>();
    window._lblVibration = &UiBuilder::AddText(UiBuilder::Panel(vibration.sceneObject(), "State"), "ON", 28.f);
    window._lblVibration->bold = true;
    window.vibrationOnColor = UiBuilder::AccentColor;
    window.vibrationOffColor = UiBuilder::QuietColor;
    // The theme's open list lies over the steering choice below it, and a press on the list (or
    // beside it) goes to the list alone.
    Caption(box, "ThemeCaption", UiBuilder::TopLeft, vec2(Right, 96.f), vec2(Column, 30.f), "THEME");
    SceneObject& dropObj =
        UiBuilder::Element(box, "GameTheme", UiBuilder::TopLeft, vec2(Right, 130.f), vec2(Column, 60.f));
    UiBuilder::AddImage(dropObj, UiBuilder::QuietColor);
    DropDown& drop = dropObj.AddComponent<DropDown>();
    drop.itemHeight = 56.f;
    window._ddGameTheme = &drop;
    BuildSteeringChoice(box, window, Right, Column);
    return window;
}

}  // namespace

TitleSceneController& TitleSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    Canvas& canvas = UiBuilder::MakeSection(engine, "Title", 10, true);
    SceneObject& canvasObj = canvas.sceneObject();
    TitleSceneController& title = canvasObj.transform().parent()->sceneObject().AddComponent<TitleSceneController>();
    title._objRoot = &canvasObj;
    title._quitGameWindow = &quitDialog;
    title._currentCharAC = LobbyAnimations::Title();

    // The boss's voice goes through its own group, which the character window fades.
    SoundContent::AddMixerGroups(engine);
    AudioMixer& mixer = engine.Service<AudioSystem>().mixer();
    title._audioMixer = &mixer;
    title._audioMixerGroupTitle = mixer.FindGroup("Title");

    // The 3D street behind the interface; it lives and hides with the lobby's root.
    NavLayer chaseLayer = -1;
    SceneObject& scene = BuildStreet(engine, canvasObj, chaseLayer);
    SceneObject& modelRoot = Object3D(scene, "CurrentCharModelRoot", vec3(0.f));
    modelRoot.transform().SetEulerAngles({0.f, 180.f, 0.f});  // facing the camera
    title._trfCurrentCharModelRoot = &modelRoot;
    if (chaseLayer >= 0) BuildChase(scene, chaseLayer);
    BuildExplosions(scene, title, mixer.FindGroup("SoundFx"));

    BuildLobbyUI(canvasObj, title);
    title._profileWindow = &BuildProfileWindow(canvasObj);
    title._settingWindow = &BuildSettingWindow(canvasObj);
    return title;
}

}  // namespace horde
