#include "content/audio/SoundContent.h"

#include "content/audio/LobbyMusicCue.h"
#include "content/audio/SoundCatalog.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/audio/Linker.h"
#include "game/audio/PlayRandomSound.h"

namespace horde {

namespace {

using Kind = SoundCatalog::Kind;

std::vector<AudioClipPtr>* BankOf(Linker& linker, Kind kind) {
    switch (kind) {
        case Kind::Explosion: return &linker._seExplosions;
        case Kind::ScreamFemale: return &linker._screamFemales;
        case Kind::ScreamMale: return &linker._screamMales;
        case Kind::ZombieEat: return &linker._zombieEats;
        case Kind::ZombieStrongRoar: return &linker._zombieStrongRoars;
        case Kind::ZombieAttack: return &linker._zombieAttacks;
        case Kind::ZombieBite: return &linker._zombieBites;
        case Kind::ZombieDie: return &linker._zombieDies;
        case Kind::BloodSplash: return &linker._bloodSplashes;
        default: return nullptr;
    }
}

AudioClipPtr LoadOf(Engine& engine, Kind kind) {
    for (const SoundCatalog::Entry& e : SoundCatalog::Entries) {
        if (e.kind == kind) return engine.Service<AudioSystem>().LoadClip(e.path);
    }
    return nullptr;
}

/// A flat ambience source: the city sounds the same wherever the camera is.
AudioSource& AmbientSource(SceneObject& obj, AudioMixerGroup group, float volume) {
    AudioSource& source = obj.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 0.f;
    source.outputAudioMixerGroup = group;
    source.SetVolume(volume);
    return source;
}

}  // namespace

bool SoundContent::ClipsPresent(Engine& engine) {
    return !engine.resources().Resolve(std::string(SoundCatalog::Entries[0].path) + ".wav").empty();
}

void SoundContent::AddMixerGroups(Engine& engine) {
    AudioMixer& mixer = engine.Service<AudioSystem>().mixer();
    // The ambience and the lobby boss's voice are effects too: the effect setting, which is the
    // volume of "SoundFx", turns them down with the rest. Only the music stands apart.
    const AudioMixerGroup effects = mixer.AddGroup("SoundFx");
    mixer.AddGroup("Environment", effects);
    mixer.AddGroup("Music");
    const AudioMixerGroup title = mixer.AddGroup("Title", effects);
    if (!mixer.GetFloat("TitleVolume")) mixer.ExposeVolume("TitleVolume", title);
}

void SoundContent::FillBanks(Engine& engine, Linker& linker) {
    AudioSystem& audio = engine.Service<AudioSystem>();
    for (const SoundCatalog::Entry& e : SoundCatalog::Entries) {
        std::vector<AudioClipPtr>* bank = BankOf(linker, e.kind);
        if (!bank) continue;
        if (AudioClipPtr clip = audio.LoadClip(e.path)) bank->push_back(std::move(clip));
    }
}

Linker& SoundContent::Build(Engine& engine, Transform* matchRoot) {
    // Before the sound manager's creation runs (the scene is built in one construction scope),
    // so it finds its groups by name.
    AddMixerGroups(engine);
    // Ears on every camera that draws to the screen; the audio system hears through the active
    // one. The minimap looks down from high above and would hear nothing.
    if (matchRoot) {
        std::vector<Camera*> cameras;
        matchRoot->sceneObject().GetComponentsInChildren(cameras, true);
        for (Camera* camera : cameras) {
            if (camera->renderTarget.empty() && !camera->sceneObject().GetComponent<AudioListener>()) {
                camera->sceneObject().AddComponent<AudioListener>();
            }
        }
    }
    SceneObject& holder = engine.CreateObject("Linker");
    Linker& linker = holder.AddComponent<Linker>();
    if (!ClipsPresent(engine)) {
        Log::Info("The synthesised sound clips are not in the resources: the game plays silent.");
        return linker;
    }
    FillBanks(engine, linker);
    holder.AddComponent<LobbyMusicCue>();

    const AudioMixerGroup environment = engine.Service<AudioSystem>().mixer().FindGroup("Environment");
    SceneObject& ambience = engine.CreateObject("CityAmbience", matchRoot);
    // Traffic is a bed that never stops; sirens and gusts come and go over it.
    AudioSource& traffic =
        AmbientSource(engine.CreateObject("Traffic", &ambience.transform()), environment, TrafficVolume);
    traffic.SetClip(LoadOf(engine, Kind::AmbientTraffic));
    traffic.loop = true;
    traffic.playOnAwake = true;

    SceneObject& sirens = engine.CreateObject("Sirens", &ambience.transform());
    AmbientSource(sirens, environment, SirenMaxVolume);
    PlayRandomSound& sirenPlayer = sirens.AddComponent<PlayRandomSound>();
    sirenPlayer._clips = {LoadOf(engine, Kind::AmbientSirens)};
    sirenPlayer._randomVolumne = true;
    sirenPlayer._randomMinVolumne = SirenMinVolume;
    sirenPlayer._randomMaxVolumne = SirenMaxVolume;
    sirenPlayer._initDelay = 6.f;
    sirenPlayer._intervalDelay = 20.f;

    SceneObject& wind = engine.CreateObject("Wind", &ambience.transform());
    AmbientSource(wind, environment, WindVolume);
    PlayRandomSound& windPlayer = wind.AddComponent<PlayRandomSound>();
    windPlayer._clips = {LoadOf(engine, Kind::AmbientWind)};
    windPlayer._initDelay = 2.f;
    windPlayer._intervalDelay = 6.f;
    return linker;
}

}  // namespace horde
