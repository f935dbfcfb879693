#pragma once

#include "engine/core/Component.h"

namespace horde {

/// One bomb of an airstrike.
class AirstrikeController : public Component {};

}  // namespace horde
