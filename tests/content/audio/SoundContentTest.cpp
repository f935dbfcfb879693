/*
 * Checks the sound objects that SoundContent::Build hangs under a match's root object, using the
 * clips found beside the executable. Both tests skip when those clips are absent. The root is made
 * inactive and Build runs on it in that state; one test then inspects the clip banks of the
 * returned Linker, while the other switches the root on and off and counts the sources that play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/DataFolder.h"
#include "content/audio/SoundContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/audio/Linker.h"
#include "game/audio/PlayRandomSound.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

struct SoundWorld : test::TestWorld {
    // The root has to change before a test asks ClipsPresent or calls Build, since both look the
    // clips up through this engine.
    SoundWorld() { engine.resources().SetRoot(DataFolder::ResourcesBesideExecutable()); }
};

TEST(SoundContent, FillsEveryBankWithAtLeastThreeClips) {
    SoundWorld w;
    if (!SoundContent::ClipsPresent(w.engine)) GTEST_SKIP() << "the synthesised clips are not built";
    SceneObject& root = w.engine.CreateObject("MatchRoot");
    root.SetActive(false);
    Linker& linker = SoundContent::Build(w.engine, &root.transform());
    const std::vector<AudioClipPtr>* banks[] = {
        &linker._seExplosions, &linker._screamFemales,     &linker._screamMales,
        &linker._zombieEats,   &linker._zombieStrongRoars, &linker._zombieAttacks,
        &linker._zombieBites,  &linker._zombieDies,        &linker._bloodSplashes,
    };
    for (const auto* bank : banks) {
        EXPECT_GE(bank->size(), 3u);
        for (const AudioClipPtr& clip : *bank) EXPECT_TRUE(clip);
    }
    EXPECT_TRUE(Linker::instance() == &linker);
    EXPECT_TRUE(linker.GetSEZombieBite() && linker.GetSEScreamMale() && linker.GetSEExplosion());
    // Also fails when the build logs a warning while the banks still look complete.
    EXPECT_EQ(w.CountLogged(LogLevel::Warning), 0);
}

TEST(SoundContent, PlaysTheCityOnlyWhileTheMatchIsOnAndHearsThroughItsCamera) {
    SoundWorld w;
    if (!SoundContent::ClipsPresent(w.engine)) GTEST_SKIP() << "the synthesised clips are not built";
    SceneObject& root = w.engine.CreateObject("MatchRoot");
    root.SetActive(false);
    SceneObject& eye = w.engine.CreateObject("TopCamera", &root.transform());
    eye.AddComponent<Camera>();
    SceneObject& map = w.engine.CreateObject("MinimapCamera", &root.transform());
    // The render target is set before Build runs, because it is what tells this camera from the
    // one that gets the listener.
    map.AddComponent<Camera>().renderTarget = "Minimap";
    SoundContent::Build(w.engine, &root.transform());

    EXPECT_TRUE(eye.GetComponent<AudioListener>());
    EXPECT_FALSE(map.GetComponent<AudioListener>()) << "the minimap's camera must not be the ears";
    std::vector<PlayRandomSound*> players;
    // The root is still inactive, so the flag is needed to find components on inactive objects.
    root.GetComponentsInChildren(players, true);
    EXPECT_GE(players.size(), 2u);
    std::vector<AudioSource*> sources;
    root.GetComponentsInChildren(sources, true);
    // The sources are gathered once, but isPlaying is asked anew on each call, so one lambda
    // serves before, during and after the match.
    auto sounding = [&] {
        return std::count_if(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); });
    };
    w.Step(5);
    EXPECT_EQ(sounding(), 0) << "no ambience in the lobby";
    root.SetActive(true);
    w.StepSeconds(0.5);
    EXPECT_GE(sounding(), 1) << "the traffic bed plays at once";
    EXPECT_EQ(w.engine.Service<AudioSystem>().activeListener(), eye.GetComponent<AudioListener>());
    root.SetActive(false);
    // One frame is all the sources get to fall silent.
    w.Step(1);
    EXPECT_EQ(sounding(), 0);
}

}  // namespace
}  // namespace horde
