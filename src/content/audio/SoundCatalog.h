#pragma once

#include <cstddef>

namespace horde {

/// Every clip the game ships, by resource path without extension. The clips are synthesised at
/// build time by tools/soundsynth from this same list, so the tool, the content that loads them
/// and the tests cannot disagree on a name. Header only: the tool builds without the engine.
struct SoundCatalog {
    /// What a clip is, which decides both how it is made and which bank it fills.
    enum class Kind {
        Click,
        SoftClick,
        CoinSpin,
        Explosion,
        ScreamFemale,
        ScreamMale,
        ZombieEat,
        ZombieStrongRoar,
        ZombieAttack,
        ZombieBite,
        ZombieDie,
        BloodSplash,
        AmbientTraffic,
        AmbientSirens,
        AmbientWind,
        LobbyMusic,
    };

    struct Entry {
        const char* path;  // under the resource folder, without ".wav"
        Kind kind;
        int variant;       // 0, 1, 2...: the seed and the small differences between a bank's clips
        float minSeconds;  // the length the clip is made to, with some room
        float maxSeconds;
        bool loops;  // made to repeat without a seam
    };

    static constexpr int SampleRate = 22050;
    /// The lobby track's name under "BGM/".
    static constexpr const char* LobbyTrack = "Lobby";

    static constexpr Entry Entries[] = {
        {"SoundFX/Click (6)", Kind::Click, 0, 0.03f, 0.15f, false},
        {"SoundFX/Click (2)", Kind::SoftClick, 0, 0.03f, 0.15f, false},
        {"SoundFX/Prize Wheel Spin (2)", Kind::CoinSpin, 0, 1.9f, 2.3f, false},
        {"SoundFX/Creatures/Explosion 1", Kind::Explosion, 0, 1.8f, 3.2f, false},
        {"SoundFX/Creatures/Explosion 2", Kind::Explosion, 1, 1.8f, 3.2f, false},
        {"SoundFX/Creatures/Explosion 3", Kind::Explosion, 2, 1.8f, 3.2f, false},
        {"SoundFX/Creatures/Scream Female 1", Kind::ScreamFemale, 0, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Scream Female 2", Kind::ScreamFemale, 1, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Scream Female 3", Kind::ScreamFemale, 2, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Scream Male 1", Kind::ScreamMale, 0, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Scream Male 2", Kind::ScreamMale, 1, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Scream Male 3", Kind::ScreamMale, 2, 1.0f, 2.0f, false},
        {"SoundFX/Creatures/Zombie Eat 1", Kind::ZombieEat, 0, 1.0f, 1.8f, false},
        {"SoundFX/Creatures/Zombie Eat 2", Kind::ZombieEat, 1, 1.0f, 1.8f, false},
        {"SoundFX/Creatures/Zombie Eat 3", Kind::ZombieEat, 2, 1.0f, 1.8f, false},
        {"SoundFX/Creatures/Zombie Strong Roar 1", Kind::ZombieStrongRoar, 0, 1.4f, 2.4f, false},
        {"SoundFX/Creatures/Zombie Strong Roar 2", Kind::ZombieStrongRoar, 1, 1.4f, 2.4f, false},
        {"SoundFX/Creatures/Zombie Strong Roar 3", Kind::ZombieStrongRoar, 2, 1.4f, 2.4f, false},
        {"SoundFX/Creatures/Zombie Attack 1", Kind::ZombieAttack, 0, 0.7f, 1.3f, false},
        {"SoundFX/Creatures/Zombie Attack 2", Kind::ZombieAttack, 1, 0.7f, 1.3f, false},
        {"SoundFX/Creatures/Zombie Attack 3", Kind::ZombieAttack, 2, 0.7f, 1.3f, false},
        {"SoundFX/Creatures/Zombie Bite 1", Kind::ZombieBite, 0, 0.35f, 0.7f, false},
        {"SoundFX/Creatures/Zombie Bite 2", Kind::ZombieBite, 1, 0.35f, 0.7f, false},
        {"SoundFX/Creatures/Zombie Bite 3", Kind::ZombieBite, 2, 0.35f, 0.7f, false},
        {"SoundFX/Creatures/Zombie Die 1", Kind::ZombieDie, 0, 1.4f, 2.2f, false},
        {"SoundFX/Creatures/Zombie Die 2", Kind::ZombieDie, 1, 1.4f, 2.2f, false},
        {"SoundFX/Creatures/Zombie Die 3", Kind::ZombieDie, 2, 1.4f, 2.2f, false},
        {"SoundFX/Creatures/Blood Splash 1", Kind::BloodSplash, 0, 0.4f, 0.9f, false},
        {"SoundFX/Creatures/Blood Splash 2", Kind::BloodSplash, 1, 0.4f, 0.9f, false},
        {"SoundFX/Creatures/Blood Splash 3", Kind::BloodSplash, 2, 0.4f, 0.9f, false},
        {"SoundFX/Ambient/City Traffic", Kind::AmbientTraffic, 0, 7.5f, 8.5f, true},
        {"SoundFX/Ambient/City Sirens", Kind::AmbientSirens, 0, 7.5f, 8.5f, true},
        {"SoundFX/Ambient/City Wind", Kind::AmbientWind, 0, 7.5f, 8.5f, true},
        {"BGM/Lobby", Kind::LobbyMusic, 0, 20.f, 40.f, true},
    };
    static constexpr std::size_t Count = sizeof(Entries) / sizeof(Entries[0]);
};

}  // namespace horde
