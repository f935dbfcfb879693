#include "app/FullScreenSwitch.h"

#include <algorithm>
#include <cmath>

#include "app/CommandLine.h"
#include "engine/core/Application.h"

namespace horde {

FullScreenSwitch::Choice FullScreenSwitch::FromCommandLine(const CommandLine& cmd) {
    if (cmd.fullscreen) return Choice::FullScreen;
    // A size of the player's own is a window's size; the benchmark times a drawable of its size.
    if (cmd.windowed || cmd.sizeGiven || cmd.benchmarkFrames > 0) return Choice::Windowed;
    return Choice::FollowGame;
}

bool FullScreenSwitch::Wanted(Choice choice, bool requested) {
    switch (choice) {
        case Choice::Windowed: return false;
        case Choice::FullScreen: return true;
        case Choice::FollowGame: break;
    }
    return requested;
}

std::optional<bool> FullScreenSwitch::Update(ScreenState& screen, glm::ivec2 drawable) {
    const bool wanted = Wanted(_choice, screen.fullScreen);
    if (wanted != _applied) {
        _applied = wanted;
        _awaitingResize = true;
        _framesWaited = 0;
        _sizeAtSwitch = drawable;
        return wanted;
    }
    if (!_awaitingResize) return std::nullopt;
    if (drawable != _sizeAtSwitch && _sizeAtSwitch.x > 0 && _sizeAtSwitch.y > 0) {
        // Kept as the same share of the drawable that the shell chose (a half).
        auto rescale = [](int render, int to, int from) {
            return std::max(1, static_cast<int>(std::lround(static_cast<double>(render) * to / from)));
        };
        screen.renderWidth = rescale(screen.renderWidth, drawable.x, _sizeAtSwitch.x);
        screen.renderHeight = rescale(screen.renderHeight, drawable.y, _sizeAtSwitch.y);
        _awaitingResize = false;
    } else if (++_framesWaited >= ResizeWaitFrames) {
        _awaitingResize = false;
    }
    return std::nullopt;
}

}  // namespace horde
