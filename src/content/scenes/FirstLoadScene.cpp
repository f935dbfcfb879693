/*
 * Creates the shell object, hangs one canvas of covers, a notice and a counter beneath it, and
 * stores the pieces in the shell's fields for it to drive. The order of creation on the canvas is
 * also the drawing order: loading cover, black cover, notice, then the counter on top. The object
 * with the loading controller is made last, when those fields are already filled.
 */
#include "content/scenes/FirstLoadScene.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/FirstLoadSceneController.h"
#include "game/flow/GlobalManager.h"

namespace horde {

void FirstLoadScene::Build(Engine& engine) {
    SceneObject& shellObj = engine.CreateObject("GlobalManager");
    GlobalManager& shell = shellObj.AddComponent<GlobalManager>();

    // The covers sit on the topmost canvas so that they hide and block every screen below.
    Canvas& canvas = UiBuilder::MakeCanvas(engine, "CoverCanvas", 1000, &shellObj.transform());

    SceneObject& loading = UiBuilder::Panel(canvas.sceneObject(), "LoadingCover");
    UiBuilder::AddImage(loading, glm::vec4(0.05f, 0.06f, 0.08f, 1.f));
    // Starts opaque and active, while the black cover and the notice start at 0 and switched off.
    shell._cvgLoading = &UiBuilder::AddGroup(loading, 1.f);
    SceneObject& loadingText =
        UiBuilder::Element(loading, "Label", UiBuilder::Center, glm::vec2(0.f), glm::vec2(600.f, 80.f));
    UiBuilder::AddText(loadingText, "Loading...", 40.f);

    SceneObject& black = UiBuilder::Panel(canvas.sceneObject(), "BlackCover");
    UiBuilder::AddImage(black, glm::vec4(0.f, 0.f, 0.f, 1.f));
    FadingGroup& blackGroup = UiBuilder::AddGroup(black, 0.f);
    blackGroup.blocksRaycasts = false;
    black.SetActive(false);
    shell._cvgBlackCover = &blackGroup;

    // Above the covers, so a notice shown as the lobby appears is not hidden by a transition.
    SceneObject& notice = UiBuilder::Element(canvas.sceneObject(), "SaveDataNotice", UiBuilder::Top,
                                             glm::vec2(0.f, 24.f), glm::vec2(1120.f, 130.f));
    UiBuilder::AddImage(notice, glm::vec4(0.08f, 0.09f, 0.12f, 0.96f));  // opaque enough to read over the lobby
    FadingGroup& noticeGroup = UiBuilder::AddGroup(notice, 0.f);
    // The notice lies over a strip at the top of the screen, so pointer input has to pass through
    // it to what is below.
    noticeGroup.blocksRaycasts = false;
    SceneObject& noticeText =
        UiBuilder::Element(notice, "Label", UiBuilder::Center, glm::vec2(0.f), glm::vec2(1080.f, 120.f));
    shell._lblNotice = &UiBuilder::AddText(noticeText, "", 26.f, glm::vec4(1.f, 0.85f, 0.45f, 1.f));
    shell._cvgNotice = &noticeGroup;
    notice.SetActive(false);

    SceneObject& fps = UiBuilder::Element(canvas.sceneObject(), "FPSCounter", UiBuilder::TopLeft, glm::vec2(8.f),
                                          glm::vec2(160.f, 32.f));
    UiBuilder::AddText(fps, "", 20.f);
    shell._objFPSCounter = &fps;

    // A root object of its own, not a child of the shell, so destroying it leaves the shell and
    // its covers in place.
    engine.CreateObject("FirstLoad").AddComponent<FirstLoadSceneController>();
}

}  // namespace horde
