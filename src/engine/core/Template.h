#pragma once

#include <functional>
#include <string>

namespace horde {

class SceneObject;

/// An object template (what a studio would author as a prefab): a named recipe that fills a
/// freshly created root object with children, components and their settings. Instantiating it
/// runs the recipe and then the creation hooks of everything it built.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace horde
