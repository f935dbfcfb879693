/*
 * Drives the static sound manager calls against small WAV files and checks the two audio sources
 * behind them, one for music and one for effects. Most tests build a `SoundWorld`, start a track,
 * advance by whole frames and compare volume and sample position with values worked out from the
 * elapsed time. Volumes depend on the process-wide settings record, which is reset for each world
 * and put back afterwards. Music reads that record as it plays, while the effects group is updated
 * through an explicit call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavTestFiles.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataManager.h"
#include "support/SaveRecordsSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// The settings record is process-wide: each test starts from the defaults and leaves the
/// record as it found it.
class DefaultSettings {
public:
    DefaultSettings() { DataManager::settingData() = {}; }

private:
    test::SaveRecordsSwap _kept;  // made first: it keeps the record before the defaults go in
};

/// Tracks and effects written to a resource folder of the test's own, an engine reading it, and
/// the manager. Frames are 0.25 s so that 44100 Hz positions land on whole samples.
struct SoundWorld {
    // The numbers are sample rate and frame count: Long lasts three seconds, Other one. Short has
    // 1000 samples for easy ratios, and Seven has an odd count so that half of it needs rounding.
    explicit SoundWorld(bool withManager = true) {
        files.WriteWav("BGM/Long.wav", 44100, 3 * 44100);
        files.WriteWav("BGM/Other.wav", 44100, 44100);
        files.WriteWav("BGM/Short.wav", 1000, 1000);
        files.WriteWav("BGM/Seven.wav", 1000, 7);
        files.WriteWav("SoundFX/Click (6).wav", 1000, 100);
        files.WriteWav("SoundFX/Click (2).wav", 1000, 100);
        world.engine.resources().SetRoot(files.root());
        if (withManager) manager = &world.engine.CreateObject("SoundManager").AddComponent<SoundManager>();
    }
    void Advance(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) world.engine.Step(dt);
    }
    AudioSource& music() const { return *manager->bgmAudioSource(); }

    // Members are destroyed in reverse order, so the world and its manager go first, then the
    // settings are restored, and the files the engine reads go last.
    test::TempResources files;
    DefaultSettings settings;
    test::TestWorld world;
    SoundManager* manager = nullptr;
};

TEST(SoundManager, TheFirstEffectsVolumeHoldsForEveryLaterEffect) {
    SoundWorld w;
    SoundManager::PlaySE(SE::BtnOk, 0.5f);
    SoundManager::PlaySE(SE::ScrollViewIndexChanged, 1.f);
    SoundManager::PlaySE(SE::BtnCancel, 0.1f);
    AudioSource* se = w.manager->seAudioSource();
    ASSERT_NE(se, nullptr);
    EXPECT_FLOAT_EQ(se->volume(), 0.5f);
    // A missing effect adds no one-shot, so a count of three also shows that all three names were
    // found among the two Click files.
    EXPECT_EQ(se->oneShotCount(), 3) << "effects overlap";
    EXPECT_FALSE(se->loop);
    EXPECT_FALSE(se->playOnAwake);
    EXPECT_EQ(se->spatialBlend, 0.f);
}

TEST(SoundManager, AMissingEffectPlaysNothingAndIsNotLookedForAgain) {
    SoundWorld w;
    SoundManager::PlaySE("Gone", 1.f);
    SoundManager::PlaySE("Gone", 1.f);
    // Two requests but a single warning: the second is answered from the remembered failure.
    ASSERT_EQ(w.world.CountLogged(LogLevel::Warning), 1) << "one failed lookup, then the cached absence";
    EXPECT_NE(w.world.log.back().message.find("SoundFX/Gone"), std::string::npos);
    EXPECT_EQ(w.manager->seAudioSource()->oneShotCount(), 0);
}

TEST(SoundManager, MusicRisesFromSilenceToTheSettingsLevelInTwoSeconds) {
    SoundWorld w;
    EXPECT_FLOAT_EQ(SoundManager::BGMVolumeSetting(), 0.25f) << "the default settings";
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    EXPECT_EQ(SoundManager::GetBGMName(), "Long");
    EXPECT_TRUE(w.music().loop);
    // Four frames make 1 s, half of the two-second rise, so the volume is 0.25 × 0.5 = 0.125. Four
    // more complete it.
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.125f);
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.25f);
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.25f) << "and stays there";
}

TEST(SoundManager, PlayingTheCurrentTrackAgainOnlyChangesItsVolume) {
    SoundWorld w;
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    // Moves the track two seconds in and past its fade-in, so that both a restart and a new fade
    // would be visible below.
    w.Advance(8);
    ASSERT_EQ(w.music().timeSamples(), 2 * 44100);
    SoundManager::PlayBGM("Long", 0.5f, true, 0.f);
    EXPECT_EQ(w.music().timeSamples(), 2 * 44100) << "not restarted";
    EXPECT_FLOAT_EQ(w.music().volume(), 0.125f) << "the settings level times the requested volume";
    // Half a second more is 22050 samples, which shows that the track ran on without a break.
    w.Advance(2);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.125f) << "no new fade-in";
    EXPECT_EQ(w.music().timeSamples(), 2 * 44100 + 22050);
}

TEST(SoundManager, StartsATrackAtItsRatioOneSampleEarlyAndClamped) {
    struct Case {
        const char* track;
        float ratio;
        int sample;
        const char* why;
    };
    // The position is ratio × samples − 1, rounded and kept between 0 and the sample count. For
    // Short at 3 that is 2999, cut to 1000; for Seven at 0.5 it is 3.5 − 1 = 2.5, which becomes 2.
    const Case cases[] = {
        {"Short", 0.f, 0, "0 - 1 clamps to the first sample"},
        {"Short", 0.5f, 499, "half of 1000, one sample early"},
        {"Short", 1.f, 999, "the whole clip lands on its last sample"},
        {"Short", 3.f, 1000, "past the end clamps to the sample count"},
        {"Short", -1.f, 0, "a negative ratio without a marker starts at the beginning"},
        {"Seven", 0.5f, 2, "2.5 rounds to the even neighbour, not up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new world for each row, so no marker is left from an earlier one. The row with ratio
        // −1 depends on this, as it would otherwise resume there.
        SoundWorld w;
        SoundManager::PlayBGM(c.track, 1.f, true, c.ratio);
        EXPECT_TRUE(w.music().isPlaying());
        EXPECT_EQ(w.music().timeSamples(), c.sample);
    }
}

TEST(SoundManager, AStoppedOrReplacedTrackResumesWhereItLeftOff) {
    SoundWorld w;
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    w.Advance(4);
    SoundManager::PlayBGM("", 1.f, true, 0.f);
    EXPECT_EQ(SoundManager::GetBGMName(), "") << "an empty name stops the music";
    EXPECT_FALSE(w.music().isPlaying());

    // A negative ratio asks for the recorded marker: four frames of 0.25 s put it at 44100.
    SoundManager::PlayBGM("Long", 1.f, true, -1.f);
    EXPECT_EQ(w.music().timeSamples(), 44100) << "the marker the empty name recorded";
    w.Advance(2);
    // Long has played another half second since it resumed, so its marker should now be 44100 +
    // 22050.
    SoundManager::PlayBGM("Other", 1.f, false, 0.f);
    EXPECT_EQ(SoundManager::GetBGMName(), "Other");
    SoundManager::PlayBGM("Long", 1.f, true, -1.f);
    EXPECT_EQ(w.music().timeSamples(), 44100 + 22050) << "replacing a track records its marker too";
    SoundManager::StopBGM();
    // StopBGM comes first because asking for the track that is still current would only change its
    // volume and not move its position.
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    EXPECT_EQ(w.music().timeSamples(), 0) << "a ratio of 0 ignores the marker";

    SoundManager::PlayBGM("Nope", 1.f, true, 0.f);
    EXPECT_EQ(SoundManager::GetBGMName(), "") << "a missing track leaves the music silent";
    EXPECT_FALSE(w.music().isPlaying());
}

TEST(SoundManager, AFadeOutAskedForDuringTheFadeInWaitsUntilTheMusicHasRisen) {
    SoundWorld w;
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    w.Advance(4);
    // Asked for at 1 s, with half of the rise still to go. The next four frames finish the rise,
    // and the fall begins only after them.
    SoundManager::FadeOutCurrentBGM();
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.25f) << "the fade-in ran to its end first";
    // Finer frames are needed here, because a single 0.25 s frame would cover most of the 0.3 s
    // fall.
    w.Advance(3, 0.05f);
    EXPECT_NEAR(w.music().volume(), 0.125f, 1e-5f) << "half-way down after 0.15 s of 0.3";
    w.Advance(10, 0.05f);
    EXPECT_EQ(w.music().volume(), 0.f);
    EXPECT_TRUE(w.music().isPlaying()) << "faded out, but still playing";
}

TEST(SoundManager, FadesStandStillWhileTheGameIsPausedButTheMusicPlaysOn) {
    SoundWorld w;
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    w.Advance(4);
    // Stops game time but not the audio. The next four frames leave the fade at 1 s while the
    // track moves on from 1 s to 2 s.
    w.world.engine.time().timeScale = 0.f;
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.125f);
    EXPECT_EQ(w.music().timeSamples(), 2 * 44100) << "the track runs on real time";
    w.world.engine.time().timeScale = 1.f;
    w.Advance(4);
    EXPECT_FLOAT_EQ(w.music().volume(), 0.25f);
}

TEST(SoundManager, WithoutAnInstanceEveryOperationLogsTheError) {
    SoundWorld w(false);
    SoundManager::PlaySE("Click (6)", 1.f);
    SoundManager::PlaySE(AudioClipPtr(), 1.f);
    SoundManager::PlayOneShot(AudioClipPtr(), 1.f);
    SoundManager::PlayBGM("Long", 1.f, true, 0.f);
    SoundManager::StopBGM();
    SoundManager::FadeOutCurrentBGM();
    // Reading the name also logs the error, making this the seventh of the seven calls counted
    // below.
    EXPECT_EQ(SoundManager::GetBGMName(), "");
    ASSERT_EQ(w.world.CountLogged(LogLevel::Error), 7);
    for (const LogRecord& r : w.world.log) EXPECT_EQ(r.message, "Sound Manager's instance is null!");
}

TEST(SoundManager, ASecondManagerDestroysItselfAndTheFirstOutlivesSceneLoads) {
    SoundWorld w;
    w.world.engine.CreateObject("Second").AddComponent<SoundManager>();
    // The duplicate is gone only after a step, so the lookups wait for one.
    w.Advance(1);
    EXPECT_EQ(SoundManager::instance(), w.manager);
    EXPECT_EQ(w.world.engine.FindObject("Second"), nullptr);

    // The scene builds nothing, so a SoundManager object found after the load can only be the one
    // that survived it.
    w.world.engine.RegisterScene(0, [](Engine&) {});
    w.world.engine.LoadScene(0);
    w.Advance(1);
    EXPECT_EQ(SoundManager::instance(), w.manager);
    EXPECT_NE(w.world.engine.FindObject("SoundManager"), nullptr);
}

TEST(SoundManager, MusicFollowsANewMusicSettingAtOnce) {
    const struct {
        int fadeFrames;  // 0.25 s frames of fade-in before the change (8 reach the level)
        bool fadingOut;
        float newSetting;
        float expected;  // the music's volume on the frame after the change
        const char* why;
    } cases[] = {
        {8, false, 0.1f, 0.1f, "at its level, turned down: down at once"},
        {8, false, 0.8f, 0.8f, "at its level, turned up: up at once, not faded in again"},
        {8, false, 0.f, 0.f, "turned off: silent at once"},
        {2, false, 0.05f, 0.05f, "half-way up, turned below where it is: held at the new level"},
        {2, false, 1.f, 0.0625f + 0.25f * 0.5f, "half-way up, turned up: the fade goes on, towards the new level"},
        {8, true, 1.f, 0.f, "fading out, turned up: the fade-out goes on"},
    };
    // In the fifth row two frames lift the music to 0.0625, and the next one climbs at half the
    // new level per second: 0.25 × 0.5 = 0.125 more, 0.1875 in all. In the last row the old
    // level's pace would leave about 0.042 after one frame, so reaching 0 needs the fall to scale
    // with the new setting.
    for (const auto& c : cases) {
        SoundWorld w;
        SoundManager::PlayBGM("Long", 1.f, true, 0.f);
        w.Advance(c.fadeFrames);
        if (c.fadingOut) SoundManager::FadeOutCurrentBGM();
        // Written straight into the record with no call to the manager, so the following frame has
        // to pick it up by itself.
        DataManager::settingData().BGMVolume = c.newSetting;
        w.Advance(1);
        EXPECT_NEAR(w.music().volume(), c.expected, 1e-5f) << c.why;
        if (!c.fadingOut) {
            // Three seconds is longer than a whole fade-in, so a rise still under way has ended.
            w.Advance(12);
            EXPECT_NEAR(w.music().volume(), c.newSetting, 1e-5f) << c.why << ": and it settles at the new level";
        }
    }
}

TEST(SoundManager, TheEffectSettingIsTheEffectsGroupsVolumeFromTheStartAndOnEveryChange) {
    const struct {
        float stored;
        float changed;
        const char* why;
    } cases[] = {
        {1.f, 0.5f, "the default, then half"},
        {0.25f, 1.f, "a quiet stored setting holds from the first frame"},
        {0.6f, 0.f, "turned off: the group is silent"},
    };
    for (const auto& c : cases) {
        // Declared before the world so that the stored value is in place when the manager starts,
        // and so that the record is restored only after the world is gone.
        DefaultSettings settings;
        DataManager::settingData().SEVolumne = c.stored;
        test::TestWorld world;
        AudioMixer& mixer = world.engine.Service<AudioSystem>().mixer();
        // The groups exist before the manager, which is given no reference to them. Voices sits
        // under SoundFx, so its gain includes that of its parent.
        const AudioMixerGroup effects = mixer.AddGroup("SoundFx");
        const AudioMixerGroup voices = mixer.AddGroup("Voices", effects);
        SceneObject& obj = world.engine.CreateObject("SoundManager");
        obj.AddComponent<SoundManager>();
        world.Step();
        EXPECT_NEAR(effects.gain(), c.stored, 1e-4f) << c.why;
        DataManager::settingData().SEVolumne = c.changed;
        // No step follows, so the change has to reach the mixer within this call.
        SoundManager::ApplyVolumeSettings();
        EXPECT_NEAR(effects.gain(), c.changed, 1e-4f) << c.why << ": applied when asked";
        EXPECT_NEAR(voices.gain(), c.changed, 1e-4f) << c.why << ": and every group under it";
    }
}

}  // namespace
}  // namespace horde
