#pragma once

#include <string>

namespace horde {

/// Where the save data and the log live: `--data-dir`, else $XDG_DATA_HOME/horde (when it is an
/// absolute path), else ~/.local/share/horde ($HOME, else the account's home folder), else
/// `horde-data` in the folder the game was started from.
class DataFolder {
public:
    static std::string Resolve(const std::string& requested);
    /// Creates the folder if needed; false (with `error` set) when it cannot be made.
    static bool Ensure(const std::string& folder, std::string& error);
    /// Resolves the folder as an absolute path, creates it if needed and checks that the save
    /// file can live there. False, with `error` saying why, when the folder cannot be used.
    static bool Prepare(const std::string& requested, std::string& folder, std::string& error);
    /// The folder of resources shipped beside the executable.
    static std::string ResourcesBesideExecutable();
};

}  // namespace horde
