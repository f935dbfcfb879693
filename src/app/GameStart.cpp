#include "app/GameStart.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "content/GameContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdService.h"
#include "engine/services/GamesService.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataManager.h"

namespace horde {

void GameStart::SetUp(Engine& engine, const CommandLine& cmd, const std::string& dataDir) {
    engine.screen().dataPath = dataDir;
    if (!engine.logger().OpenFile(dataDir + "/horde.log")) {
        Log::Warning("Cannot write the log file in '" + dataDir + "'.");
    }
    engine.resources().SetRoot(DataFolder::ResourcesBesideExecutable());
    engine.random().Seed(cmd.seedGiven ? cmd.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    engine.Service<UISystem>();
    // The local video and games services stand in for network ones; the command line picks how
    // they answer. Leaderboard totals go into the same preferences database as the progress.
    engine.Service<AdService>().SetMode(AdService::ParseMode(cmd.ads).value_or(AdMode::Ready));
    GamesService& games = engine.Service<GamesService>();
    games.SetOffline(cmd.offline);
    games.SetStore(&DataManager::store());
    GameContent::SetCacheFolder(dataDir);
    GameContent::Register(engine);
    Log::Info(std::string("Horde ") + HORDE_VERSION + " starting; data in '" + dataDir + "'.");
}

bool GameStart::StartDrawnGame(Engine& engine, const CommandLine& cmd, const std::string& dataDir) {
    auto renderer = GLRenderer::Create();
    if (!renderer) {
        std::fprintf(stderr, "horde: cannot draw: %s\n", renderer.error().c_str());
        return false;
    }
    SetUp(engine, cmd, dataDir);
    Log::Info("Rendering with " + renderer.value()->description() + ".");
    engine.Service<RenderSystem>().SetBackend(std::move(renderer.value()));
    // A sound device plays in real time and the game reacts to sounds ending (it picks the
    // next one at random), so the benchmark keeps sound on the game's clock: a seed then
    // replays the same frames and runs compare.
    static_cast<void>(engine.Service<AudioSystem>().UseDeviceBackend(cmd.mute || cmd.benchmarkFrames > 0));
    engine.LoadScene(0);
    return true;
}

}  // namespace horde
