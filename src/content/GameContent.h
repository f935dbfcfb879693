#pragma once

namespace horde {

class Engine;

/// Everything a studio would author as assets, registered with the engine: the two scenes by
/// build index and the object templates by resource path.
class GameContent {
public:
    static void Register(Engine& engine);
};

}  // namespace horde
