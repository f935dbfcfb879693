#include "engine/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
// Defined in PersistentStorage.js, linked into the web build.
extern "C" void horde_persist_now(int saves);
#endif

namespace horde {

void PersistentStorage::PersistNow([[maybe_unused]] bool saves) {
#ifdef __EMSCRIPTEN__
    horde_persist_now(saves ? 1 : 0);
#endif
}

}  // namespace horde
