#pragma once

#include <string>

namespace horde {

class Engine;
struct CommandLine;

/// The steps every run takes before its first frame, shared by the desktop's headless and
/// windowed paths and by the browser's.
class GameStart {
public:
    /// Everything the game needs before its first frame, headless or windowed.
    static void SetUp(Engine& engine, const CommandLine& cmd, const std::string& dataDir);
    /// Gives the engine its GL backend and its sound, sets the game up and loads the first scene;
    /// false, after saying why, when nothing can be drawn.
    static bool StartDrawnGame(Engine& engine, const CommandLine& cmd, const std::string& dataDir);
};

}  // namespace horde
