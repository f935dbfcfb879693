#pragma once

namespace horde {

class Engine;

/// Scene 0: the application shell with its two covers, and the controller that starts loading
/// the main scene.
class FirstLoadScene {
public:
    static constexpr int BuildIndex = 0;
    static void Build(Engine& engine);
};

}  // namespace horde
