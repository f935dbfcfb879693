/*
 * Checks how decibel volumes become linear gains along a chain of mixer groups, and how a source's
 * own volume is multiplied in. Groups are handles given out by the mixer and can be found by name;
 * an exposed parameter is a second name through which a group's volume is set and read. Gain is
 * 10^(dB / 20), and changes show at once, with no engine step between.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(AudioMixer, AGroupsGainIsTheProductOfItsChain) {
    AudioMixer mixer;
    AudioMixerGroup sfx = mixer.AddGroup("SoundFx");
    AudioMixerGroup title = mixer.AddGroup("Title", sfx);
    EXPECT_EQ(mixer.AddGroup("SoundFx"), sfx) << "asking again returns the same group";
    EXPECT_EQ(mixer.FindGroup("Title"), title);
    EXPECT_FALSE(mixer.FindGroup("Nope"));
    EXPECT_EQ(mixer.FindGroup("Master"), mixer.master());

    mixer.SetVolume(mixer.master(), -6.0206f);  // one half
    mixer.SetVolume(sfx, -12.0412f);            // one quarter
    EXPECT_NEAR(title.gain(), 0.125f, 1e-4f) << "master x SoundFx x Title (0 dB)";
    // Title adds 0 dB, so its parent has the same gain: 0.5 x 0.25.
    EXPECT_NEAR(sfx.gain(), 0.125f, 1e-4f);
    EXPECT_NEAR(mixer.master().gain(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(AudioMixerGroup().gain(), 1.f) << "an empty handle is the untouched master output";
}

TEST(AudioMixer, ExposedParametersDriveTheirGroupInDecibels) {
    AudioMixer mixer;
    AudioMixerGroup title = mixer.AddGroup("Title");
    mixer.ExposeVolume("TitleVolume", title);
    EXPECT_EQ(mixer.GetFloat("TitleVolume"), 0.f);

    EXPECT_TRUE(mixer.SetFloat("TitleVolume", -20.f));
    EXPECT_EQ(mixer.GetFloat("TitleVolume"), -20.f);
    EXPECT_NEAR(title.gain(), 0.1f, 1e-6f);
    EXPECT_TRUE(mixer.SetFloat("TitleVolume", -80.f));
    // The formula alone would give 10^(-80 / 20) = 0.0001, so the exact comparison with 0 shows
    // that the floor is treated as true silence.
    EXPECT_EQ(title.gain(), 0.f) << "-80 dB is silence, not a whisper";
    EXPECT_TRUE(mixer.SetFloat("TitleVolume", -200.f));
    EXPECT_EQ(mixer.GetFloat("TitleVolume"), -80.f) << "clamped to the silence floor";

    EXPECT_FALSE(mixer.SetFloat("Missing", 0.f));
    // An empty optional keeps an unknown name apart from a real 0 dB.
    EXPECT_FALSE(mixer.GetFloat("Missing").has_value());
    EXPECT_EQ(mixer.volume(mixer.master()), 0.f) << "an unknown parameter changes nothing";
}

TEST(AudioMixer, ASourceSendsItsVolumeThroughItsGroup) {
    test::TestWorld world;
    AudioMixer mixer;
    AudioMixerGroup env = mixer.AddGroup("Environment");
    mixer.ExposeVolume("EnvVolume", env);
    ASSERT_TRUE(mixer.SetFloat("EnvVolume", -6.0206f));
    auto& source = world.engine.CreateObject("Wind").AddComponent<AudioSource>();
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.outputGain(), 0.5f) << "no group: straight to the master";
    source.outputAudioMixerGroup = env;
    // 0.5 from the source times 0.5 from the group's -6.0206 dB.
    EXPECT_NEAR(source.outputGain(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace horde
