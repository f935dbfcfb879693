#pragma once

#include <string>

namespace horde {

/// A message box of the desktop, for a problem that stops the game before it has a window: a
/// player who started it from an icon has no terminal to read standard error in.
class ErrorBox {
public:
    /// Shows `message` under `title` and waits for the player to close it. False when there is no
    /// desktop to show it on (no display); the caller has written the message elsewhere as well.
    static bool Show(const std::string& title, const std::string& message);
};

}  // namespace horde
