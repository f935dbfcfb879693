#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/FakePlayerData.h"

namespace horde {

/// The bot-player table ("JsonData/FakePlayer"): the names the computer-controlled bosses carry.
class FakePlayerMasterData {
public:
    static constexpr const char* Path = "JsonData/FakePlayer";

    static void GetDataFromJson();
    static void LoadFromText(std::string_view text, const std::string& source);

    static const std::vector<FakePlayerData>& GetAllData();
    static const FakePlayerData* Get(int id);
    /// `number` distinct records in drawing order; empty unless the table holds more than that.
    static std::vector<const FakePlayerData*> GetRandomPlayers(int number);
};

}  // namespace horde
