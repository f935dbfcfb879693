/*
 * Publishes the latest Linker and draws random clips from banks.
 */
#include "game/audio/Linker.h"

#include "engine/core/Random.h"

namespace horde {

void Linker::Awake() { _instance = this; }

void Linker::OnDestroy() {
    // A newer Linker may have taken over; its pointer must stay.
    if (_instance == this) _instance = nullptr;
}

AudioClipPtr Linker::RandomPick(const std::vector<AudioClipPtr>& bank) {
    if (bank.empty()) return nullptr;
    return bank[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bank.size())))];
}

}  // namespace horde
