#pragma once

namespace horde {

class Engine;
class TitleSceneController;

/// The boss browser window of the lobby, with its render camera and the row of boss models.
class CharacterWindowSection {
public:
    static void Build(Engine& engine, TitleSceneController& title);
};

}  // namespace horde
