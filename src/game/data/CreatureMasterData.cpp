/*
 * Owns the creature records and answers lookups by id, by boss or giant flag and by a list of ids.
 * Both loaders pass through one filter, and the first query loads the resource if nothing was
 * loaded before. Queries hand out pointers into the one list, so these hold only until the next
 * load.
 */
#include "game/data/CreatureMasterData.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/Random.h"
#include "game/data/CreatureDataRef.h"
#include "game/data/MasterTableLoader.h"

namespace horde {

namespace {
// Records are handed out by pointer for the whole run, so the list is built once and never grows.
std::unique_ptr<std::vector<CreatureData>> g_creatures;

// The count sees CreatureDataRef holders only; a caller that keeps a plain record pointer must
// drop it before a reload.
void KeepAvailable(std::vector<CreatureData> all) {
    // Units read their record by pointer every frame; swapping the list under them would leave
    // each one reading freed memory.
    assert(CreatureDataRef::heldCount() == 0 &&
           "creature table reloaded while units still hold its records: destroy the units first");
    // Filled completely before it is published: push_back may move records as the list grows,
    // which is harmless while no pointer to them has been handed out.
    auto list = std::make_unique<std::vector<CreatureData>>();
    for (auto& c : all) {
        if (c.isAvailable) list->push_back(std::move(c));
    }
    g_creatures = std::move(list);
}

const std::vector<CreatureData>& Table() {
    if (!g_creatures) CreatureMasterData::GetDataFromJson();
    return *g_creatures;
}
}  // namespace

void CreatureMasterData::GetDataFromJson() { KeepAvailable(MasterTableLoader::FromResource<CreatureData>(Path)); }

void CreatureMasterData::LoadFromText(std::string_view text, const std::string& source) {
    KeepAvailable(MasterTableLoader::FromText<CreatureData>(text, source));
}

const std::vector<CreatureData>& CreatureMasterData::GetCreatures() { return Table(); }

const CreatureData* CreatureMasterData::GetCreature(int id) {
    for (const auto& c : Table()) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::vector<const CreatureData*> CreatureMasterData::GetZombieBosses() {
    std::vector<const CreatureData*> out;
    for (const auto& c : Table()) {
        if (c.isBoss) out.push_back(&c);
    }
    return out;
}

std::vector<const CreatureData*> CreatureMasterData::GetGiants() {
    std::vector<const CreatureData*> out;
    for (const auto& c : Table()) {
        if (c.isGiant) out.push_back(&c);
    }
    return out;
}

const CreatureData* CreatureMasterData::GetRandomGiant() {
    const auto giants = GetGiants();
    // With no giant there is no valid index to draw, so callers must be ready for null.
    if (giants.empty()) return nullptr;
    return giants[static_cast<std::size_t>(Random::Range(0, static_cast<int>(giants.size())))];
}

std::vector<const CreatureData*> CreatureMasterData::GetZombies(const std::vector<int>& listId) {
    std::vector<const CreatureData*> out;
    for (const auto& c : Table()) {
        // An id that is unknown or was dropped at load matches nothing and is left out silently.
        if (std::find(listId.begin(), listId.end(), c.id) != listId.end()) out.push_back(&c);
    }
    return out;
}

}  // namespace horde
