#pragma once

#include <cstdint>
#include <vector>

namespace horde {

/// Which voices get one of a device's few hardware voices. A horde can ask for hundreds of
/// bites and screams at once; the loudest ones as the listener hears them keep sounding and the
/// quietest are dropped first, because a faint far-off groan is what nobody misses.
///
/// Loudness is the voice's gain after distance, 0 and up; the caller refreshes it every frame,
/// since a voice grows quieter as its creature walks away.
class AudioVoiceLimiter {
public:
    /// `capacity` is how many voices can sound at once; at least 1.
    explicit AudioVoiceLimiter(int capacity);

    struct Admission {
        /// The new voice got a slot.
        bool admitted = false;
        /// A voice that lost its slot to the new one (0 when none did).
        std::uint64_t dropped = 0;
    };
    /// Gives `voice` a slot: a free one, else the slot of the quietest holder when that holder
    /// is strictly quieter. Otherwise the new voice is the quietest and is not admitted.
    Admission Admit(std::uint64_t voice, float loudness);
    /// Frees the voice's slot; a voice without one is ignored.
    void Release(std::uint64_t voice);
    void SetLoudness(std::uint64_t voice, float loudness);

    bool Holds(std::uint64_t voice) const;
    bool full() const { return static_cast<int>(_slots.size()) >= _capacity; }
    int size() const { return static_cast<int>(_slots.size()); }
    int capacity() const { return _capacity; }

private:
    struct Slot {
        std::uint64_t voice;
        float loudness;
    };
    int _capacity;
    std::vector<Slot> _slots;  // any order; at most `_capacity`, reserved up front
};

}  // namespace horde
