#pragma once

#include "content/GameContent.h"
#include "game/flow/GlobalManager.h"
#include "game/match/GameController.h"
#include "support/TestWorld.h"

namespace horde::test {

/// The real game started headless: scene 0 with the shell, then the main scene.
class ShellWorld : public TestWorld {
public:
    explicit ShellWorld(std::uint32_t seed = 1) : TestWorld(seed) {
        GameContent::SetCacheFolder(HORDE_TEST_CACHE);
        GameContent::Register(engine);
        engine.LoadScene(0);
        // Frame 1 builds the first-load scene, whose controller asks for the main scene; frame 2
        // builds it.
        Step(2);
    }
    GlobalManager& shell() { return *GlobalManager::instance(); }
    /// Takes the bosses and humans out of the match's templates, for tests that place their
    /// own units and want nothing else on the map.
    void EmptyMatch() {
        GameController* game = GameController::instance();
        game->_prefabMainChar = nullptr;
        game->_prefabFakeChar = nullptr;
        game->_prefabHumans.clear();
    }
};

}  // namespace horde::test
