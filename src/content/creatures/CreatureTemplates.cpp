#include "content/creatures/CreatureTemplates.h"

#include <array>
#include <string>

#include "content/creatures/CreatureParts.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HPBarController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/CreatureMasterData.h"
#include "game/match/AirstrikeController.h"
#include "game/util/Billboard.h"
#include "game/util/ScreenRecorder.h"
#include "game/util/SelfDestroyer.h"
#include "game/util/TransformFollower.h"

namespace horde {

namespace {
using Look = CreatureParts::Look;

glm::vec4 Rgb(int r, int g, int b) { return glm::vec4(r / 255.f, g / 255.f, b / 255.f, 1.f); }

struct HumanKind {
    CreatureEnum id;
    bool male;
    Look look;
};

// Fourteen people of the city, each recognisable by clothes, build and hat.
const std::array<HumanKind, 14>& HumanKinds() {
    static const std::array<HumanKind, 14> kinds = {{
        {CreatureEnum::HumanGangster,
         true,
         {Rgb(170, 120, 90), Rgb(30, 30, 34), Rgb(20, 20, 24), Rgb(20, 20, 20), 1.02f, 1.15f}},
        {CreatureEnum::HumanHobo,
         true,
         {Rgb(190, 150, 120), Rgb(110, 90, 60), Rgb(70, 60, 50), Rgb(90, 70, 50), 0.96f, 1.05f}},
        {CreatureEnum::HumanSummerGirl,
         false,
         {Rgb(240, 200, 170), Rgb(255, 210, 80), Rgb(80, 170, 220), glm::vec4(0.f), 0.93f, 0.9f}},
        {CreatureEnum::HumanHipsterGirl,
         false,
         {Rgb(230, 190, 160), Rgb(150, 60, 120), Rgb(40, 40, 90), Rgb(120, 80, 50), 0.95f, 0.9f}},
        {CreatureEnum::HumanGamerGirl,
         false,
         {Rgb(235, 195, 165), Rgb(70, 200, 120), Rgb(50, 50, 60), Rgb(240, 90, 180), 0.92f, 0.92f}},
        {CreatureEnum::HumanGrandma,
         false,
         {Rgb(230, 200, 180), Rgb(180, 150, 200), Rgb(120, 100, 130), Rgb(230, 230, 230), 0.86f, 1.f}},
        {CreatureEnum::HumanHotdog,
         true,
         {Rgb(200, 160, 130), Rgb(230, 60, 40), Rgb(240, 200, 60), Rgb(240, 240, 240), 1.f, 1.2f}},
        {CreatureEnum::HumanParamedic,
         true,
         {Rgb(180, 140, 110), Rgb(240, 240, 240), Rgb(40, 120, 60), glm::vec4(0.f), 1.04f, 1.f}},
        {CreatureEnum::HumanPatientFemale,
         false,
         {Rgb(235, 210, 190), Rgb(160, 200, 230), Rgb(160, 200, 230), glm::vec4(0.f), 0.94f, 0.88f}},
        {CreatureEnum::HumanRoadworker,
         true,
         {Rgb(190, 150, 120), Rgb(255, 140, 0), Rgb(60, 70, 90), Rgb(255, 220, 0), 1.05f, 1.1f}},
        {CreatureEnum::HumanSchoolGirl,
         false,
         {Rgb(240, 205, 175), Rgb(30, 50, 110), Rgb(120, 30, 40), glm::vec4(0.f), 0.88f, 0.85f}},
        {CreatureEnum::HumanShopKeeperFemale,
         false,
         {Rgb(220, 180, 150), Rgb(120, 170, 90), Rgb(90, 60, 40), glm::vec4(0.f), 0.97f, 1.f}},
        {CreatureEnum::HumanShopKeeperMale,
         true,
         {Rgb(170, 130, 100), Rgb(90, 140, 200), Rgb(60, 60, 60), Rgb(200, 40, 40), 1.f, 1.08f}},
        {CreatureEnum::HumanTourist,
         true,
         {Rgb(245, 200, 180), Rgb(250, 120, 160), Rgb(230, 220, 180), Rgb(240, 230, 190), 1.f, 1.05f}},
    }};
    return kinds;
}

// The rotting skin every zombie wears over its clothes.
Look ZombieLook(Look look) {
    look.skin = Rgb(120, 150, 100);
    look.shirt = glm::mix(look.shirt, Rgb(90, 100, 80), 0.5f);
    look.legs = glm::mix(look.legs, Rgb(60, 60, 50), 0.4f);
    return look;
}

/// A minion unit: the logic on the root, its model, marker, voice, agent and ragdoll.
ZombieMinionController& BuildMinion(SceneObject& root, const Look& look, float scale) {
    auto& minion = root.AddComponent<ZombieMinionController>();
    MeshRenderer* body = nullptr;
    SceneObject& model = CreatureParts::Model(root, root, true, look, &body);
    model.transform().SetLocalScale(glm::vec3(scale));
    NavAgent& agent = CreatureParts::Agent(root, 0.35f * scale, true);
    CreatureParts::Wire(minion, model, CreatureParts::MinimapSign(root), CreatureParts::Voice(root), &agent);
    minion._skinMesh = body;
    minion._ragdollController = &CreatureParts::Ragdoll(model, scale);
    return minion;
}

// Seen from PlayerCameraRig::ChaseCameraOffset (behind and above the boss, where the match puts
// the camera at every spawn), the downward look (degrees) puts the boss just above the middle of
// the view with its rows, which gather between it and the camera, below it, and the wide lens
// keeps both in.
constexpr float ChaseCameraPitch = 25.f;
constexpr float ChaseCameraFieldOfView = 62.f;
// The bots' name and health bars: metres above the boss's feet, canvas units, and below the HUD.
constexpr float BarHeight = 3.4f;
constexpr glm::vec2 BarPanelSize{160.f, 40.f};
constexpr glm::vec2 BarSize{84.f, 9.f};
constexpr int BarCanvasOrder = -10;

// Past the fog's end nothing is drawn anyway; a near far plane keeps the depth precise.
constexpr float ChaseCameraFar = 300.f;

std::array<Template, 14> g_humans;
Template g_minion, g_bomb, g_explosion, g_giantAppear, g_mainCharacter, g_fakeCharacter;

std::shared_ptr<Material> Flat(glm::vec4 color) {
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor("_Color", color);
    return m;
}

/// What both kinds of boss carry: the follow-point root that turns with the boss, the model
/// root, the marker and the agent. The model itself arrives with the boss's record.
void BuildBossBase(SceneObject& root, ZombieBossController& boss, bool agentOn) {
    Engine& e = root.engine();
    SceneObject& followPoints = e.CreateObject("FollowPoints", &root.transform());
    SceneObject& modelRoot = e.CreateObject("ModelRoot", &root.transform());
    boss.SetTemplateRoots(&followPoints, &modelRoot);
    boss._meshMinimapSign = &CreatureParts::MinimapSign(root);
    boss._navMeshAgent = &CreatureParts::Agent(root, 0.5f, agentOn);
}

// Chest height, where a bite lands.
constexpr float BloodSplashHeight = 1.2f;

/// A bite's blood: a dark spray, a few heavy drops thrown farther, and a quick spread low on the
/// ground that reads as a pool. It has run out before the body is cleared away, a second after
/// the death.
ParticleEffect& BuildBloodSplash(SceneObject& splash) {
    auto& spray = splash.AddComponent<ParticleEffect>();
    spray.shape = ParticleEffect::Shape::Splash;
    spray.startColor = Rgb(125, 0, 6);
    spray.endColor = glm::vec4(0.25f, 0.f, 0.f, 0.f);
    spray.burstCount = 26;
    spray.ratePerSecond = 0.f;
    spray.gravity = 9.f;
    spray.speed = 3.5f;
    spray.startSize = 0.24f;
    spray.endSize = 0.1f;
    spray.particleLifetime = 0.8f;

    ParticleEffect& drops = CreatureParts::ChildEffect(splash, "Drops", glm::vec3(0.f));
    drops.shape = ParticleEffect::Shape::Splash;
    drops.startColor = Rgb(100, 0, 4);
    drops.endColor = glm::vec4(0.3f, 0.f, 0.f, 0.f);
    drops.burstCount = 6;
    drops.ratePerSecond = 0.f;
    drops.gravity = 11.f;
    drops.speed = 4.5f;
    drops.startSize = 0.42f;
    drops.endSize = 0.3f;
    drops.particleLifetime = 0.7f;

    ParticleEffect& pool = CreatureParts::ChildEffect(splash, "Pool", {0.f, 0.15f - BloodSplashHeight, 0.f});
    pool.shape = ParticleEffect::Shape::Ring;
    pool.emitRadius = 0.15f;
    pool.startColor = Rgb(85, 0, 3);
    pool.endColor = glm::vec4(0.2f, 0.f, 0.f, 0.f);
    pool.burstCount = 12;
    pool.ratePerSecond = 0.f;
    pool.speed = 1.2f;
    pool.startSize = 0.35f;
    pool.endSize = 0.8f;
    pool.particleLifetime = 0.5f;
    return spray;
}

/// A person of the city, and the zombie they turn into once bitten.
void BuildHuman(SceneObject& root, const HumanKind& kind) {
    Engine& e = root.engine();
    auto& human = root.AddComponent<HumanController>();
    human._isMale = kind.male;
    human._initCreatureEnum = kind.id;
    SceneObject& model = CreatureParts::Model(root, root, false, kind.look, nullptr);
    // Humans wait for their first slow pass to join the crowd.
    NavAgent& agent = CreatureParts::Agent(root, 0.3f, false);
    CreatureParts::Wire(human, model, CreatureParts::MinimapSign(root), CreatureParts::Voice(root), &agent);

    SceneObject& zombieForm = e.CreateObject("ZombieForm", &root.transform());
    zombieForm.SetActive(false);
    human._zombieController = &BuildMinion(zombieForm, ZombieLook(kind.look), 1.f);

    SceneObject& splash = e.CreateObject("BloodSplash", &root.transform());
    splash.transform().SetLocalPosition({0.f, BloodSplashHeight, 0.f});
    splash.SetActive(false);
    human._fxBloodSplash = &BuildBloodSplash(splash);
    CreatureParts::Voice(splash);
}

/// A boss's model: the body, its ragdoll and its voice, at the boss's build.
void BuildBossModel(SceneObject& root, const Look& look, float scale) {
    MeshRenderer* body = nullptr;
    SceneObject& model = CreatureParts::Model(root, root, true, look, &body);
    model.transform().SetLocalScale(glm::vec3(scale));
    CreatureParts::Ragdoll(model, scale);
    CreatureParts::Voice(model);
}

/// The player's boss: the base, the chase camera, the safe-zone line and the target sign.
void BuildMainCharacter(SceneObject& root) {
    Engine& e = root.engine();
    auto& boss = root.AddComponent<MainCharacterController>();
    BuildBossBase(root, boss, false);
    // The chase camera; it pulls back along its offset as the horde grows.
    SceneObject& camRoot = e.CreateObject("BackCameraRoot", &root.transform());
    SceneObject& cam = e.CreateObject("BackCamera", &camRoot.transform());
    cam.transform().SetLocalPosition(PlayerCameraRig::ChaseCameraOffset);
    cam.transform().SetLocalEulerAngles({ChaseCameraPitch, 0.f, 0.f});
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = ChaseCameraFieldOfView;
    camera.farClipPlane = ChaseCameraFar;
    // Minimap signs are for the minimap's camera alone.
    camera.cullingMask &= ~(1u << e.NameToLayer("Minimap"));
    // "k" takes a screenshot of the chase view, "v" held records a sequence.
    cam.AddComponent<ScreenRecorder>();
    boss._trfBackCamera = &cam;

    SceneObject& line = e.CreateObject("SafeZoneLine", &root.transform());
    auto& lr = line.AddComponent<LineRenderer>();
    lr.SetPositionCount(2);
    lr.width = 0.25f;
    lr.color = glm::vec4(0.4f, 1.f, 0.5f, 0.8f);
    boss._safezoneLine = &lr;

    SceneObject& sign = e.CreateObject("TargetSign", &root.transform());
    auto& follower = sign.AddComponent<TransformFollower>();
    follower.IgnoreOffset = true;
    SceneObject& ring = e.CreateObject("Ring", &sign.transform());
    ring.transform().SetLocalPosition({0.f, 0.05f, 0.f});
    ring.transform().SetLocalScale({1.6f, 0.02f, 1.6f});
    auto& ringRenderer = ring.AddComponent<MeshRenderer>();
    ringRenderer.mesh = "Cylinder";
    ringRenderer.sharedMaterials = {Flat(glm::vec4(1.f, 0.2f, 0.2f, 1.f))};
    boss._targetSign = &follower;
    boss._mrTargetSign = &ringRenderer;
}

/// A computer-controlled boss: the base, and its name and health over its head.
void BuildFakeCharacter(SceneObject& root) {
    Engine& e = root.engine();
    auto& boss = root.AddComponent<FakeCharacterController>();
    BuildBossBase(root, boss, true);
    // Name and health over the boss: a small canvas of its own whose
    // panel follows the point above its head on the screen.
    Canvas& barCanvas = UiBuilder::MakeCanvas(e, "HPBar", BarCanvasOrder, &root.transform());
    SceneObject& barObj = barCanvas.sceneObject();
    barObj.transform().SetLocalPosition({0.f, BarHeight, 0.f});
    auto& bar = barObj.AddComponent<HPBarController>();
    SceneObject& panel = UiBuilder::Element(barObj, "Panel", UiBuilder::TopLeft, glm::vec2(0.f), BarPanelSize);
    auto& billboard = barObj.AddComponent<Billboard>();
    billboard._rtTarget = panel.GetComponent<RectTransform>();
    billboard.size = BarPanelSize;
    SceneObject& name = UiBuilder::Element(panel, "Name", UiBuilder::Top, glm::vec2(0.f), {BarPanelSize.x, 24.f});
    auto& label = UiBuilder::AddText(name, "", 20.f);
    label.bold = true;
    SceneObject& back =
        UiBuilder::Element(panel, "Back", UiBuilder::Bottom, glm::vec2(0.f, -4.f), BarSize + glm::vec2(4.f));
    UiBuilder::AddImage(back, glm::vec4(0.f, 0.f, 0.f, 0.6f)).raycastTarget = false;
    SceneObject& front = UiBuilder::Element(panel, "Front", UiBuilder::Bottom, glm::vec2(0.f, -6.f), BarSize);
    auto& fill = UiBuilder::AddImage(front, glm::vec4(1.f));
    fill.raycastTarget = false;
    fill.fillMethod = Image::FillMethod::Horizontal;
    bar._lblName = &label;
    bar._imgHPFront = &fill;
    boss._hpBar = &bar;
    boss._lblName = &label;
}

// The giant's summoning: a green burst, a ring that runs out over the ground and a hollow
// column of sparks rising round the spot for the moment before the giant stands there.
void BuildGiantAppear(SceneObject& root) {
    auto& burst = root.AddComponent<ParticleEffect>();
    burst.shape = ParticleEffect::Shape::Splash;
    burst.startColor = Rgb(150, 255, 120);
    burst.endColor = glm::vec4(0.15f, 0.55f, 0.1f, 0.f);
    burst.burstCount = 34;
    burst.ratePerSecond = 0.f;
    burst.speed = 5.f;
    burst.gravity = 3.f;
    burst.startSize = 0.6f;
    burst.endSize = 1.3f;
    burst.particleLifetime = 0.9f;

    ParticleEffect& ring = CreatureParts::ChildEffect(root, "Ring", {0.f, 0.25f, 0.f});
    ring.shape = ParticleEffect::Shape::Ring;
    ring.emitRadius = 0.4f;
    ring.startColor = glm::vec4(0.35f, 0.8f, 0.25f, 0.85f);
    ring.endColor = glm::vec4(0.1f, 0.35f, 0.08f, 0.f);
    ring.burstCount = 24;
    ring.ratePerSecond = 0.f;
    ring.speed = 5.f;
    ring.startSize = 0.8f;
    ring.endSize = 1.6f;
    ring.particleLifetime = 0.6f;

    ParticleEffect& column = CreatureParts::ChildEffect(root, "Column", {0.f, 0.1f, 0.f});
    column.shape = ParticleEffect::Shape::Trail;
    column.emitRadius = 1.3f;
    column.startColor = glm::vec4(0.75f, 1.f, 0.6f, 1.f);
    column.endColor = glm::vec4(0.2f, 0.9f, 0.3f, 0.f);
    column.ratePerSecond = 50.f;
    column.duration = 1.f;
    column.speed = 3.f;
    column.gravity = -2.f;
    column.startSize = 0.5f;
    column.endSize = 0.2f;
    column.particleLifetime = 0.9f;
    root.AddComponent<SelfDestroyer>()._delayDuration = 2.5f;
}

void BuildExplosion(SceneObject& root) {
    CreatureParts::Explosion(root);
    auto& voice = CreatureParts::Voice(root);
    voice.maxDistance = 90.f;
    root.AddComponent<SelfDestroyer>()._delayDuration = 2.f;
}

/// The bomb of an airstrike: its shell and the smoke it trails; it blows up as an explosion.
void BuildAirstrikeBomb(SceneObject& root) {
    Engine& e = root.engine();
    auto& bomb = root.AddComponent<AirstrikeController>();
    bomb._prefabAirStrikeFx = &g_explosion;
    SceneObject& model = e.CreateObject("Model", &root.transform());
    auto& shell = model.AddComponent<MeshRenderer>();
    shell.mesh = "Capsule";
    model.transform().SetLocalScale({0.35f, 0.8f, 0.35f});
    auto m = std::make_shared<Material>("Standard");
    m->SetColor("_Color", Rgb(60, 70, 60));
    shell.sharedMaterials = {m};
    bomb._trfModel = &model;
    // Smoke from the tail, left hanging in the air as the bomb drops, and
    // a small glow where it leaves the tail.
    SceneObject& trail = e.CreateObject("Trail", &model.transform());
    trail.transform().SetLocalPosition({0.f, 0.45f, 0.f});
    auto& smoke = trail.AddComponent<ParticleEffect>();
    smoke.shape = ParticleEffect::Shape::Trail;
    smoke.looping = true;
    smoke.ratePerSecond = 45.f;
    smoke.startColor = glm::vec4(0.75f, 0.74f, 0.72f, 0.85f);
    smoke.endColor = glm::vec4(0.45f, 0.45f, 0.45f, 0.f);
    smoke.speed = 0.6f;
    smoke.gravity = -0.4f;
    smoke.startSize = 0.35f;
    smoke.endSize = 1.6f;
    smoke.particleLifetime = 1.2f;
    ParticleEffect& glow = CreatureParts::ChildEffect(trail, "Glow", glm::vec3(0.f));
    glow.shape = ParticleEffect::Shape::Trail;
    glow.looping = true;
    glow.ratePerSecond = 30.f;
    glow.startColor = glm::vec4(1.f, 0.8f, 0.35f, 1.f);
    glow.endColor = glm::vec4(1.f, 0.4f, 0.1f, 0.f);
    glow.speed = 1.f;
    glow.startSize = 0.45f;
    glow.endSize = 0.15f;
    glow.particleLifetime = 0.15f;
    bomb._trailFx = &smoke;
}

void RegisterHumans(ResourceStore& resources) {
    for (std::size_t i = 0; i < HumanKinds().size(); ++i) {
        const HumanKind kind = HumanKinds()[i];
        const CreatureData* record = CreatureMasterData::GetCreature(kind.id);
        const std::string name = record ? record->prefabName : "Human" + std::to_string(static_cast<int>(kind.id));
        g_humans[i] = Template{name, [kind](SceneObject& root) { BuildHuman(root, kind); }};
        resources.RegisterTemplate("Characters/Prefabs/" + name, g_humans[i]);
    }
}

/// The minion, the giants (minions of a larger build) and the bosses' models, which are
/// instantiated under a boss's model root when its record is known.
void RegisterZombies(ResourceStore& resources) {
    g_minion =
        Template{"MinionZombie", [](SceneObject& root) { BuildMinion(root, ZombieLook(HumanKinds()[0].look), 1.f); }};
    resources.RegisterTemplate("Characters/Prefabs/MinionZombie", g_minion);

    for (const CreatureData& c : CreatureMasterData::GetCreatures()) {
        if (c.isGiant) {
            const float scale = 1.7f + 0.1f * static_cast<float>(c.id % 3);
            Look look = ZombieLook(HumanKinds()[static_cast<std::size_t>(c.id) % HumanKinds().size()].look);
            look.girth = 1.3f;
            resources.RegisterTemplate(c.prefabPath(), Template{c.prefabName, [look, scale](SceneObject& root) {
                                                                    BuildMinion(root, look, scale);
                                                                }});
        } else if (c.isBoss) {
            const std::size_t k = static_cast<std::size_t>(c.id) % HumanKinds().size();
            Look look = ZombieLook(HumanKinds()[k].look);
            look.shirt = glm::mix(HumanKinds()[(k + 5) % HumanKinds().size()].look.shirt, Rgb(40, 20, 20), 0.3f);
            look.height = 1.15f + 0.05f * static_cast<float>(c.id % 3);
            look.girth = 1.2f + 0.1f * static_cast<float>(c.id % 2);
            const float scale = 1.3f;
            resources.RegisterTemplate(c.prefabPath(), Template{c.prefabName, [look, scale](SceneObject& root) {
                                                                    BuildBossModel(root, look, scale);
                                                                }});
        }
    }
}

/// The two kinds of boss, which the match's layout instantiates itself rather than by path.
void BuildBosses() {
    g_mainCharacter = Template{"MainCharacter", BuildMainCharacter};
    g_fakeCharacter = Template{"FakeCharacter", BuildFakeCharacter};
}

void RegisterEffects(ResourceStore& resources) {
    g_giantAppear = Template{"FxGiantAppear", BuildGiantAppear};
    resources.RegisterTemplate("FX/FxGiantAppear", g_giantAppear);
    g_explosion = Template{"FxExplosion", BuildExplosion};
    g_bomb = Template{"AirstrikeBomb", BuildAirstrikeBomb};
}

}  // namespace

const Template* const* CreatureTemplates::Humans(int& count) {
    static std::array<const Template*, 14> pointers = [] {
        std::array<const Template*, 14> p{};
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = &g_humans[i];
        return p;
    }();
    count = static_cast<int>(pointers.size());
    return pointers.data();
}

const Template& CreatureTemplates::AirstrikeBomb() { return g_bomb; }
const Template& CreatureTemplates::MainCharacter() { return g_mainCharacter; }
const Template& CreatureTemplates::FakeCharacter() { return g_fakeCharacter; }

void CreatureTemplates::Register(Engine& engine) {
    ResourceStore& resources = engine.resources();
    RegisterHumans(resources);
    RegisterZombies(resources);
    BuildBosses();
    RegisterEffects(resources);
}

}  // namespace horde
