/*
 * Holds the bot players in one shared table and draws random distinct ones from it. Lookups and
 * draws go through the same accessor, which loads the resource if nothing was loaded yet. They
 * return pointers into the table, so a later load invalidates them.
 */
#include "game/data/FakePlayerMasterData.h"

#include <memory>

#include "engine/core/Random.h"
#include "game/data/MasterTableLoader.h"

namespace horde {

namespace {
std::unique_ptr<std::vector<FakePlayerData>> g_data;

const std::vector<FakePlayerData>& Table() {
    if (!g_data) FakePlayerMasterData::GetDataFromJson();
    return *g_data;
}
}  // namespace

void FakePlayerMasterData::GetDataFromJson() {
    g_data = std::make_unique<std::vector<FakePlayerData>>(MasterTableLoader::FromResource<FakePlayerData>(Path));
}

void FakePlayerMasterData::LoadFromText(std::string_view text, const std::string& source) {
    g_data = std::make_unique<std::vector<FakePlayerData>>(MasterTableLoader::FromText<FakePlayerData>(text, source));
}

const std::vector<FakePlayerData>& FakePlayerMasterData::GetAllData() { return Table(); }

const FakePlayerData* FakePlayerMasterData::Get(int id) {
    for (const auto& p : Table()) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

std::vector<const FakePlayerData*> FakePlayerMasterData::GetRandomPlayers(int number) {
    std::vector<const FakePlayerData*> result;
    const auto& table = Table();
    // With 10 records, 9 can be drawn but asking for 10 gives an empty result.
    if (number <= 0 || static_cast<std::size_t>(number) >= table.size()) return result;
    std::vector<int> pool(table.size());
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<int>(i);
    for (int n = 0; n < number; ++n) {
        // The upper bound has to be exclusive, since k indexes the pool.
        const int k = Random::Range(0, static_cast<int>(pool.size()));
        result.push_back(&table[static_cast<std::size_t>(pool[static_cast<std::size_t>(k)])]);
        // Taking the drawn index out keeps the records distinct: from 0, 1, 2, 3 with k = 1, the
        // next draw sees 0, 2, 3.
        pool.erase(pool.begin() + k);
    }
    return result;
}

}  // namespace horde
