#pragma once

namespace horde {

class Engine;
class QuitGameWindow;

/// The matchmaking screen: one slot per team whose zombie rises as its player "connects".
class MatchmakingSection {
public:
    static void Build(Engine& engine, QuitGameWindow& quitDialog);
};

}  // namespace horde
