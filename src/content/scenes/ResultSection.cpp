#include "content/scenes/ResultSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/flow/ResultSceneController.h"

namespace horde {

void ResultSection::Build(Engine& engine) {
    Canvas& canvas = UiBuilder::MakeSection(engine, "Result", 50, false);
    ResultSceneController& screen = canvas.transform().parent()->sceneObject().AddComponent<ResultSceneController>();
    screen._objRoot = &canvas.sceneObject();
}

}  // namespace horde
