/*
 * Finds shipped text files under a root folder and keeps object templates in a map keyed by path.
 * Text goes through Resolve on each load and is not cached, while templates must be registered
 * before they can be found. The static functions forward to the current engine's store.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace horde {

std::string ResourceStore::Resolve(const std::string& path) const {
    namespace fs = std::filesystem;
    // Resource paths are ours, but never let one climb out of the resource folder.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path p = fs::path(_root) / (path + ext);
        // The error_code overload reports a failed lookup as false instead of throwing, so the
        // next extension is tried.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) const {
    const std::string file = Resolve(path);
    // Nullopt means missing or unopenable; an empty file still gives an empty string.
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ResourceStore::RegisterTemplate(const std::string& path, Template t) {
    // An unnamed template takes its last path segment: "FX/FxGiantAppear" becomes "FxGiantAppear".
    if (t.name.empty()) {
        const auto slash = path.find_last_of('/');
        t.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    _templates[path] = std::move(t);
}

const Template* ResourceStore::FindTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : &it->second;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    return Engine::current().resources().LoadText(path);
}
const Template* Resources::LoadTemplate(const std::string& path) {
    return Engine::current().resources().FindTemplate(path);
}

}  // namespace horde
