#include "content/scenes/GachaWindowSection.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

void GachaWindowSection::Build(Engine& engine, TitleSceneController& title) {
    static_cast<void>(engine);
    static_cast<void>(title);
}

}  // namespace horde
