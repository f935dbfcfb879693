#include "content/scenes/SummonSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/QuitGameWindow.h"

namespace horde {

void SummonSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    static_cast<void>(quitDialog);
    Canvas& canvas = UiBuilder::MakeSection(engine, "Gotcha", 40, false);
    GotchaScene& screen = canvas.transform().parent()->sceneObject().AddComponent<GotchaScene>();
    screen._objRoot = &canvas.sceneObject();
}

}  // namespace horde
