#pragma once

namespace horde {

class Engine;
class GameController;
class QuitGameWindow;

/// The match: the city with its markers and navigation mesh, the sun, the cameras, the next
/// circle's outline, the sound, and the HUD over it all.
class MatchSection {
public:
    static GameController& Build(Engine& engine, QuitGameWindow& quitDialog);
};

}  // namespace horde
