#pragma once

// A match running headless past its countdown, for benchmarks of what a match frame costs.

#include "app/MatchSimulator.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/GameController.h"

namespace horde::bench {

/// A match `seconds` after it started (its countdown takes the first few), with fonts for the
/// text; the player's boss at `healthRatio`.
struct RunningMatch {
    static constexpr float Frame = 1.f / 60.f;
    Engine engine;
    TextRenderer text;
    explicit RunningMatch(float healthRatio, float seconds = 5.f) {
        engine.logger().SetEchoToStderr(false);
        engine.resources().SetRoot(HORDE_BENCH_RESOURCES);
        engine.random().Seed(7);
        GameContent::SetCacheFolder(HORDE_BENCH_CACHE);
        GameContent::Register(engine);
        engine.LoadScene(0);
        Step(30);
        // Past the first start's summon screen and the lobby, as the game's quick match goes.
        static_cast<void>(MatchSimulator::StartQuickMatch());
        Step(static_cast<int>(seconds * 60.f));
        if (MainCharacterController* boss = GameController::instance()->mainChar())
            boss->SetHp(boss->hpMax() * healthRatio);
        Step(10);
        static_cast<void>(text.LoadDefaultFonts(engine.resources().root()));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }
};

}  // namespace horde::bench
