#include "content/scenes/CharacterWindowSection.h"

#include <memory>
#include <string>

#include "content/creatures/LobbyAnimations.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "game/data/CreatureMasterData.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/CharacterWindow.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

namespace {
constexpr const char* RenderTarget = "CharRender";
// The row lives far below the city and the lobby, beyond every other camera's far plane, so it
// stays out of their pictures even before their masks leave its layer out.
constexpr glm::vec3 RenderGroupPosition{0.f, -2000.f, 0.f};
// The picture of the focused boss, canvas units; the render target has the same shape.
constexpr glm::vec2 PictureSize{640.f, 560.f};
constexpr glm::vec2 PictureCentre{-180.f, 10.f};
constexpr int RenderTargetScale = 2;  // pixels per canvas unit at the reference size
// One swipe of this many canvas units moves the focus on by one boss.
constexpr float ListItemWidth = 300.f;
// The arrows sit over the picture: see-through enough to leave the neighbours visible.
constexpr glm::vec4 ArrowColor{0.3f, 0.32f, 0.36f, 0.9f};  // a bright picture behind keeps the arrow readable

/// A stat row: the caption and the number on one line, the bar across beneath them.
void StatRow(SceneObject& panel, const char* caption, float y, Ref<Image>& bar, Ref<TextLabel>& number) {
    SceneObject& row = UiBuilder::Element(panel, caption, UiBuilder::Top, {0.f, y}, {352.f, 58.f});
    SceneObject& name = UiBuilder::Element(row, "Caption", UiBuilder::TopLeft, {0.f, 0.f}, {260.f, 34.f});
    UiBuilder::AddText(name, caption, 22.f, glm::vec4(0.78f, 0.79f, 0.84f, 1.f)).alignment = TextAlignment::Left;
    SceneObject& value = UiBuilder::Element(row, "Number", UiBuilder::TopRight, {0.f, 0.f}, {110.f, 34.f});
    TextLabel& valueText = UiBuilder::AddText(value, "", 26.f);
    valueText.alignment = TextAlignment::Right;
    valueText.bold = true;
    number = &valueText;
    SceneObject& track = UiBuilder::Element(row, "Track", UiBuilder::BottomLeft, {0.f, -4.f}, {352.f, 16.f});
    UiBuilder::AddImage(track, glm::vec4(0.04f, 0.045f, 0.06f, 1.f));
    SceneObject& fillObj = UiBuilder::Panel(track, "Fill");
    Image& fill = UiBuilder::AddImage(fillObj, UiBuilder::AccentColor);
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.f);
    bar = &fill;
}

/// A box of the stage the row stands on, group space.
void StageBox(SceneObject& parent, const char* name, glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.SetLayer(parent.layer());
    obj.transform().SetLocalPosition(centre);
    obj.transform().SetLocalScale(size);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.mesh = "Box";
    r.castShadows = false;
    auto material = std::make_shared<Material>("Standard");
    material->SetColor("_Color", color);
    r.sharedMaterials = {std::move(material)};
}

Button& Bind(Button& button, const Ref<CharacterWindow>& window, void (CharacterWindow::*action)()) {
    button.AddListener([window, action] {
        if (CharacterWindow* w = window.get()) (w->*action)();
    });
    return button;
}

/// The boss row and its camera, switched on only while the window is open.
void BuildRenderGroup(Engine& engine, CharacterWindow& window) {
    const int layer = engine.NameToLayer(CharacterWindow::RenderLayer);
    SceneObject& group = engine.CreateObject("CharRenderGroup");
    group.transform().SetLocalPosition(RenderGroupPosition);
    group.SetLayer(layer);

    // The models stand at -0.5 per boss along the root's x and the camera moves +0.5 per boss
    // along its own: turning the root half round makes those one direction, and faces the
    // models towards the camera. Far models (local z -1) end up behind the focused one.
    SceneObject& modelRoot = engine.CreateObject("ModelRoot", &group.transform());
    modelRoot.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    modelRoot.SetLayer(layer);

    // The focused boss stands at the group's origin line (z 0), the far row one unit behind and
    // 0.4 up: a low stage in front and a raised step at the back, as long as the row.
    const float rowLength = 0.5f * static_cast<float>(CreatureMasterData::GetZombieBosses().size());
    const float stageX = 0.5f * rowLength - 0.25f;
    StageBox(group, "Stage", {stageX, -0.05f, -0.6f}, {rowLength + 6.f, 0.1f, 2.4f},
             glm::vec4(0.2f, 0.18f, 0.19f, 1.f));
    StageBox(group, "Step", {stageX, 0.15f, 1.3f}, {rowLength + 6.f, 0.5f, 1.4f}, glm::vec4(0.16f, 0.14f, 0.15f, 1.f));
    StageBox(group, "Backdrop", {stageX, 1.5f, 2.3f}, {rowLength + 10.f, 6.f, 0.2f},
             glm::vec4(0.13f, 0.1f, 0.11f, 1.f));

    SceneObject& rig = engine.CreateObject("CameraRig", &group.transform());
    // Level with the focused boss's middle, far enough back that a whole boss and the bosses
    // beside it fit.
    rig.transform().SetLocalPosition({0.f, 1.2f, -6.2f});
    SceneObject& camObj = engine.CreateObject("RenderCamera", &rig.transform());
    Camera& camera = camObj.AddComponent<Camera>();
    camera.renderTarget = RenderTarget;
    camera.cullingMask = static_cast<std::uint32_t>(LayerMask::Bit(layer));
    camera.fieldOfView = 32.f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 30.f;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = glm::vec4(0.11f, 0.1f, 0.12f, 1.f);
    // A lamp that travels with the camera, so the row is lit whatever the lobby's sun does.
    SceneObject& lampObj = engine.CreateObject("Lamp", &camObj.transform());
    lampObj.transform().SetLocalPosition({0.f, 1.5f, 2.f});
    Light& lamp = lampObj.AddComponent<Light>();
    lamp.type = Light::Type::Point;
    lamp.range = 9.f;
    lamp.intensity = 1.2f;

    engine.Service<RenderSystem>().SetRenderTargetSize(RenderTarget,
                                                       static_cast<int>(PictureSize.x) * RenderTargetScale,
                                                       static_cast<int>(PictureSize.y) * RenderTargetScale);
    window._objRenderGroup = &group;
    window._trfModelRoot = &modelRoot;
    window._trfRenderCam = &camObj;
    window._animAC = LobbyAnimations::Showcase();
    group.SetActive(false);
    modelRoot.SetActive(false);
}
}  // namespace

void CharacterWindowSection::Build(Engine& engine, TitleSceneController& title) {
    // Over the lobby, under the dialogs.
    SceneObject& canvas = UiBuilder::MakeCanvas(engine, "CharacterWindowCanvas", 60).sceneObject();
    SceneObject& windowObj = UiBuilder::Panel(canvas, "CharacterWindow");
    SceneObject& root = UiBuilder::Panel(windowObj, "Root");
    UiBuilder::AddImage(root, glm::vec4(0.05f, 0.055f, 0.07f, 0.97f));
    FadingGroup& rootGroup = UiBuilder::AddGroup(root, 0.f);

    // Wiring first: the window connects to its list when its creation runs.
    CharacterWindow& window = windowObj.AddComponent<CharacterWindow>();
    window._cvgRoot = &rootGroup;
    Ref<CharacterWindow> ref(&window);
    BuildRenderGroup(engine, window);

    SceneObject& frame =
        UiBuilder::Element(root, "PictureFrame", UiBuilder::Center, PictureCentre, PictureSize + glm::vec2(8.f));
    UiBuilder::AddImage(frame, glm::vec4(0.25f, 0.08f, 0.07f, 1.f));
    SceneObject& picture = UiBuilder::Element(root, "Picture", UiBuilder::Center, PictureCentre, PictureSize);
    window._imgChar = &UiBuilder::AddImage(picture, glm::vec4(1.f), std::string("rt:") + RenderTarget);

    SceneObject& nameObj = UiBuilder::Element(root, "Name", UiBuilder::Top, {0.f, 14.f}, {760.f, 64.f});
    TextLabel& name = UiBuilder::AddText(nameObj, "", 48.f);
    name.bold = true;
    window._lblName = &name;

    // The swipe area: as wide as the window, as tall as the picture. A list item is one boss;
    // the spacer the window adds lets the last boss come to where the first one starts.
    SceneObject& viewport =
        UiBuilder::Element(root, "BossList", UiBuilder::Center, {0.f, PictureCentre.y}, {1280.f, PictureSize.y});
    RectTransform& viewportRt = *viewport.GetComponent<RectTransform>();
    viewportRt.anchorMin.x = 0.f;
    viewportRt.anchorMax.x = 1.f;
    viewportRt.offsetMin.x = 0.f;
    viewportRt.offsetMax.x = 0.f;
    ScrollList& list = viewport.AddComponent<ScrollList>();
    SceneObject& content = engine.CreateObject("Content", &viewport.transform());
    content.SetLayer(viewport.layer());
    RectTransform& contentRt = content.AddComponent<RectTransform>();
    contentRt.anchorMin = {0.f, 0.f};
    contentRt.anchorMax = {0.f, 1.f};
    contentRt.offsetMin = {0.f, 0.f};
    contentRt.offsetMax = {ListItemWidth, 0.f};
    list.content = &contentRt;
    window._scrollList = &list;
    window._rctCharScrollViewRoot = &contentRt;
    SceneObject& itemTemplate =
        UiBuilder::Element(root, "ListItemTemplate", UiBuilder::TopLeft, {0.f, 0.f}, {ListItemWidth, PictureSize.y});
    itemTemplate.SetActive(false);
    window._listItemTemplate = itemTemplate.GetComponent<RectTransform>();

    // Buttons after the list, so they draw over it and take the pointer first.
    Bind(UiBuilder::MakeButton(root, "BtnPrevious", UiBuilder::Center,
                               {PictureCentre.x - PictureSize.x / 2.f + 52.f, PictureCentre.y}, {72.f, 120.f}, "<",
                               ArrowColor),
         ref, &CharacterWindow::BtnPrevious);
    Bind(UiBuilder::MakeButton(root, "BtnNext", UiBuilder::Center,
                               {PictureCentre.x + PictureSize.x / 2.f - 52.f, PictureCentre.y}, {72.f, 120.f}, ">",
                               ArrowColor),
         ref, &CharacterWindow::BtnNext);
    Bind(UiBuilder::MakeButton(root, "BtnClose", UiBuilder::TopRight, {-20.f, 20.f}, {72.f, 72.f}, "X",
                               UiBuilder::QuietColor),
         ref, &CharacterWindow::BtnClose);

    SceneObject& stats = UiBuilder::Element(root, "Stats", UiBuilder::Center, {400.f, -50.f}, {400.f, 300.f});
    UiBuilder::AddImage(stats, UiBuilder::PanelColor);
    CharacterInfoGroupController& info = stats.AddComponent<CharacterInfoGroupController>();
    StatRow(stats, "HEALTH", 24.f, info._sldHP, info._lblHP);
    StatRow(stats, "ATTACK", 92.f, info._sldAP, info._lblAP);
    StatRow(stats, "ATTACK SPEED", 160.f, info._sldAS, info._lblAS);
    StatRow(stats, "MOVE SPEED", 228.f, info._sldMS, info._lblMS);
    window._infoGroup = &info;

    Button& select = UiBuilder::MakeButton(root, "BtnSelect", UiBuilder::Center, {400.f, 170.f}, {320.f, 88.f},
                                           "SELECT", UiBuilder::AccentColor);
    Bind(select, ref, &CharacterWindow::OnBtnSelectClick);
    window._objBtnSelect = &select.sceneObject();
    SceneObject& selected = UiBuilder::Element(root, "Selected", UiBuilder::Center, {400.f, 170.f}, {320.f, 88.f});
    UiBuilder::AddImage(selected, glm::vec4(0.14f, 0.42f, 0.22f, 1.f), "UI/Button");
    SceneObject& selectedText = UiBuilder::Panel(selected, "Caption");
    UiBuilder::AddText(selectedText, "SELECTED", 30.f).bold = true;
    window._objSelected = &selected;
    select.sceneObject().SetActive(false);
    selected.SetActive(false);

    root.SetActive(false);
    title._charWindow = &window;
}

}  // namespace horde
