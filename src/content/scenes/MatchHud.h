#pragma once

namespace horde {

class Engine;
class GameController;
class SceneObject;

/// The match's HUD, laid out for a phone in landscape: health bar, blood cover, kill count,
/// shrink countdown and warning, death announcements, live ranking with medals, the minimap with
/// its zoom buttons, the joystick and the countdown with its guide and skip button.
class MatchHud {
public:
    static void Build(Engine& engine, GameController& game, SceneObject& root);

    /// The render target the minimap camera draws into, shown in the HUD's minimap frame.
    static constexpr const char* MinimapTarget = "Minimap";
    /// The object carrying the minimap camera's controller, which the zoom buttons drive.
    static constexpr const char* MinimapCameraName = "MinimapCamera";
};

}  // namespace horde
