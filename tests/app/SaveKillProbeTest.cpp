// A new player's first summon and first match, killed at every write and sync that reaches the
// save file, then started again: nobody may be locked out (no boss and too few coins to summon
// one), and nothing the game had written for good may be gone.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/FadingGroup.h"
#include "game/creatures/DamageInfo.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/Constant.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GameController.h"
#include "support/FaultyDisk.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

bool Active(const Ref<SceneObject>& obj) { return obj && obj->activeInHierarchy(); }

/// What the save file went through in one run: every value of "Common" the game held, in order,
/// and how many of them were committed for good before the run ended.
struct Trace {
    std::vector<std::string> values;
    std::size_t acknowledged = 0;  // values[0, acknowledged) were committed; the last is what counts
    bool anyAcknowledged = false;
};

/// Plays the road on `file` and stops, as a killed process would, once the disk was killed.
void PlayRoad(const fs::path& file, test::FaultyDisk& disk, Trace& trace) {
    Preferences prefs;
    static_cast<void>(prefs.Open(file));
    test::SaveRecordsSwap records(&prefs);
    test::ShellWorld world(3, test::ShellWorld::Save::NewPlayer);
    auto observe = [&] {
        if (!prefs.HasKey("Common")) return;
        const std::string value = prefs.GetString("Common");
        if (trace.values.empty() || trace.values.back() != value) trace.values.push_back(value);
        if (!prefs.hasPendingChanges() && !disk.killed()) {
            trace.acknowledged = trace.values.size();
            trace.anyAcknowledged = true;
        }
    };
    auto stepUntil = [&](double seconds, auto done) {
        for (double t = 0.0; t < seconds; t += test::TestWorld::FrameTime) {
            observe();
            if (disk.killed()) return false;
            if (done()) return true;
            world.Step();
        }
        observe();
        return done() && !disk.killed();
    };
    GotchaScene& summon = *GotchaScene::instance();
    if (!stepUntil(10.0,
                   [&] { return summon._cvgBtnSelect && summon._cvgBtnSelect->sceneObject().activeInHierarchy(); })) {
        return;
    }
    summon.OnBtnSelectClick();
    TitleSceneController& title = *TitleSceneController::instance();
    if (!stepUntil(2.0, [&] { return Active(title._objRoot) && Active(title._objBtnPlay); })) return;
    title.OnBtnPlayClick();
    GameController& game = *GameController::instance();
    if (!stepUntil(20.0, [&] { return game.mainChar() && game.mainChar()->data(); })) return;
    if (!stepUntil(4.0, [] { return false; }) && disk.killed()) return;
    MainCharacterController& boss = *game.mainChar();
    boss.ReceiveDamage(DamageInfo(nullptr, 1e6f, boss.transform().position(), DamageSourceType::DeadzoneDrain));
    ResultSceneController& result = *ResultSceneController::instance();
    if (!stepUntil(15.0, [&] { return result._cvgRoot && result._cvgRoot->interactable; })) return;
    result.OnBtnNextClick();
    stepUntil(2.0, [&] { return Active(title._objRoot); });
}

TEST(SaveKillProbe, AKillAtAnyWriteOfTheFirstSummonAndMatchLocksNobodyOutAndLosesNothingWritten) {
    const fs::path folder = fs::temp_directory_path() / ("horde-kill-probe-" + std::to_string(::getpid()));
    const fs::path file = folder / "preferences.db";
    auto fresh = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
    };

    // A run without faults counts the points to kill at.
    std::int64_t points = 0;
    {
        fresh();
        test::FaultyDisk disk;
        Trace trace;
        PlayRoad(file, disk, trace);
        points = disk.points();
        ASSERT_FALSE(disk.killed());
    }
    ASSERT_GT(points, 10) << "the road writes the summon, the selection, the match and its pay";

    int tried = 0;
    for (std::int64_t k = 1; k <= points; ++k) {
        fresh();
        Trace trace;
        {
            test::FaultyDisk disk;
            disk.KillAt(k);
            PlayRoad(file, disk, trace);
            if (!disk.killed()) continue;  // this run took another path and never got that far
        }
        ++tried;
        // Started again on what the killed run left on disk.
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(file)) << "kill at point " << k;
        test::SaveRecordsSwap records(&prefs);
        const DataManager::Common& common = DataManager::commonData();
        bool ownsBoss = false;
        for (const int id : common.obtainedZombies) {
            const CreatureData* record = CreatureMasterData::GetCreature(id);
            ownsBoss = ownsBoss || (record && record->isBoss);
        }
        EXPECT_TRUE(ownsBoss || common.coin >= Constant::GotchaCost)
            << "kill at point " << k << ": no boss and " << common.coin << " coins";
        if (trace.anyAcknowledged) {
            ASSERT_TRUE(prefs.HasKey("Common")) << "kill at point " << k << ": the committed record is gone";
            const std::string stored = prefs.GetString("Common");
            // The last committed value or one the run was writing after it; never an older one.
            const auto begin = trace.values.begin() + static_cast<std::ptrdiff_t>(trace.acknowledged - 1);
            EXPECT_NE(std::find(begin, trace.values.end(), stored), trace.values.end())
                << "kill at point " << k << ": the stored record is older than the last one committed";
        }
    }
    std::printf("kills: %d tried of %lld write points\n", tried, static_cast<long long>(points));
    EXPECT_GT(tried, points / 2);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace horde
