#include "content/scenes/TitleSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/lobby/QuitGameWindow.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

TitleSceneController& TitleSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    static_cast<void>(quitDialog);
    Canvas& canvas = UiBuilder::MakeSection(engine, "Title", 10, true);
    TitleSceneController& title = canvas.transform().parent()->sceneObject().AddComponent<TitleSceneController>();
    title._objRoot = &canvas.sceneObject();
    return title;
}

}  // namespace horde
