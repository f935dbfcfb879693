#pragma once

namespace horde {

class Engine;
class QuitGameWindow;

/// The summon screen: the summon animation, the revealed boss, its stats and the reroll offers.
class SummonSection {
public:
    static void Build(Engine& engine, QuitGameWindow& quitDialog);
};

}  // namespace horde
