/*
 * Gives access to the deadzone phases, whole or by id, from a table that loads itself when first
 * asked for.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/DeadZoneTimelineData.h"

namespace horde {

/// The deadzone timeline ("JsonData/DeadZoneTimeline"): phases with ids 1, 2, 3 ...
class DeadZoneTimelineMasterData {
public:
    static constexpr const char* Path = "JsonData/DeadZoneTimeline";

    static void GetDataFromJson();
    static void LoadFromText(std::string_view text, const std::string& source);

    static const std::vector<DeadZoneTimelineData>& GetAllData();
    // Null when no phase has this id; the pointer ends with the next load.
    static const DeadZoneTimelineData* Get(int id);
};

}  // namespace horde
