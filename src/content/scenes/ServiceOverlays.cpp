#include "content/scenes/ServiceOverlays.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/services/AdManager.h"

namespace horde {

void ServiceOverlays::Build(Engine& engine) {
    engine.CreateObject("AdManager").AddComponent<AdManager>();
}

}  // namespace horde
