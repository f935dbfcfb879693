#pragma once

namespace horde {

class Engine;

/// Scene 1: every screen as a section that is shown and hidden in turn (title, matchmaking,
/// match, summon, result), the dialogs over them, the services' overlays and the sound manager.
class MainScene {
public:
    static constexpr int BuildIndex = 1;
    static void Build(Engine& engine);
};

}  // namespace horde
