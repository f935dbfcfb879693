/*
 * Assembles the scene by running one builder per section against the same engine, passing the quit
 * dialog and the title controller by reference from the builders that create them to those that
 * need them.
 */
#include "content/scenes/MainScene.h"

#include "content/scenes/CharacterWindowSection.h"
#include "content/scenes/GachaWindowSection.h"
#include "content/scenes/MatchSection.h"
#include "content/scenes/MatchmakingSection.h"
#include "content/scenes/QuitDialogSection.h"
#include "content/scenes/ResultSection.h"
#include "content/scenes/ServiceOverlays.h"
#include "content/scenes/SummonSection.h"
#include "content/scenes/TitleSection.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"

namespace horde {

void MainScene::Build(Engine& engine) {
    engine.CreateObject("SoundManager").AddComponent<SoundManager>();
    ServiceOverlays::Build(engine);
    // Comes before the title, matchmaking, match and summon sections because all four receive this
    // same dialog.
    QuitGameWindow& quitDialog = QuitDialogSection::Build(engine);
    // The character and gacha windows take the returned controller, so neither can be built ahead
    // of the title.
    TitleSceneController& title = TitleSection::Build(engine, quitDialog);
    CharacterWindowSection::Build(engine, title);
    GachaWindowSection::Build(engine, title);
    MatchmakingSection::Build(engine, quitDialog);
    MatchSection::Build(engine, quitDialog);
    SummonSection::Build(engine, quitDialog);
    ResultSection::Build(engine);
}

}  // namespace horde
