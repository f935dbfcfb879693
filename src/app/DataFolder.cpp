#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/prefs/Preferences.h"

namespace horde {

namespace fs = std::filesystem;

std::string DataFolder::Resolve(const std::string& requested) {
    if (!requested.empty()) return requested;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rule says: taken as it is, the
    // saves would follow whatever folder the game was started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return (fs::path(xdg) / "horde").string();
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && fs::path(env).is_absolute()) {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid());
               user && user->pw_dir && fs::path(user->pw_dir).is_absolute()) {
        home = user->pw_dir;  // the account's home folder, when HOME is unset
    }
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "horde").string();
    // No home folder at all (a bare service account): beside wherever the game was started.
    return "horde-data";
}

bool DataFolder::Ensure(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        error = "Cannot use the data folder '" + folder + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

bool DataFolder::Prepare(const std::string& requested, std::string& folder, std::string& error) {
    // Absolute, so that every file of the folder lands in the same place whatever the path
    // looks like ("file:saves" is a folder named so, not a database address).
    std::error_code ec;
    const fs::path absolute = fs::absolute(Resolve(requested), ec).lexically_normal();
    if (ec) {
        error = "Cannot use the data folder '" + Resolve(requested) + "': " + ec.message();
        return false;
    }
    folder = absolute.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (Status usable = Preferences::CheckPath(fs::path(folder) / "preferences.db"); !usable) {
        error =
            "Cannot use the data folder '" + folder + "': " + usable.error() + ". Pick a shorter one with --data-dir.";
        return false;
    }
    return Ensure(folder, error);
}

std::string DataFolder::ResourcesBesideExecutable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return "resources";
}

}  // namespace horde
