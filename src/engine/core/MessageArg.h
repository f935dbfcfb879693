#pragma once

#include <string>
#include <variant>

namespace horde {

class SceneObject;

/// The optional argument of a message sent by name (animation events, relays).
using MessageArg = std::variant<std::monostate, int, float, std::string, SceneObject*>;

}  // namespace horde
