#pragma once

namespace horde {

class Engine;
class GameController;
class SceneObject;

/// The match's HUD, laid out for a phone in landscape: health bar, blood cover, kill count,
/// shrink countdown and warning, death announcements, live ranking, joystick and the countdown
/// with its guide and skip button.
class MatchHud {
public:
    static void Build(Engine& engine, GameController& game, SceneObject& root);
};

}  // namespace horde
