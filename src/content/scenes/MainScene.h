#pragma once

namespace horde {

class Engine;
class SceneObject;

/// Scene 1: every screen as a section that is shown and hidden in turn (title, matchmaking,
/// match, summon, result), and the sound manager.
class MainScene {
public:
    static constexpr int BuildIndex = 1;
    static void Build(Engine& engine);

private:
    static void BuildMatch(Engine& engine);
    static void BuildQuitDialog(SceneObject& canvas, SceneObject& match);
};

}  // namespace horde
