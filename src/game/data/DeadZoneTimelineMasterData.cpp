/*
 * Keeps the deadzone phases in one shared table that is filled from the resource at first use,
 * unless a text was loaded before. Each load replaces the vector, so pointers and references
 * handed out earlier must not be kept across it.
 */
#include "game/data/DeadZoneTimelineMasterData.h"

#include <memory>

#include "game/data/MasterTableLoader.h"

namespace horde {

namespace {
std::unique_ptr<std::vector<DeadZoneTimelineData>> g_data;

const std::vector<DeadZoneTimelineData>& Table() {
    // A failed read still stores an empty vector, so the resource is not tried again on every
    // call.
    if (!g_data) DeadZoneTimelineMasterData::GetDataFromJson();
    return *g_data;
}
}  // namespace

void DeadZoneTimelineMasterData::GetDataFromJson() {
    g_data = std::make_unique<std::vector<DeadZoneTimelineData>>(
        MasterTableLoader::FromResource<DeadZoneTimelineData>(Path));
}

void DeadZoneTimelineMasterData::LoadFromText(std::string_view text, const std::string& source) {
    g_data = std::make_unique<std::vector<DeadZoneTimelineData>>(
        MasterTableLoader::FromText<DeadZoneTimelineData>(text, source));
}

const std::vector<DeadZoneTimelineData>& DeadZoneTimelineMasterData::GetAllData() { return Table(); }

const DeadZoneTimelineData* DeadZoneTimelineMasterData::Get(int id) {
    for (const auto& d : Table()) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

}  // namespace horde
