/*
 * Holds the stat bound table, read from its resource on the first query unless a text was loaded
 * before, and finds records by a linear scan.
 */
#include "game/data/ConstantMasterData.h"

#include <memory>

#include "game/data/MasterTableLoader.h"

namespace horde {

namespace {
std::unique_ptr<std::vector<ConstantData>> g_items;

const std::vector<ConstantData>& Table() {
    if (!g_items) ConstantMasterData::GetDataFromJson();
    return *g_items;
}
}  // namespace

void ConstantMasterData::GetDataFromJson() {
    // Loading again frees the old list, so pointers and references from earlier queries dangle.
    g_items = std::make_unique<std::vector<ConstantData>>(MasterTableLoader::FromResource<ConstantData>(Path));
}

void ConstantMasterData::LoadFromText(std::string_view text, const std::string& source) {
    g_items = std::make_unique<std::vector<ConstantData>>(MasterTableLoader::FromText<ConstantData>(text, source));
}

const std::vector<ConstantData>& ConstantMasterData::GetConstants() { return Table(); }

const ConstantData* ConstantMasterData::GetConstant(int id) {
    // The first record wins when an id repeats.
    for (const auto& c : Table()) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace horde
