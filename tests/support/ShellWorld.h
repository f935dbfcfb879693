#pragma once

#include "content/GameContent.h"
#include "game/flow/GlobalManager.h"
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
};

}  // namespace horde::test
