#include "content/scenes/MatchmakingSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LoadingSceneController.h"
#include "game/lobby/QuitGameWindow.h"

namespace horde {

void MatchmakingSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    static_cast<void>(quitDialog);
    Canvas& canvas = UiBuilder::MakeSection(engine, "Matchmaking", 20, false);
    LoadingSceneController& screen = canvas.transform().parent()->sceneObject().AddComponent<LoadingSceneController>();
    screen._objRoot = &canvas.sceneObject();
}

}  // namespace horde
