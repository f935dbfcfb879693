#include "engine/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
// Defined in PersistentStorage.js, linked into the web build.
extern "C" void horde_persist_now();
#endif

namespace horde {

void PersistentStorage::PersistNow() {
#ifdef __EMSCRIPTEN__
    horde_persist_now();
#endif
}

}  // namespace horde
