#pragma once

namespace horde {

class Engine;
class QuitGameWindow;

/// The confirm dialog, on a canvas over every screen.
class QuitDialogSection {
public:
    static QuitGameWindow& Build(Engine& engine);
};

}  // namespace horde
