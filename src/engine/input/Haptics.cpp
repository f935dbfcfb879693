/*
 * Clamps and counts each vibration request, then passes it to the installed callback, if any.
 */
#include "engine/input/Haptics.h"

#include <algorithm>

namespace horde {

void Haptics::Vibrate(int milliseconds) {
    milliseconds = std::clamp(milliseconds, 1, 1000);
    ++_requests;
    _lastMilliseconds = milliseconds;
    if (vibrate) vibrate(milliseconds);
}

}  // namespace horde
