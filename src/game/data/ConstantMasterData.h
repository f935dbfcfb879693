#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConstantData.h"

namespace horde {

/// The stat bounds ("JsonData/Constant") that the stat bars scale between.
class ConstantMasterData {
public:
    static constexpr const char* Path = "JsonData/Constant";

    static void GetDataFromJson();
    static void LoadFromText(std::string_view text, const std::string& source);

    static const std::vector<ConstantData>& GetConstants();
    static const ConstantData* GetConstant(int id);
    static const ConstantData* GetConstant(ConstantEnum id) { return GetConstant(static_cast<int>(id)); }
};

}  // namespace horde
