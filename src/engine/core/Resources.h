#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Template.h"

namespace horde {

/// Files shipped with the game, by path under the resource folder, and object templates by path
/// ("Characters/Prefabs/...", "FX/FxGiantAppear") from the registry that the content fills.
/// A missing resource loads as empty; the caller logs and skips what depended on it.
class ResourceStore {
public:
    void SetRoot(std::string folder) { _root = std::move(folder); }
    const std::string& root() const { return _root; }

    /// The text of `path`, tried as given and with ".json" and ".txt" appended.
    std::optional<std::string> LoadText(const std::string& path) const;
    /// The full file path of a resource, or empty when there is none.
    std::string Resolve(const std::string& path) const;

    void RegisterTemplate(const std::string& path, Template t);
    const Template* FindTemplate(const std::string& path) const;

private:
    std::string _root = "resources";
    std::map<std::string, Template, std::less<>> _templates;
};

/// Static facade on the current engine's resources.
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& path);
    static const Template* LoadTemplate(const std::string& path);
};

}  // namespace horde
