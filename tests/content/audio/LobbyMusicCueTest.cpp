#include "content/audio/LobbyMusicCue.h"

#include <gtest/gtest.h>

#include "app/DataFolder.h"
#include "content/audio/SoundCatalog.h"
#include "content/audio/SoundContent.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

bool LobbyShown() {
    const TitleSceneController* title = TitleSceneController::instance();
    return title && title->_objRoot->activeInHierarchy();
}

TEST(LobbyMusicCue, TheLobbyTrackComesBackOnEveryReturnFromAMatchWhereItStopped) {
    ShellWorld world;
    // The test worlds read the source tree's resources, which lack the synthesised clips; the
    // track is read when it first plays, so the build's own folder can take over now.
    world.engine.resources().SetRoot(DataFolder::ResourcesBesideExecutable());
    if (!SoundContent::ClipsPresent(world.engine)) GTEST_SKIP() << "the synthesised clips are not built";
    // The sound content adds the cue only where it found the clips, so this world has none yet.
    world.engine.CreateObject("LobbyMusic").AddComponent<LobbyMusicCue>();
    world.StepSeconds(0.5);
    EXPECT_EQ(SoundManager::GetBGMName(), SoundCatalog::LobbyTrack) << "the lobby plays its track from the start";

    for (int match = 1; match <= 2; ++match) {
        world.shell().LoadingBeforeGame();
        world.StepSeconds(1.0);
        world.shell().PlayTheGame();
        world.StepSeconds(1.0);
        ASSERT_FALSE(LobbyShown());
        AudioSource& music = *SoundManager::instance()->bgmAudioSource();
        const int stoppedAt = music.timeSamples();
        GameController::instance()->OnBtnBackClick();  // leaving a match stops the music, as its end does
        EXPECT_EQ(SoundManager::GetBGMName(), "") << "match " << match;

        world.StepSeconds(1.0);
        ASSERT_TRUE(LobbyShown());
        EXPECT_EQ(SoundManager::GetBGMName(), SoundCatalog::LobbyTrack) << "back in the lobby after match " << match;
        EXPECT_TRUE(music.isPlaying());
        EXPECT_GE(music.timeSamples(), stoppedAt) << "resumed, not restarted";
    }
}

}  // namespace
}  // namespace horde
