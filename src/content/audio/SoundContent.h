#pragma once

#include <string>

namespace horde {

class Engine;
class Linker;
class Transform;

/// The game's sounds in the main scene: the mixer groups, the Linker with its nine banks filled
/// from the synthesised clips, the city's ambience under the match, and the lobby music.
///
/// The clips are made at build time into the build's resource folder. Where they are missing
/// (a run against the source tree's resources) the banks stay empty and no ambience plays; the
/// game runs the same, only silent.
class SoundContent {
public:
    /// Volumes of the ambience, 0 to 1: a bed under the game's own sounds.
    static constexpr float TrafficVolume = 0.35f;
    static constexpr float SirenMinVolume = 0.25f;
    static constexpr float SirenMaxVolume = 0.5f;
    static constexpr float WindVolume = 0.3f;

    /// Builds everything; `matchRoot` holds the match's objects, so the ambience sounds only
    /// while a match is on. Returns the Linker.
    static Linker& Build(Engine& engine, Transform* matchRoot);
    /// Adds "SoundFx" and "Music" under the master, "Environment" and "Title" under "SoundFx",
    /// and exposes the title group's volume as "TitleVolume" unless something else already did.
    static void AddMixerGroups(Engine& engine);
    /// Fills the nine banks of `linker` from the catalogue; clips that do not load are skipped.
    static void FillBanks(Engine& engine, Linker& linker);
    /// True when the build's synthesised clips are where the resources are read from.
    static bool ClipsPresent(Engine& engine);
};

}  // namespace horde
