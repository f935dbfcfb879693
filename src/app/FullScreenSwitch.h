#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace horde {

struct CommandLine;
struct ScreenState;

/// Puts the desktop window in the mode the game asks for: the shell asks for full screen when
/// it sets the render resolution (`Application::SetResolution`), and the window follows unless
/// the command line chose the mode itself. The render resolution is a share of the drawable, so
/// when the switch changes the drawable's size the render size keeps its share of it.
class FullScreenSwitch {
public:
    enum class Choice {
        FollowGame,  // the default: whatever the game asks for
        Windowed,    // --windowed, a --size of its own or the frame benchmark
        FullScreen,  // --fullscreen
    };
    static Choice FromCommandLine(const CommandLine& cmd);

    /// `windowFullScreen`: the mode the window was created in.
    FullScreenSwitch(Choice choice, bool windowFullScreen) : _choice(choice), _applied(windowFullScreen) {}

    /// The mode the window should be in while the game asks for `requested`.
    static bool Wanted(Choice choice, bool requested);

    /// Once a frame, after the engine's step, with the window's drawable size in pixels. Returns
    /// the mode to switch the window to when it has to change; once the switch has changed the
    /// drawable's size, rescales the screen state's render size by it.
    std::optional<bool> Update(ScreenState& screen, glm::ivec2 drawable);

    /// A switch that leaves the drawable as it was (a window already as large as the screen)
    /// stops waiting for a new size after this many frames, so a later resize by the player
    /// does not rescale the render size.
    static constexpr int ResizeWaitFrames = 120;

private:
    Choice _choice;
    bool _applied;
    bool _awaitingResize = false;
    int _framesWaited = 0;
    glm::ivec2 _sizeAtSwitch{0};
};

}  // namespace horde
