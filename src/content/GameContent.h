#pragma once

#include <string>

namespace horde {

class Engine;

/// Everything a studio would author as assets, registered with the engine: the two scenes by
/// build index and the object templates by resource path.
class GameContent {
public:
    static void Register(Engine& engine);
    /// Where content may keep what it derives at start-up (the navigation mesh); empty keeps
    /// nothing.
    static void SetCacheFolder(std::string folder) { _cacheFolder = std::move(folder); }
    static const std::string& cacheFolder() { return _cacheFolder; }

private:
    static inline std::string _cacheFolder;
};

}  // namespace horde
