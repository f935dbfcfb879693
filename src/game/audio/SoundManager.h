#pragma once

#include <string>

#include "engine/core/Component.h"

namespace horde {

/// Music with fades and resume points, and sound effects by name. One per run.
class SoundManager : public Component {
public:
    static SoundManager* instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    /// Plays the effect "SoundFX/<name>" at `volume` (0 to 1).
    static void PlaySE(const std::string& name, float volume);
    static void PlayBGM(const std::string& fileName, float volume, bool loop, float startAtRatio);
    static void StopBGM();

private:
    static inline SoundManager* _instance = nullptr;
};

}  // namespace horde
