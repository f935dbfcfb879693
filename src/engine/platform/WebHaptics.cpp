#include "engine/platform/WebHaptics.h"

#include "engine/input/Haptics.h"

#ifdef __EMSCRIPTEN__
// Defined in WebHaptics.js, linked into the web build.
extern "C" void horde_vibrate(int milliseconds);
#endif

namespace horde {

void WebHaptics::Install([[maybe_unused]] Haptics& haptics) {
#ifdef __EMSCRIPTEN__
    haptics.vibrate = [](int milliseconds) { horde_vibrate(milliseconds); };
#endif
}

}  // namespace horde
