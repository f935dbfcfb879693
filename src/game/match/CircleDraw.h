#pragma once

#include "engine/core/Component.h"

namespace horde {

/// The outline of the next safe circle on the ground.
class CircleDraw : public Component {};

}  // namespace horde
