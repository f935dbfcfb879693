/*
 * Caps how many voices hold a slot at once, letting a louder newcomer take the place of the
 * quietest. Admit compares against stored loudness, so callers keep it current with SetLoudness
 * and call Release when a voice ends. The order of the slots carries no meaning.
 */
#include "engine/audio/AudioVoiceLimiter.h"

#include <algorithm>
#include <cassert>

namespace horde {

AudioVoiceLimiter::AudioVoiceLimiter(int capacity) : _capacity(capacity) {
    assert(capacity >= 1 && "AudioVoiceLimiter needs room for at least one voice");
    _slots.reserve(static_cast<std::size_t>(capacity));
}

AudioVoiceLimiter::Admission AudioVoiceLimiter::Admit(std::uint64_t voice, float loudness) {
    assert(!Holds(voice) && "AudioVoiceLimiter::Admit of a voice that already has a slot: update it with SetLoudness");
    if (!full()) {
        _slots.push_back({voice, loudness});
        return {true, 0};
    }
    // With slots at 0.2 and 0.5 and no room left, a voice at 0.3 replaces the 0.2 one, while
    // another at 0.2 is refused.
    auto quietest = std::min_element(_slots.begin(), _slots.end(),
                                     [](const Slot& a, const Slot& b) { return a.loudness < b.loudness; });
    // Equal loudness keeps the voice already sounding: cutting a sound off mid-way for one just
    // as loud is only a click.
    if (quietest->loudness >= loudness) return {false, 0};
    // Read before the slot is overwritten, since the caller needs the id of the voice that lost
    // its place.
    const std::uint64_t dropped = quietest->voice;
    *quietest = {voice, loudness};
    return {true, dropped};
}

void AudioVoiceLimiter::Release(std::uint64_t voice) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.voice == voice; });
    // Releasing a voice that was refused or already dropped does nothing.
    if (it == _slots.end()) return;
    *it = _slots.back();
    _slots.pop_back();
}

void AudioVoiceLimiter::SetLoudness(std::uint64_t voice, float loudness) {
    for (Slot& s : _slots) {
        if (s.voice == voice) s.loudness = loudness;
    }
}

bool AudioVoiceLimiter::Holds(std::uint64_t voice) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.voice == voice; });
}

}  // namespace horde
