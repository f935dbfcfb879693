#pragma once

namespace horde {

class Engine;
class TitleSceneController;

/// The summon window of the lobby: the flat reveal animation and the result through a render image.
class GachaWindowSection {
public:
    static void Build(Engine& engine, TitleSceneController& title);
};

}  // namespace horde
