/*
 * Stores a team id, paints the swatch in that team's colour, and hands itself to the stored
 * callback on a press, so one handler can serve several swatches.
 */
#include "game/lobby/ColorSelectItem.h"

#include "engine/ui/Image.h"
#include "game/flow/GlobalManager.h"

namespace horde {

void ColorSelectItem::Setup(int teamId, std::function<void(ColorSelectItem*)> onClickCallBack) {
    _id = teamId;
    if (Image* image = _imgColor.get()) image->color = GlobalManager::GetTeamColor(teamId, true);
    _onClick = std::move(onClickCallBack);
}

void ColorSelectItem::OnClick() {
    if (_onClick) _onClick(this);
}

void ColorSelectItem::SetSelect(bool isSelected) {
    if (SceneObject* mark = _objSelected.get()) mark->SetActive(isSelected);
}

}  // namespace horde
