/*
 * Assembles a full-screen lobby window that shows a 3D model as a flat picture. A separate group
 * far from the lobby holds the model's root, a camera and a lamp; the camera draws into a named
 * render target, and an image in the result group displays it. The window component is added
 * first, because the button listeners and the render group's builder need it, and its fields are
 * filled as the parts are made. The root, the result group, the buttons, the animation and the
 * render group are all left inactive, so each has to be switched on before it shows.
 */
#include "content/scenes/GachaWindowSection.h"

#include <string>

#include "content/creatures/LobbyAnimations.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/lobby/GachaAnimation.h"
#include "game/lobby/GachaWindow.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

namespace {

/// Where the result model stands, seen only by the window's own camera: far below and beside
/// everything else, and on a layer no other camera draws.
constexpr glm::vec3 ModelPosition{-2000.f, -500.f, 0.f};
// The camera writes to this name and the result picture reads it behind the "rt:" prefix, so both
// must use the same constant.
constexpr const char* RenderTarget = "GachaRender";
constexpr glm::vec4 NewColor{1.f, 0.82f, 0.2f, 1.f};

// Returns the button's fading group rather than the button: the caller can fade it and still reach
// the object through the group. The button is left inactive.
FadingGroup& WindowButton(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          const char* caption, glm::vec4 color, const Ref<GachaWindow>& window,
                          void (GachaWindow::*onClick)()) {
    Button& button = UiBuilder::MakeButton(parent, name, anchor, position, size, caption, color);
    // The reference is captured by value and looked up again at each click, so a click after the
    // window is gone does nothing.
    button.AddListener([window, onClick] {
        if (GachaWindow* w = window.get()) (w->*onClick)();
    });
    FadingGroup& group = UiBuilder::AddGroup(button.sceneObject());
    button.sceneObject().SetActive(false);
    return group;
}

// Model root, camera and lamp share one parent, so switching that parent on or off handles all
// three together.
void BuildRenderGroup(Engine& engine, GachaWindow& window) {
    SceneObject& group = engine.CreateObject("GachaWindowRender");
    group.transform().SetPosition(ModelPosition);
    const int layer = engine.NameToLayer(GachaWindow::RenderLayer);
    SceneObject& modelRoot = engine.CreateObject("ModelRoot", &group.transform());
    // The camera stands on the negative z side, so the root is turned half round to make the model
    // face it.
    modelRoot.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    window._trfModelRoot = &modelRoot;

    SceneObject& cameraObj = engine.CreateObject("RenderCamera", &group.transform());
    cameraObj.transform().SetLocalPosition({0.f, 1.5f, -4.2f});
    // The target is a world position, hence the added ModelPosition, and the camera must already
    // be in place. It looks from 1.5 up to a point 1.2 up over 4.2 units, a tilt of about 4
    // degrees downwards.
    cameraObj.transform().LookAt(ModelPosition + glm::vec3(0.f, 1.2f, 0.f));
    Camera& camera = cameraObj.AddComponent<Camera>();
    camera.fieldOfView = 40.f;
    camera.farClipPlane = 20.f;
    camera.renderTarget = RenderTarget;
    // One bit per layer: layer 9 would give 512. The shift needs a layer number from 0 to 31.
    camera.cullingMask = 1u << layer;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = glm::vec4(0.f);  // the window's backdrop shows through

    SceneObject& lamp = engine.CreateObject("Lamp", &group.transform());
    lamp.transform().SetLocalPosition({0.6f, 2.5f, -2.f});
    Light& light = lamp.AddComponent<Light>();
    light.intensity = 1.6f;
    light.range = 7.f;

    group.SetActive(false);
    window._objRenderGroup = &group;
}

// The parts are stacked from back to front: glow with its rays, icon, then a white sheet over the
// whole panel that hides the others as its group fades up from 0.
GachaAnimation& BuildAnimation(SceneObject& parent) {
    SceneObject& root = UiBuilder::Panel(parent, "GachaAnimation");
    GachaAnimation& anim = root.AddComponent<GachaAnimation>();
    anim._cvgRoot = &UiBuilder::AddGroup(root);

    // The rays are children of the glow, so this one group fades them with it, and moving or
    // turning the glow carries them along.
    SceneObject& lights =
        UiBuilder::Element(root, "BackLights", UiBuilder::Center, glm::vec2(0.f), glm::vec2(520.f, 520.f));
    UiBuilder::AddImage(lights, glm::vec4(1.f, 0.55f, 0.2f, 0.35f), "UI/Circle");
    anim._cvgBackLights = &UiBuilder::AddGroup(lights, 0.f);
    anim._trfBackLights = &lights;
    for (int i = 0; i < 4; ++i) {
        // Rays cross the glow; the tween widens each one from nothing.
        const bool across = i % 2 == 0;
        SceneObject& ray = UiBuilder::Element(lights, "Ray" + std::to_string(i), UiBuilder::Center, glm::vec2(0.f),
                                              across ? glm::vec2(300.f, 10.f) : glm::vec2(10.f, 300.f));
        UiBuilder::AddImage(ray, glm::vec4(1.f, 0.9f, 0.6f, 0.6f));
        // Stored in index order: entries 0 and 2 are the flat rays, 300 by 10, and entries 1 and 3
        // the upright ones, 10 by 300.
        anim._trfBackLightRays.emplace_back(&ray);
    }

    SceneObject& icon = UiBuilder::Element(root, "Icon", UiBuilder::Center, glm::vec2(0.f), glm::vec2(200.f, 200.f));
    UiBuilder::AddImage(icon, UiBuilder::AccentColor, "UI/Circle");
    UiBuilder::AddText(UiBuilder::Panel(icon, "Mark"), "?", 120.f).bold = true;
    anim._trfIcon = &icon;

    SceneObject& shield = UiBuilder::Panel(root, "LightShield");
    UiBuilder::AddImage(shield, glm::vec4(1.f));
    anim._cvgLightShield = &UiBuilder::AddGroup(shield, 0.f);

    root.SetActive(false);
    return anim;
}

}  // namespace

void GachaWindowSection::Build(Engine& engine, TitleSceneController& title) {
    // Over the lobby, under the quit dialog and the services' overlays.
    SceneObject& canvas = UiBuilder::MakeCanvas(engine, "GachaWindowCanvas", 60).sceneObject();
    SceneObject& windowObj = UiBuilder::Panel(canvas, "GachaWindow");
    GachaWindow& window = windowObj.AddComponent<GachaWindow>();
    Ref<GachaWindow> ref(&window);
    window._animAC = LobbyAnimations::Showcase();

    SceneObject& root = UiBuilder::Panel(windowObj, "Root");
    UiBuilder::AddImage(root, glm::vec4(0.04f, 0.03f, 0.05f, 0.94f));
    window._cvgRoot = &UiBuilder::AddGroup(root, 0.f);

    SceneObject& result = UiBuilder::Panel(root, "ResultGroup");
    SceneObject& picture =
        UiBuilder::Element(result, "Character", UiBuilder::Center, glm::vec2(0.f, -10.f), glm::vec2(520.f, 520.f));
    window._imgChar = &UiBuilder::AddImage(picture, glm::vec4(1.f), std::string("rt:") + RenderTarget);

    // This label and the next one overlap at the top of the result, so only one should be active
    // at a time; both start hidden.
    SceneObject& newLabel =
        UiBuilder::Element(result, "New", UiBuilder::Top, glm::vec2(0.f, 30.f), glm::vec2(360.f, 100.f));
    UiBuilder::AddText(newLabel, "NEW", 84.f, NewColor).bold = true;
    newLabel.SetActive(false);
    window._objNew = &newLabel;
    SceneObject& obtained =
        UiBuilder::Element(result, "Obtained", UiBuilder::Top, glm::vec2(0.f, 40.f), glm::vec2(560.f, 80.f));
    UiBuilder::AddImage(obtained, UiBuilder::PanelColor);
    UiBuilder::AddText(UiBuilder::Panel(obtained, "Caption"), "ALREADY OBTAINED", 42.f).bold = true;
    obtained.SetActive(false);
    window._objObtained = &obtained;

    const glm::vec2 small{220.f, 76.f};
    const glm::vec2 wide{520.f, 76.f};
    const glm::vec4 videoColor{0.16f, 0.45f, 0.3f, 1.f};
    window._cvgBtnClose = &WindowButton(result, "BtnClose", UiBuilder::BottomLeft, {40.f, -40.f}, small, "CLOSE",
                                        UiBuilder::QuietColor, ref, &GachaWindow::OnBtnCloseClick);
    window._objBtnClose = &window._cvgBtnClose->sceneObject();
    window._cvgBtnSelect = &WindowButton(result, "BtnSelect", UiBuilder::BottomRight, {-40.f, -40.f}, small, "SELECT",
                                         UiBuilder::AccentColor, ref, &GachaWindow::OnBtnSelectClick);
    // This button and the next have the same anchor, offset and size. Showing both would put the
    // second over the first, so at most one should be active.
    window._cvgBtnOnce = &WindowButton(result, "BtnOnce", UiBuilder::Bottom, {0.f, -40.f}, wide,
                                       "Watch a video: summon again", videoColor, ref, &GachaWindow::OnBtnOnceClick);
    window._cvgBtnTwice =
        &WindowButton(result, "BtnTwice", UiBuilder::Bottom, {0.f, -40.f}, wide, "Watch a video: a sure new boss",
                      videoColor, ref, &GachaWindow::OnBtnTwiceClick);
    result.SetActive(false);
    window._objResultGroup = &result;

    // Made after the result group under the same root, so the animation draws over the result.
    window._gachaAnim = &BuildAnimation(root);
    BuildRenderGroup(engine, window);

    // Only the root is switched off; the parent carrying the window component stays active.
    root.SetActive(false);
    title._gachaWindow = ref;
}

}  // namespace horde
