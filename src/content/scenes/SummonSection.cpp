/*
 * Builds the summon screen: a 3D stage with its own camera, and a canvas with the labels, stats
 * and buttons laid over it. Stage, canvas and the summon animator all hang under one root that is
 * left inactive, while the GotchaScene component sits on the holder above it. The animator's
 * events go through a receiver on the root to that component, which reveals the parts it was
 * handed here. The stage has to be built before the canvas, because it creates the SummonBuildUp
 * that the canvas code then gives its guide label.
 */
#include "content/scenes/SummonSection.h"

#include <memory>
#include <string>

#include "content/creatures/LobbyAnimations.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextShadow.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/GotchaPlayerController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/SummonBuildUp.h"
#include "game/ui/QuitGameWindow.h"

namespace horde {

namespace {

/// Far from the city at the origin and from the other lobby stages, so the stage camera sees
/// nothing else within its far plane.
constexpr glm::vec3 StagePosition{2000.f, 0.f, 0.f};
// The circle, the boss and the effects take their heights from this value, so changing it lifts
// them all together. The pedestal's centre is at half of it, 0.125, which puts its base on the
// floor at 0 and its top at 0.25.
constexpr float PedestalHeight = 0.25f;
// Shared by the NEW label, the aura and the roar burst, so a new boss is marked in one colour
// throughout.
constexpr glm::vec4 NewColor{1.f, 0.82f, 0.2f, 1.f};
constexpr glm::vec4 GlowColor{1.f, 0.35f, 0.2f, 1.f};

// Makes a fresh material at each call, so recolouring one prop later leaves the others alone.
std::shared_ptr<Material> Paint(const char* shader, glm::vec4 color) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor("_Color", color);
    return material;
}

// Position and scale are local to the parent, so props are laid out around the stage's own centre
// and not in world coordinates.
MeshRenderer& Prop(SceneObject& parent, const char* name, const char* mesh, glm::vec3 at, glm::vec3 scale,
                   std::shared_ptr<Material> material) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.transform().SetLocalPosition(at);
    obj.transform().SetLocalScale(scale);
    MeshRenderer& renderer = obj.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.sharedMaterials = {std::move(material)};
    return renderer;
}

// Effects are created silent: one starts when it is played, or when the caller turns playOnAwake
// back on, as the aura does.
ParticleEffect& Effect(SceneObject& parent, const char* name, glm::vec3 at, ParticleEffect::Shape shape) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.transform().SetLocalPosition(at);
    ParticleEffect& fx = obj.AddComponent<ParticleEffect>();
    fx.shape = shape;
    fx.playOnAwake = false;
    return fx;
}

/// The pedestal the boss rises on, its light, the camera that sees it and the effects around it.
void BuildStage(Engine& engine, SceneObject& root, GotchaScene& screen) {
    SceneObject& stage = engine.CreateObject("Stage", &root.transform());
    // This is a world position, unlike the local ones below it. The stage is still a child of the
    // root, so it is shown and hidden with the screen.
    stage.transform().SetPosition(StagePosition);

    Prop(stage, "Floor", "Cylinder", {0.f, -0.05f, 0.f}, {16.f, 0.1f, 16.f},
         Paint("Standard", {0.12f, 0.1f, 0.11f, 1.f}));
    Prop(stage, "Pedestal", "Cylinder", {0.f, 0.5f * PedestalHeight, 0.f}, {3.2f, PedestalHeight, 3.2f},
         Paint("Standard", {0.32f, 0.3f, 0.3f, 1.f}));
    // The summoning circle: a thin glowing ring on the pedestal.
    Prop(stage, "Circle", "Cylinder", {0.f, PedestalHeight + 0.01f, 0.f}, {2.9f, 0.02f, 2.9f},
         Paint("Unlit", GlowColor));
    // Sits 0.01 higher than the glowing disc and is 0.3 narrower, so it covers the middle and
    // leaves a rim 0.15 wide. Without the height difference the two top faces would coincide and
    // flicker.
    Prop(stage, "CircleInner", "Cylinder", {0.f, PedestalHeight + 0.02f, 0.f}, {2.6f, 0.02f, 2.6f},
         Paint("Standard", {0.2f, 0.18f, 0.18f, 1.f}));
    // Mirrors a pillar and its torch at x = -3.6 and 3.6. They stand at z = 2.2, behind the boss,
    // since the camera looks from negative z.
    for (float side : {-1.f, 1.f}) {
        Prop(stage, side < 0 ? "PillarL" : "PillarR", "Box", {3.6f * side, 1.6f, 2.2f}, {0.6f, 3.2f, 0.6f},
             Paint("Standard", {0.22f, 0.2f, 0.21f, 1.f}));
        Prop(stage, side < 0 ? "TorchL" : "TorchR", "Sphere", {3.6f * side, 3.4f, 2.2f}, glm::vec3(0.35f),
             Paint("Unlit", GlowColor));
    }

    SceneObject& sun = engine.CreateObject("Light", &stage.transform());
    sun.transform().SetEulerAngles({40.f, -20.f, 0.f});
    Light& key = sun.AddComponent<Light>();
    key.type = Light::Type::Directional;
    key.intensity = 0.8f;
    SceneObject& glow = engine.CreateObject("Glow", &stage.transform());
    // In front of the boss, on the camera's side, so the glow lights what the viewer sees.
    glow.transform().SetLocalPosition({0.f, 1.2f, -1.2f});
    Light& fill = glow.AddComponent<Light>();
    fill.color = GlowColor;
    fill.intensity = 1.5f;
    fill.range = 8.f;
    // The build-up gets its parts as they come into being: the light here, the camera and the
    // charge effect further down, the guide label in Build.
    SummonBuildUp& buildUp = root.AddComponent<SummonBuildUp>();
    // Taken from the summon animation's own constant, so the charge and the sequence keep the same
    // timing when that value changes.
    buildUp._chargeSeconds = LobbyAnimations::SummonDrawAt;
    buildUp._lightGlow = &fill;
    // Copied from the light after its intensity is set, so the resting value is the 1.5 above and
    // the two cannot drift apart.
    buildUp._glowRest = fill.intensity;
    screen._buildUp = &buildUp;

    SceneObject& cameraObj = engine.CreateObject("StageCamera", &stage.transform());
    cameraObj.transform().SetLocalPosition({0.f, 2.4f, -8.4f});
    // LookAt takes a world point, hence the added StagePosition. It must follow the line that
    // places the camera, as the direction is worked out from there: from height 2.4 to 1.45 over
    // 8.4 units, a tilt of about 6 degrees downwards.
    cameraObj.transform().LookAt(StagePosition + glm::vec3(0.f, 1.45f, 0.f));
    Camera& camera = cameraObj.AddComponent<Camera>();
    camera.fieldOfView = 45.f;
    // Ample for a floor 16 units across, and far short of the title's street, which lies more than
    // 1500 units away.
    camera.farClipPlane = 60.f;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = {0.06f, 0.03f, 0.04f, 1.f};
    // The render layers of the lobby's windows and the minimap's markers are not this stage's.
    camera.cullingMask = ~((1u << engine.NameToLayer("UI")) | (1u << engine.NameToLayer("CharRender")) |
                           (1u << engine.NameToLayer("Minimap")));
    // The charge leans the camera towards the pedestal, a little downwards.
    buildUp._trfCamera = &cameraObj;

    // The boss stands on the pedestal facing the camera.
    SceneObject& player = engine.CreateObject("GotchaPlayer", &stage.transform());
    player.transform().SetLocalPosition({0.f, PedestalHeight, 0.f});
    player.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    GotchaPlayerController& controller = player.AddComponent<GotchaPlayerController>();
    controller._animatorController = LobbyAnimations::Showcase();
    // An empty child, separate from the player object, so the model can be placed below it without
    // touching the position and half turn set above.
    controller._trfModelRoot = &engine.CreateObject("ModelRoot", &player.transform());
    screen._gotchaPlayer = &controller;

    // The charge: embers rising off the circle, more and more of them until the flash.
    ParticleEffect& sparks =
        Effect(stage, "FxCharge", {0.f, PedestalHeight + 0.05f, 0.f}, ParticleEffect::Shape::Sparkle);
    sparks.looping = true;
    // Falls within the glowing rim, which runs from 1.3 to 1.45 from the centre, so the embers
    // seem to come off the ring.
    sparks.emitRadius = 1.35f;
    sparks.startColor = {1.f, 0.75f, 0.35f, 1.f};
    // Alpha runs down to 0, so embers fade out instead of vanishing at the end of their life.
    sparks.endColor = {1.f, 0.2f, 0.05f, 0.f};
    sparks.startSize = 0.22f;
    sparks.endSize = 0.04f;
    sparks.speed = 2.f;
    sparks.gravity = -2.5f;  // they rise
    sparks.particleLifetime = 0.9f;
    buildUp._fxCharge = &sparks;

    ParticleEffect& flash =
        Effect(stage, "FxCharAppear", {0.f, PedestalHeight + 0.8f, 0.f}, ParticleEffect::Shape::Sparkle);
    flash.startColor = {1.f, 0.9f, 0.6f, 1.f};
    flash.endColor = {1.f, 0.3f, 0.1f, 0.f};
    flash.burstCount = 90;
    // With no steady rate, the effect is the single burst of 90 particles. The smoke below is set
    // up the same way with 30.
    flash.ratePerSecond = 0.f;
    flash.duration = 0.4f;
    flash.particleLifetime = 0.9f;
    flash.startSize = 0.5f;
    flash.endSize = 0.1f;
    flash.speed = 4.f;
    // Parented to the flash at offset zero, so moving the flash takes its smoke along.
    ParticleEffect& smoke = Effect(flash.sceneObject(), "Smoke", glm::vec3(0.f), ParticleEffect::Shape::Burst);
    smoke.startColor = {0.5f, 0.1f, 0.1f, 0.8f};
    smoke.endColor = {0.2f, 0.f, 0.f, 0.f};
    smoke.burstCount = 30;
    smoke.ratePerSecond = 0.f;
    smoke.particleLifetime = 1.4f;
    smoke.startSize = 0.8f;
    smoke.endSize = 2.4f;
    smoke.speed = 1.5f;
    screen._fxCharAppear = &flash;

    // A new boss's aura, on around its feet while the screen shows it.
    SceneObject& newEffects = engine.CreateObject("NewEffects", &stage.transform());
    ParticleEffect& aura = Effect(newEffects, "Aura", {0.f, PedestalHeight, 0.f}, ParticleEffect::Shape::Sparkle);
    aura.looping = true;
    // The aura is meant to run whenever it is visible, so the inactive parent object is what holds
    // it back.
    aura.playOnAwake = true;
    aura.startColor = NewColor;
    aura.ratePerSecond = 25.f;
    aura.speed = 1.2f;
    aura.startSize = 0.2f;
    aura.endSize = 0.05f;
    newEffects.SetActive(false);
    screen._objNewEffects = &newEffects;

    SceneObject& roarEffects = engine.CreateObject("NewRoarEffects", &stage.transform());
    roarEffects.transform().SetLocalPosition({0.f, PedestalHeight + 1.2f, 0.f});
    // Added by hand instead of through Effect, so that the burst and its sound share one object
    // and are switched together.
    ParticleEffect& burst = roarEffects.AddComponent<ParticleEffect>();
    burst.shape = ParticleEffect::Shape::Burst;
    burst.playOnAwake = false;
    burst.startColor = NewColor;
    burst.endColor = {1.f, 0.2f, 0.05f, 0.f};
    burst.burstCount = 60;
    burst.ratePerSecond = 0.f;
    burst.particleLifetime = 0.9f;
    burst.startSize = 0.35f;
    burst.endSize = 0.8f;
    burst.speed = 4.5f;
    AudioSource& boom = roarEffects.AddComponent<AudioSource>();
    // Neither the burst nor the sound starts by itself, so activating the object is not enough;
    // both have to be played.
    boom.playOnAwake = false;
    boom.outputAudioMixerGroup = engine.Service<AudioSystem>().mixer().FindGroup("SoundFx");
    roarEffects.SetActive(false);
    screen._objNewRoarEffects = &roarEffects;
}

/// A button whose fading group is the one the screen shows, hides and fades.
FadingGroup& OfferButton(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         const char* caption, glm::vec4 color, const Ref<GotchaScene>& screen,
                         void (GotchaScene::*onClick)()) {
    // The handler comes in as a member pointer, so one function serves all four buttons. The
    // listener copies the Ref and the pointer, which keeps both valid after this call returns.
    Button& button = UiBuilder::MakeButton(parent, name, anchor, position, size, caption, color);
    button.AddListener([screen, onClick] {
        if (GotchaScene* s = screen.get()) (s->*onClick)();
    });
    // The group sits on the button's own object, so the returned reference is enough to fade the
    // button and to reach the object that is switched off below.
    FadingGroup& group = UiBuilder::AddGroup(button.sceneObject());
    button.sceneObject().SetActive(false);
    return group;
}

/// The four stat bars of the revealed boss, each with its name and number.
CharacterInfoGroupController& BuildStats(SceneObject& parent) {
    SceneObject& panel =
        UiBuilder::Element(parent, "InfoGroup", UiBuilder::Center, glm::vec2(400.f, 10.f), glm::vec2(400.f, 280.f));
    UiBuilder::AddImage(panel, UiBuilder::PanelColor);
    CharacterInfoGroupController& info = panel.AddComponent<CharacterInfoGroupController>();
    // Each entry points at the Ref fields of the info component, so the loop can build a row and
    // store its bar and number without a case for each stat. A further stat needs one more entry
    // and a taller panel.
    struct Row {
        const char* name;
        const char* caption;
        Ref<Image>* bar;
        Ref<TextLabel>* number;
    } rows[] = {{"HP", "HEALTH", &info._sldHP, &info._lblHP},
                {"AP", "ATTACK", &info._sldAP, &info._lblAP},
                {"AS", "ATTACK SPEED", &info._sldAS, &info._lblAS},
                {"MS", "MOVE SPEED", &info._sldMS, &info._lblMS}};
    // Rows start at 24, 86, 148 and 210. The last track begins at 240 and ends at 256, leaving the
    // same margin of 24 below it in the 280-unit panel.
    float y = 24.f;
    for (const Row& row : rows) {
        SceneObject& caption =
            UiBuilder::Element(panel, std::string(row.name) + "Caption", UiBuilder::TopLeft, {24.f, y}, {260.f, 26.f});
        UiBuilder::AddText(caption, row.caption, 20.f, glm::vec4(0.8f, 0.8f, 0.82f, 1.f)).alignment =
            TextAlignment::Left;
        SceneObject& number =
            UiBuilder::Element(panel, std::string(row.name) + "Number", UiBuilder::TopRight, {-24.f, y}, {110.f, 26.f});
        TextLabel& value = UiBuilder::AddText(number, "", 22.f);
        value.alignment = TextAlignment::Right;
        value.bold = true;
        *row.number = &value;
        SceneObject& track = UiBuilder::Element(panel, std::string(row.name) + "Track", UiBuilder::TopLeft,
                                                {24.f, y + 30.f}, {352.f, 16.f});
        UiBuilder::AddImage(track, glm::vec4(0.f, 0.f, 0.f, 0.5f));
        SceneObject& fillObj = UiBuilder::Panel(track, "Fill");
        Image& fill = UiBuilder::AddImage(fillObj, UiBuilder::AccentColor);
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.SetFillAmount(0.f);
        *row.bar = &fill;
        y += 62.f;
    }
    panel.SetActive(false);
    return info;
}

}  // namespace

void SummonSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    SceneObject& holder = engine.CreateObject("Gotcha");
    GotchaScene& screen = holder.AddComponent<GotchaScene>();
    Ref<GotchaScene> ref(&screen);
    screen._quitGameWindow = &quitDialog;

    // The root carries the summon sequence; its events reach the screen through the receiver.
    SceneObject& root = engine.CreateObject("GotchaRoot", &holder.transform());
    // Animator and receiver share the root object, so the sequence's events arrive at the
    // receiver, which passes them on to its target.
    root.AddComponent<Animator>(LobbyAnimations::SummonSequence());
    root.AddComponent<GotchaAnimationEventReceiver>()._target = ref;
    screen._objRoot = &root;

    BuildStage(engine, root, screen);

    // Order 40 puts the canvas over the title's 10 and under the service overlays' 80, so a video
    // started from here covers it.
    Canvas& canvas = UiBuilder::MakeCanvas(engine, "Canvas", 40, &root.transform());
    SceneObject& canvasObj = canvas.sceneObject();
    SceneObject& guide = UiBuilder::Element(canvasObj, "Guide", UiBuilder::Bottom, {0.f, -60.f}, {600.f, 50.f});
    UiBuilder::AddText(guide, "Summoning...", 30.f, glm::vec4(1.f, 1.f, 1.f, 0.8f));
    screen._cvgGuide = &UiBuilder::AddGroup(guide);
    // Relies on BuildStage having run, since that is where _buildUp is set. Screen and build-up
    // then share the same group.
    if (SummonBuildUp* buildUp = screen._buildUp.get()) buildUp->_cvgGuide = screen._cvgGuide;
    guide.SetActive(false);

    // What the reveal fades in: the labels, the stats and the buttons.
    SceneObject& ui = UiBuilder::Panel(canvasObj, "UI");
    FadingGroup& uiGroup = UiBuilder::AddGroup(ui, 0.f);
    // The group starts fully transparent, and a button that can't be seen must not react to
    // presses.
    uiGroup.interactable = false;
    screen._cvgUI = &uiGroup;

    SceneObject& newLabel = UiBuilder::Element(ui, "New", UiBuilder::Top, {0.f, 6.f}, {360.f, 72.f});
    TextLabel& newText = UiBuilder::AddText(newLabel, "NEW", 60.f, NewColor);
    newText.bold = true;
    // A dark rim keeps the yellow readable over the burst's light.
    newText.outlineColor = glm::vec4(0.08f, 0.05f, 0.f, 1.f);
    newText.outlineWidth = 3.f;
    newLabel.SetActive(false);
    screen._objNew = &newLabel;

    SceneObject& obtained = UiBuilder::Element(ui, "Obtained", UiBuilder::Top, {0.f, 8.f}, {560.f, 66.f});
    UiBuilder::AddImage(obtained, UiBuilder::PanelColor);
    UiBuilder::AddText(UiBuilder::Panel(obtained, "Caption"), "ALREADY OBTAINED", 38.f,
                       glm::vec4(0.85f, 0.85f, 0.88f, 1.f))
        .bold = true;
    // The caption has a group of its own, so it can fade separately from the rest of the
    // interface. It takes the same place as NEW, so the two are alternatives.
    screen._cvgObtained = &UiBuilder::AddGroup(obtained);
    obtained.SetActive(false);

    // The boss's name under the NEW or ALREADY OBTAINED label, over the boss's head: high and
    // short enough to clear a tall boss's hat on a phone as wide as 19.5 : 9, where the stage's
    // camera shows the boss larger against the screen's height than at 16 : 9.
    // A dark copy just behind it keeps it readable over the glow.
    SceneObject& nameShadow = UiBuilder::Element(ui, "NameShadow", UiBuilder::Top, {3.f, 79.f}, {900.f, 58.f});
    // Starts with no text and a fully transparent colour; the TextShadow works from the label
    // named as its source. Its offset of 3 units each way comes from the position, 79 against 76.
    UiBuilder::AddText(nameShadow, "", 46.f, glm::vec4(0.f)).bold = true;
    TextShadow& shadow = nameShadow.AddComponent<TextShadow>();
    SceneObject& nameObj = UiBuilder::Element(ui, "Name", UiBuilder::Top, {0.f, 76.f}, {900.f, 58.f});
    TextLabel& name = UiBuilder::AddText(nameObj, "", 46.f);
    name.bold = true;
    // Can be set only here, because the shadow is created before the name it copies.
    shadow.source = &name;
    screen._lblName = &name;

    screen._infoGroup = &BuildStats(ui);

    // The two corner buttons and the wide one between them need 2 * (40 + 220) + 520 = 1040 units
    // of canvas width before they touch.
    const glm::vec2 small{220.f, 76.f};
    screen._cvgBtnBack = &OfferButton(ui, "BtnBack", UiBuilder::BottomLeft, {40.f, -40.f}, small, "BACK",
                                      UiBuilder::QuietColor, ref, &GotchaScene::OnBtnBackClick);
    screen._cvgBtnSelect = &OfferButton(ui, "BtnSelect", UiBuilder::BottomRight, {-40.f, -40.f}, small, "SELECT",
                                        UiBuilder::AccentColor, ref, &GotchaScene::OnBtnSelectClick);
    const glm::vec2 wide{520.f, 76.f};
    const glm::vec4 videoColor{0.16f, 0.45f, 0.3f, 1.f};
    screen._cvgBtnOnce = &OfferButton(ui, "BtnOnce", UiBuilder::Bottom, {0.f, -40.f}, wide,
                                      "Watch a video: summon again", videoColor, ref, &GotchaScene::OnBtnOnceClick);
    // Has the same anchor, position and size as BtnOnce, so the two would overlap if both were
    // active. Both start inactive, and the screen picks which offer to show.
    screen._cvgBtnTwice =
        &OfferButton(ui, "BtnTwice", UiBuilder::Bottom, {0.f, -40.f}, wide, "Watch a video: a sure new boss",
                     videoColor, ref, &GotchaScene::OnBtnTwiceClick);

    // Comes last and hides stage, canvas and animator in one step. The holder stays active, so the
    // screen component can switch the root on when a summon begins.
    root.SetActive(false);
}

}  // namespace horde
