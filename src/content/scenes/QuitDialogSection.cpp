/*
 * Builds the confirm dialog once and returns its window, for the caller to pass to the screens
 * that open it. The window component sits on an outer panel and the visible part on a root below
 * it, so hiding the root leaves the component active. The two buttons just forward their clicks to
 * the window.
 */
#include "content/scenes/QuitDialogSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/ui/QuitGameWindow.h"

namespace horde {

QuitGameWindow& QuitDialogSection::Build(Engine& engine) {
    // One dialog over every screen: each opener sets its mode, and what OK does, before showing it.
    SceneObject& canvas = UiBuilder::MakeCanvas(engine, "Dialogs", 70).sceneObject();
    SceneObject& windowObj = UiBuilder::Panel(canvas, "QuitDialog");
    QuitGameWindow& window = windowObj.AddComponent<QuitGameWindow>();
    SceneObject& root = UiBuilder::Panel(windowObj, "Root");
    // The dimmer fills the screen and keeps its raycastTarget, so taps outside the box stop here
    // instead of reaching what lies below.
    UiBuilder::AddImage(root, glm::vec4(0.f, 0.f, 0.f, 0.6f));
    window._cvgRoot = &UiBuilder::AddGroup(root, 0.f);
    SceneObject& box = UiBuilder::Element(root, "Box", UiBuilder::Center, glm::vec2(0.f), glm::vec2(560.f, 300.f));
    UiBuilder::AddImage(box, UiBuilder::PanelColor);
    SceneObject& question =
        UiBuilder::Element(box, "Question", UiBuilder::Top, glm::vec2(0.f, 30.f), glm::vec2(500.f, 130.f));
    window._lblContent = &UiBuilder::AddText(question, Constant::LabelReturnToLobby, 32.f);
    // The listeners outlive this call, so they capture a Ref by value and test it at each click;
    // once the window is gone, a click does nothing.
    Ref<QuitGameWindow> ref(&window);
    Button& ok = UiBuilder::MakeButton(box, "BtnOk", UiBuilder::Bottom, glm::vec2(-120.f, -30.f),
                                       glm::vec2(200.f, 72.f), "OK", UiBuilder::AccentColor);
    ok.AddListener([ref] {
        if (QuitGameWindow* w = ref.get()) w->BtnOkClick();
    });
    Button& cancel = UiBuilder::MakeButton(box, "BtnCancel", UiBuilder::Bottom, glm::vec2(120.f, -30.f),
                                           glm::vec2(200.f, 72.f), "Cancel", UiBuilder::QuietColor);
    cancel.AddListener([ref] {
        if (QuitGameWindow* w = ref.get()) w->BtnClose();
    });
    root.SetActive(false);
    return window;
}

}  // namespace horde
