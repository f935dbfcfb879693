/*
 * Builds a fixed scene of lit shapes, a line ring, particles and UI widgets, and shows it in a
 * window. The run first opens the window, then sets up the engine, reads the window's size, hands
 * a GL renderer to the render system and only then builds the scene and starts the loop. Small
 * helpers create the shapes, materials and UI elements, and two components animate the box and the
 * timer. Objects belong to the engine passed in, so the scene builder keeps nothing itself and can
 * be used with another engine.
 */
#include "support/RenderDemo.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace horde {

namespace {

// Turns its object about the vertical axis. Scaling by the frame time keeps the speed independent
// of the frame rate: at 60 frames a second, 45 degrees per second is 0.75 degrees a frame and a
// full turn takes 8 seconds.
class Spinner : public Component {
public:
    float degreesPerSecond = 45.f;
    void Update() override { transform().Rotate(glm::vec3(0.f, degreesPerSecond * Time::deltaTime(), 0.f)); }
};

// Drives the fill of an Image on the same object, and does nothing if there is none.
class RadialSweep : public Component {
public:
    void Update() override {
        if (auto* image = sceneObject().GetComponent<Image>()) {
            // The fill runs from 0 up to 1 and starts over every 4 seconds: at 5 seconds, 5 * 0.25
            // = 1.25 leaves 0.25.
            image->SetFillAmount(std::fmod(Time::time() * 0.25f, 1.f));
        }
    }
};

// Each call makes a new material. Shapes that should share one must be given the same pointer, as
// the sphere and the capsule are with `blue`.
std::shared_ptr<Material> Colored(glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", color);
    return m;
}

// Creates an object without a parent that draws the named mesh with one material. The object is
// returned so the caller can add components to it, as the spinning box does.
SceneObject& Shape(Engine& engine, const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                   std::shared_ptr<Material> material) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials.push_back(std::move(material));
    return o;
}

// The same anchor goes to Place twice. Elements at an edge use offsets that point inwards, with y
// growing downwards: Timer at anchor {1, 1} has {-40, -40}, Minimap at {1, 0} has {-24, 24}.
SceneObject& UiElement(Engine& engine, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    SceneObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Place(anchor, anchor, position, size);
    return o;
}

}  // namespace

void RenderDemo::BuildScene(Engine& engine) {
    RenderSettings& look = engine.Service<RenderSettings>();
    look.fog = true;
    look.fogColor = glm::vec4(0.62f, 0.66f, 0.72f, 1.f);
    // Seen from the camera, the spinning box is about 6 units away and stays in front of the fog;
    // the middle of the far ground edge, 36 units away, lies inside it, and the far corners, about
    // 47 units away, are past its end.
    look.fogStart = 12.f;
    look.fogEnd = 45.f;
    look.ambientLight = glm::vec4(0.38f, 0.38f, 0.44f, 1.f);
    look.skybox->SetColor("_Tint", glm::vec4(0.5f, 0.5f, 0.5f, 1.f));

    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0.f, 2.6f, -6.f});
    cameraObject.transform().LookAt({0.f, 0.6f, 0.f});
    cameraObject.AddComponent<Camera>().fieldOfView = 55.f;

    // Looks straight down from 20 units up and draws into the render target "Minimap" instead of
    // the screen. The UI image at the end of the HUD block shows that target through its sprite
    // name, so the two names must match.
    SceneObject& topObject = engine.CreateObject("Minimap Camera");
    topObject.transform().SetPosition({0.f, 20.f, 0.f});
    topObject.transform().SetEulerAngles({90.f, 0.f, 0.f});
    Camera& top = topObject.AddComponent<Camera>();
    top.orthographic = true;
    top.orthographicSize = 6.f;
    top.renderTarget = "Minimap";
    top.clearFlags = Camera::ClearFlags::SolidColor;
    top.backgroundColor = glm::vec4(0.1f, 0.12f, 0.16f, 1.f);
    // Square like the 200 by 200 image that shows it, so the picture is not stretched.
    engine.Service<RenderSystem>().SetRenderTargetSize("Minimap", 256, 256);

    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.f, -35.f, 0.f});
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.color = glm::vec4(1.f, 0.96f, 0.88f, 1.f);
    sunLight.intensity = 0.9f;

    // The type is left at its default, unlike the sun's. With a range of 5 the lamp reaches the
    // box (about 2.7 away) and the cylinder (about 2.3), while the sphere's centre, about 5.1
    // away, is just outside.
    SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.transform().SetPosition({2.2f, 1.2f, -1.6f});
    Light& lampLight = lamp.AddComponent<Light>();
    lampLight.color = glm::vec4(1.f, 0.35f, 0.2f, 1.f);
    lampLight.intensity = 1.6f;
    lampLight.range = 5.f;

    // A thickness of 0.2 centred at y = -0.1 puts the top of the ground at y = 0, the level the
    // other shapes are placed against.
    Shape(engine, "Ground", "Box", {0.f, -0.1f, 0.f}, {60.f, 0.2f, 60.f}, Colored({0.42f, 0.5f, 0.38f, 1.f}));
    auto crate = Colored({0.95f, 0.55f, 0.18f, 1.f});
    crate->SetColor("_BloodColor", glm::vec4(0.8f, 0.f, 0.f, 0.f));
    Shape(engine, "Spinning Box", "Box", {0.f, 0.9f, 0.f}, glm::vec3(1.2f), crate).AddComponent<Spinner>();
    // Shared by the sphere and the capsule, so a change to it shows on both.
    auto blue = Colored({0.3f, 0.55f, 0.95f, 1.f});
    Shape(engine, "Sphere", "Sphere", {-2.4f, 0.5f, 0.5f}, glm::vec3(1.f), blue);
    Shape(engine, "Cylinder", "Cylinder", {2.4f, 0.5f, 0.6f}, glm::vec3(1.f), Colored({0.85f, 0.85f, 0.9f, 1.f}));
    Shape(engine, "Capsule", "Capsule", {-1.2f, 1.f, 2.2f}, glm::vec3(2.f), blue);
    Shape(engine, "Cone", "Cone", {1.3f, 0.5f, 2.4f}, glm::vec3(1.f), Colored({0.9f, 0.8f, 0.25f, 1.f}));
    // See-through takes two steps here: an alpha below 1 in the colour and SetTransparent on the
    // material.
    auto glass = Colored({0.6f, 0.9f, 1.f, 0.35f});
    glass->SetTransparent();
    Shape(engine, "Glass", "Box", {-1.3f, 0.6f, -1.8f}, {0.9f, 1.2f, 0.2f}, glass);
    auto glow = Colored({0.2f, 0.2f, 0.2f, 1.f});
    glow->SetColor("_EmissionColor", glm::vec4(0.2f, 0.9f, 0.4f, 1.f));
    // The 24 posts share one mesh and one material, which lets them be drawn as instances. The
    // angle is a fraction of 2 pi: post 6 is at 90 degrees, {0, 0.4, 7}. Dividing by 24 puts the
    // last post at 345 degrees, so none falls on the first.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) / 24.f * 6.2831853f;
        Shape(engine, "Post", "Box", {7.f * std::cos(a), 0.4f, 7.f * std::sin(a)}, {0.3f, 0.8f, 0.3f}, glow);
    }

    SceneObject& ring = engine.CreateObject("Safe Circle");
    LineRenderer& line = ring.AddComponent<LineRenderer>();
    // The count is set first because the points are then filled in by index.
    line.SetPositionCount(48);
    for (int i = 0; i < 48; ++i) {
        const float a = static_cast<float>(i) / 48.f * 6.2831853f;
        // Raised 0.05 above the ground's top so the line does not lie in the same plane as it.
        line.SetPosition(i, {4.f * std::cos(a), 0.05f, 4.f * std::sin(a)});
    }
    // Joins the last point, at 352.5 degrees, to the first; without it the ring would have a gap
    // of one 7.5 degree step.
    line.loop = true;
    line.width = 0.15f;
    line.color = glm::vec4(0.2f, 0.6f, 1.f, 0.9f);

    // Sits 0.9 below the lamp. At 30 particles a second living 1.5 seconds each, about 45 are
    // alive at once, and the end alpha of 0 makes them fade out instead of vanishing suddenly.
    SceneObject& smoke = engine.CreateObject("Sparks");
    smoke.transform().SetPosition({2.2f, 0.3f, -1.6f});
    ParticleEffect& fx = smoke.AddComponent<ParticleEffect>();
    fx.looping = true;
    fx.shape = ParticleEffect::Shape::Trail;
    fx.ratePerSecond = 30.f;
    fx.speed = 1.2f;
    fx.startSize = 0.25f;
    fx.endSize = 0.6f;
    fx.particleLifetime = 1.5f;
    fx.startColor = glm::vec4(1.f, 0.7f, 0.2f, 0.9f);
    fx.endColor = glm::vec4(0.4f, 0.4f, 0.4f, 0.f);

    SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& ui = canvasObject.transform();
    auto& title = UiElement(engine, ui, "Title", {0.5f, 0.f}, {0.f, 24.f}, {900.f, 60.f}).AddComponent<TextLabel>();
    // The colour tags check that one label can draw in several colours.
    title.SetText("Horde renderer: <color=#ff5040>lit</color>, <color=#60c0ff>instanced</color> and fogged");
    title.fontSize = 40.f;
    title.bold = true;
    auto& body = UiElement(engine, ui, "Body", {0.f, 1.f}, {24.f, -24.f}, {420.f, 120.f}).AddComponent<TextLabel>();
    // Longer than its 420 wide rectangle at this size, so it has to wrap; the accented letters
    // check text outside ASCII.
    body.SetText("Wrapped text sits in its rectangle, left aligned at the bottom of the screen. Ünïcödé too.");
    body.fontSize = 24.f;
    body.alignment = TextAlignment::BottomLeft;
    auto& buttonImage = UiElement(engine, ui, "Button", {0.5f, 1.f}, {0.f, -30.f}, {260.f, 80.f}).AddComponent<Image>();
    buttonImage.sprite = "UI/Button";
    buttonImage.color = glm::vec4(0.15f, 0.6f, 0.3f, 0.95f);
    buttonImage.sceneObject().AddComponent<Button>();  // darkens while held
    engine.Service<UISystem>();
    // A child of the button with the same size, so the caption is centred on it and moves with it.
    auto& caption = UiElement(engine, buttonImage.transform(), "Caption", {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 80.f})
                        .AddComponent<TextLabel>();
    caption.SetText("PLAY");
    caption.fontSize = 36.f;
    caption.bold = true;
    auto& timer = UiElement(engine, ui, "Timer", {1.f, 1.f}, {-40.f, -40.f}, {90.f, 90.f});
    auto& sweep = timer.AddComponent<Image>();
    sweep.sprite = "UI/Circle";
    sweep.color = glm::vec4(1.f, 0.8f, 0.2f, 0.8f);
    sweep.fillMethod = Image::FillMethod::Radial360;
    // Has to be on the same object as the Image, since it looks the image up there each frame.
    timer.AddComponent<RadialSweep>();
    auto& ringImage = UiElement(engine, ui, "Ring", {1.f, 1.f}, {-150.f, -40.f}, {90.f, 90.f}).AddComponent<Image>();
    ringImage.sprite = "UI/Ring";
    auto& splash = UiElement(engine, ui, "Blood", {1.f, 1.f}, {-260.f, -40.f}, {100.f, 100.f}).AddComponent<Image>();
    splash.sprite = "UI/BloodSplash";
    splash.color = glm::vec4(0.6f, 0.f, 0.f, 0.85f);
    auto& bar = UiElement(engine, ui, "Health", {0.f, 0.f}, {24.f, 100.f}, {300.f, 22.f}).AddComponent<Image>();
    bar.color = glm::vec4(0.9f, 0.15f, 0.15f, 1.f);
    bar.fillMethod = Image::FillMethod::Horizontal;
    // Shows 70 percent of the bar, 210 of its 300 units.
    bar.SetFillAmount(0.7f);
    auto& minimap = UiElement(engine, ui, "Minimap", {1.f, 0.f}, {-24.f, 24.f}, {200.f, 200.f}).AddComponent<Image>();
    minimap.sprite = "rt:Minimap";

    // The editing widgets: an open drop-down, a field being typed into, and a clipped strip.
    auto& quality = UiElement(engine, ui, "Quality", {0.f, 0.f}, {24.f, 150.f}, {240.f, 50.f});
    quality.AddComponent<Image>().color = glm::vec4(0.18f, 0.2f, 0.26f, 0.95f);
    DropDown& drop = quality.AddComponent<DropDown>();
    drop.options = {"Low", "Medium", "High"};
    drop.itemHeight = 44.f;
    // The value is an index into the options set above, so 1 selects "Medium".
    drop.SetValueWithoutNotify(1);
    // Opened from the start, so the list can be seen without a click.
    drop.Show();
    auto& field = UiElement(engine, ui, "Name Field", {0.f, 0.f}, {290.f, 150.f}, {280.f, 50.f});
    field.AddComponent<Image>().color = glm::vec4(0.95f, 0.95f, 0.95f, 0.9f);
    auto& fieldText =
        UiElement(engine, field.transform(), "Text", {0.f, 0.5f}, {12.f, 0.f}, {256.f, 50.f}).AddComponent<TextLabel>();
    fieldText.fontSize = 26.f;
    fieldText.alignment = TextAlignment::Left;
    fieldText.color = glm::vec4(0.1f, 0.1f, 0.12f, 1.f);
    TextInput& input = field.AddComponent<TextInput>();
    // The input works through a separate label, so the label is made and linked before the text is
    // set.
    input.textComponent = &fieldText;
    input.SetTextWithoutNotify("Survivor");
    input.Focus();
    auto& strip = UiElement(engine, ui, "Strip", {0.f, 0.f}, {290.f, 220.f}, {280.f, 70.f});
    strip.AddComponent<Image>().color = glm::vec4(0.f, 0.f, 0.f, 0.4f);
    ScrollList& scroll = strip.AddComponent<ScrollList>();
    // The content is 600 wide in a strip of 280, which leaves 320 to scroll. Six cells 100 apart
    // and 90 wide, starting at 10, end exactly at 600.
    auto& stripContent = UiElement(engine, strip.transform(), "Content", {0.f, 0.f}, {0.f, 0.f}, {600.f, 70.f});
    scroll.content = stripContent.GetComponent<RectTransform>();
    for (int i = 0; i < 6; ++i) {
        auto& cell = UiElement(engine, stripContent.transform(), "Cell", {0.f, 0.5f},
                               {10.f + 100.f * static_cast<float>(i), 0.f}, {90.f, 56.f})
                         .AddComponent<Image>();
        cell.sprite = "UI/Button";
        cell.color = glm::vec4(0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.9f - 0.1f * static_cast<float>(i), 1.f);
    }
    scroll.SetNormalizedPosition(0.3f);
}

// Fails with the window's or the renderer's error if either cannot be created; otherwise returns
// Ok once the loop ends.
Status RenderDemo::Run(const WindowConfig& config, long frames) {
    auto window = Window::Create(config);
    if (!window) return Status::Fail(window.error());
    Status result = Status::Ok();
    {
        // The engine (and with it the GL backend) goes before the window and its context.
        Engine engine;
        EventPump events;
        // Pumped once before the loop so that the screen size read on the next line is the
        // window's.
        events.Pump(engine.input(), engine.screen(), window.value().get());
        // Half of a 1280 by 720 window is 640 by 360. The lower limit of 1 keeps the size valid
        // when the window reports a width or height of 0 or 1.
        Application::SetResolution(std::max(engine.screen().width / 2, 1), std::max(engine.screen().height / 2, 1),
                                   config.fullscreen);
        // Needs the GL context of the window created above.
        auto renderer = GLRenderer::Create();
        if (!renderer) return Status::Fail(renderer.error());
        Log::Info("Rendering with " + renderer.value()->description() + ".");
        engine.Service<RenderSystem>().SetBackend(std::move(renderer.value()));
        BuildScene(engine);
        GameLoop loop(engine, *window.value(), events);
        loop.afterStep = [&engine] {
            // The scene follows the window's size at the game's half resolution.
            const ScreenState& s = engine.screen();
            // Compares first, so the resolution is set again only after the size has changed.
            if (s.renderWidth != std::max(s.width / 2, 1) || s.renderHeight != std::max(s.height / 2, 1)) {
                Application::SetResolution(std::max(s.width / 2, 1), std::max(s.height / 2, 1), s.fullScreen);
            }
        };
        loop.Run(frames);
    }
    return result;
}

}  // namespace horde
