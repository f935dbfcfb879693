#include "game/lobby/CharacterInfoGroupController.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureData.h"

namespace horde {

namespace {

float BoundValue(const ConstantData* bound) { return bound != nullptr ? bound->fValue : 0.f; }

void ShowStat(const Ref<Image>& bar, const Ref<TextLabel>& label, float value, float min, float max) {
    if (label) {
        // nearbyint rounds in the default mode, to nearest with halves to the even neighbour, so
        // 2.5 shows as 2 and 3.5 as 4.
        label->SetText(std::to_string(static_cast<long long>(std::nearbyint(value))));
    }
    if (bar) bar->SetFillAmount(CharacterInfoGroupController::NormalizedStat(value, min, max));
}

void ClearStat(const Ref<Image>& bar, const Ref<TextLabel>& label) {
    if (label) label->SetText(std::string());
    if (bar) bar->SetFillAmount(0.f);
}

}  // namespace

float CharacterInfoGroupController::NormalizedStat(float value, float min, float max) {
    if (value <= min) return 0.f;
    // A degenerate or inverted range has no inside: anything above min reads as full.
    if (value >= max || min >= max) return 1.f;
    return (value - min) / (max - min);
}

void CharacterInfoGroupController::Set(const CreatureData* creatureData) {
    _data = creatureData;
    // Read the bounds on every call: the table can be reloaded while the screen is up.
    _minHP = ConstantMasterData::GetConstant(ConstantEnum::MinHP);
    _maxHP = ConstantMasterData::GetConstant(ConstantEnum::MaxHP);
    _minAP = ConstantMasterData::GetConstant(ConstantEnum::MinAP);
    _maxAP = ConstantMasterData::GetConstant(ConstantEnum::MaxAP);
    _minAS = ConstantMasterData::GetConstant(ConstantEnum::MinAS);
    _maxAS = ConstantMasterData::GetConstant(ConstantEnum::MaxAS);
    _minMS = ConstantMasterData::GetConstant(ConstantEnum::MinMS);
    _maxMS = ConstantMasterData::GetConstant(ConstantEnum::MaxMS);

    if (_data == nullptr) {
        ClearStat(_sldHP, _lblHP);
        ClearStat(_sldAP, _lblAP);
        ClearStat(_sldAS, _lblAS);
        ClearStat(_sldMS, _lblMS);
        return;
    }
    ShowStat(_sldHP, _lblHP, _data->hp, BoundValue(_minHP), BoundValue(_maxHP));
    ShowStat(_sldAP, _lblAP, _data->attackPower, BoundValue(_minAP), BoundValue(_maxAP));
    ShowStat(_sldAS, _lblAS, _data->attackSpeed, BoundValue(_minAS), BoundValue(_maxAS));
    ShowStat(_sldMS, _lblMS, _data->moveSpeed, BoundValue(_minMS), BoundValue(_maxMS));
}

}  // namespace horde
