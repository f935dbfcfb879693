#include "game/lobby/SummonDraw.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"

namespace horde {

namespace {

using Bosses = std::vector<const CreatureData*>;

int Pick(const Bosses& bosses, RandomSource& random) {
    return bosses[static_cast<std::size_t>(random.Range(0, static_cast<int>(bosses.size())))]->id;
}

Bosses NotOwned(const Bosses& bosses) {
    const DataManager::Common& common = DataManager::commonData();
    Bosses pool;
    std::copy_if(bosses.begin(), bosses.end(), std::back_inserter(pool),
                 [&](const CreatureData* boss) { return !common.IsObtained(boss->id); });
    return pool;
}

bool IsOwned(int bossId) { return DataManager::commonData().IsObtained(bossId); }

void LogNoBoss() { Log::Error("There is no boss to summon: the creature table holds none."); }

}  // namespace

void SummonDraw::Clear() {
    _result = 0;
    _count = 0;
    _completed = false;
}

void SummonDraw::First(RandomSource& random) {
    _count = 1;
    _completed = false;
    const Bosses bosses = CreatureMasterData::GetZombieBosses();
    if (bosses.empty()) {
        LogNoBoss();
        _presenter->SetRerollOffer(Reroll::Once, false);
        _presenter->SetRerollOffer(Reroll::Twice, false);
        return;
    }
    const bool anyNew = !NotOwned(bosses).empty();
    _result = Pick(bosses, random);
    const bool owned = IsOwned(_result);
    _presenter->ShowDrawnBoss(_result, !owned);
    const bool rerollable = anyNew && owned;
    _presenter->SetRerollOffer(Reroll::Once, rerollable && _presenter->IsRewardAvailable());
    _presenter->SetRerollOffer(Reroll::Twice, false);
    if (!rerollable) Complete();
}

void SummonDraw::Second(RandomSource& random) {
    _count = 2;
    _completed = false;
    const Bosses bosses = CreatureMasterData::GetZombieBosses();
    if (bosses.empty()) {
        LogNoBoss();
        _presenter->SetRerollOffer(Reroll::Twice, false);
        return;
    }
    const Bosses pool = NotOwned(bosses);
    bool isNew = false;
    if (pool.empty()) {
        _result = Pick(bosses, random);
    } else if (random.Range(0, 100) >= 50) {
        _result = Pick(pool, random);
        isNew = true;
    } else {
        _result = Pick(bosses, random);
        isNew = !IsOwned(_result);
        if (!isNew) {
            // Another duplicate: the last video may still buy a boss that is sure to be new.
            _presenter->SetRerollOffer(Reroll::Twice, _presenter->IsRewardAvailable());
            _presenter->ShowDrawnBoss(_result, false);
            return;
        }
    }
    _presenter->SetRerollOffer(Reroll::Twice, false);
    Complete();
    _presenter->ShowDrawnBoss(_result, isNew);
}

void SummonDraw::Third(RandomSource& random) {
    _count = 3;
    _completed = false;
    const Bosses pool = NotOwned(CreatureMasterData::GetZombieBosses());
    // With nothing new left (the collection grew elsewhere) the last result stands as it is.
    if (!pool.empty()) {
        _result = Pick(pool, random);
        _presenter->ShowDrawnBoss(_result, true);
    }
    Complete();
}

void SummonDraw::Complete() {
    if (_result <= 0) return;
    DataManager::Common& common = DataManager::commonData();
    // The very first summon of a new player also chooses the boss. One save keeps the choice,
    // the boss and the payment made before the draw together (also when the boss was owned
    // already and the collection does not change).
    if (common.selectedBossId <= 0) common.SetCharacter(_result, false);
    common.ObtainZombie(_result, false);
    DataManager::SaveData(DataManager::Key::Common, true);
    _completed = true;
    _presenter->OnDrawCompleted();
}

}  // namespace horde
