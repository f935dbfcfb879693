#pragma once

#include <string>

namespace horde {

/// Where the save data and the log live: `--data-dir`, else $XDG_DATA_HOME/horde, else
/// ~/.local/share/horde.
class DataFolder {
public:
    static std::string Resolve(const std::string& requested);
    /// Creates the folder if needed; false (with `error` set) when it cannot be made.
    static bool Ensure(const std::string& folder, std::string& error);
    /// The folder of resources shipped beside the executable.
    static std::string ResourcesBesideExecutable();
};

}  // namespace horde
