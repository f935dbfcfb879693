/*
 * Copies the player's coin count into a label, rewriting the text only when the count has changed
 * or the label is empty.
 */
#include "game/lobby/CoinCounterController.h"

#include <string>

#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"

namespace horde {

void CoinCounterController::Update() {
    TextLabel* label = _lblCoinNumber.get();
    if (!label) return;
    const int coin = DataManager::commonData().coin;
    if (coin == _shown && !label->text().empty()) return;
    label->SetText(std::to_string(coin));
    _shown = coin;
}

}  // namespace horde
