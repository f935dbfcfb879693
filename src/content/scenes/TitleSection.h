#pragma once

namespace horde {

class Engine;
class QuitGameWindow;
class TitleSceneController;

/// The lobby: the selected boss in its small animated scene, the coin count, the buttons, and the
/// profile and settings windows.
class TitleSection {
public:
    static TitleSceneController& Build(Engine& engine, QuitGameWindow& quitDialog);
};

}  // namespace horde
