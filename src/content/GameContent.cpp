/*
 * Gives the engine its creature templates and scene builders; start-up runs this before
 * `LoadScene(0)` asks for a scene by index.
 */
#include "content/GameContent.h"

#include "content/creatures/CreatureTemplates.h"
#include "content/scenes/FirstLoadScene.h"
#include "content/scenes/MainScene.h"
#include "engine/core/Engine.h"

namespace horde {

void GameContent::Register(Engine& engine) {
    CreatureTemplates::Register(engine);
    // Passes `Build` as a function, without calling it here.
    engine.RegisterScene(FirstLoadScene::BuildIndex, &FirstLoadScene::Build);
    engine.RegisterScene(MainScene::BuildIndex, &MainScene::Build);
}

}  // namespace horde
