#include "game/creatures/HPBarController.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/data/TeamNameColor.h"

namespace horde {

void HPBarController::Set(float ratio) {
    Image* bar = _imgHPFront.get();
    if (!bar) return;
    bar->SetFillAmount(ratio);
    if (ratio > Constant::HPRatioThresholdToBlink) {
        if (_isBlinking) {
            bar->DOKill(true);
            _isBlinking = false;
        }
        bar->SetColor(Color(1.f));
    } else if (!_isBlinking) {
        bar->SetColor(Color(1.f, 0.f, 0.f, 1.f));
        bar->DOColor(Color(65.f / 255.f, 0.f, 0.f, 1.f), Constant::HPBlinkDuration).SetLoops(-1, LoopType::Restart);
        _isBlinking = true;
    }
}

void HPBarController::SetTeam(int teamId) {
    // The name floats over the street: the team's hue lifted to a lightness floor, on a dark
    // rim that gives it its own background wherever the bot walks.
    if (TextLabel* name = _lblName.get()) {
        name->SetColor(TeamNameColor::Get(teamId));
        name->outlineColor = TeamNameColor::OutlineColor;
        name->outlineWidth = TeamNameColor::OutlineWidth;
    }
}

}  // namespace horde
