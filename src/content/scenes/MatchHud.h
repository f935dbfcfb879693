#pragma once

namespace horde {

class Engine;
class SceneObject;
struct MatchLayout;

/// The match's HUD, laid out for a phone in landscape: health bar, blood cover, kill and horde
/// counts, the kill feed, shrink countdown and warning, the outside-the-zone banner and pointer,
/// death announcements, live ranking with medals, the minimap with its zoom buttons and heading
/// pointer, the bite popups, the joystick and the countdown with its guide and skip button.
class MatchHud {
public:
    /// Puts the HUD under `root` and its pieces the match drives into `layout`.
    static void Build(Engine& engine, MatchLayout& layout, SceneObject& root);

    /// The render target the minimap camera draws into, shown in the HUD's minimap frame.
    static constexpr const char* MinimapTarget = "Minimap";
    /// The object carrying the minimap camera's controller, which the zoom buttons drive.
    static constexpr const char* MinimapCameraName = "MinimapCamera";
};

}  // namespace horde
