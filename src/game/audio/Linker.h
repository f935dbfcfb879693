#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace horde {

/// The banks of interchangeable creature and effect sounds, filled in the main scene. Every
/// getter hands out a random clip of its bank so that repeated events do not sound identical;
/// an empty bank (or an empty slot) answers null, and callers then play nothing.
class Linker : public Component {
public:
    /// The last one created; null when there is none.
    static Linker* instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    AudioClipPtr GetSEExplosion() const { return RandomPick(_seExplosions); }
    AudioClipPtr GetSEScreamFemale() const { return RandomPick(_screamFemales); }
    AudioClipPtr GetSEScreamMale() const { return RandomPick(_screamMales); }
    AudioClipPtr GetSEZombieEat() const { return RandomPick(_zombieEats); }
    AudioClipPtr GetSEZombieStrongRoar() const { return RandomPick(_zombieStrongRoars); }
    AudioClipPtr GetSEZombieAttack() const { return RandomPick(_zombieAttacks); }
    AudioClipPtr GetSEZombieBite() const { return RandomPick(_zombieBites); }
    AudioClipPtr GetSEZombieDie() const { return RandomPick(_zombieDies); }
    AudioClipPtr GetSEBloodSplash() const { return RandomPick(_bloodSplashes); }

    static AudioClipPtr RandomPick(const std::vector<AudioClipPtr>& bank);

    // --- assigned in the scene ---
    std::vector<AudioClipPtr> _seExplosions;
    std::vector<AudioClipPtr> _screamFemales;
    std::vector<AudioClipPtr> _screamMales;
    std::vector<AudioClipPtr> _zombieEats;
    std::vector<AudioClipPtr> _zombieStrongRoars;
    std::vector<AudioClipPtr> _zombieAttacks;
    std::vector<AudioClipPtr> _zombieBites;
    std::vector<AudioClipPtr> _zombieDies;
    std::vector<AudioClipPtr> _bloodSplashes;

private:
    static inline Linker* _instance = nullptr;
};

}  // namespace horde
