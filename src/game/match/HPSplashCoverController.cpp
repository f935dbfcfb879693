/*
 * Maps a health ratio to a tint, a number of blood images and a looping pulse. Set does it all on
 * each call; _isBlinking carries over between calls, so the pulse starts and stops only when the
 * threshold is crossed.
 */
#include "game/match/HPSplashCoverController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"

namespace horde {

void HPSplashCoverController::Set(float hpRatio) {
    Image* tint = _imgCover.get();
    if (tint) _colorCover = tint->color;
    _currentHPRatio = hpRatio;
    FadingGroup* cover = _cvgCover.get();

    if (hpRatio > Constant::HPRatioThresholdToBlink) {
        if (tint) tint->SetColor(Color(_colorCover.r, _colorCover.g, _colorCover.b, 0.f));
        for (auto& blood : _imgBloods) {
            if (blood) blood->sceneObject().SetActive(false);
        }
        if (_isBlinking && cover) {
            cover->DOKill();
            cover->SetAlpha(0.f);
        }
        _isBlinking = false;
        return;
    }

    // 0 at the threshold, 1 at zero health.
    const float t = 1.f - hpRatio / Constant::HPRatioThresholdToBlink;
    const int n = static_cast<int>(_imgBloods.size());
    // Alpha passes 1 near zero health, which simply shows the tint fully opaque.
    if (tint) tint->color = Color(_colorCover.r, _colorCover.g, _colorCover.b, t + 0.3f);
    // Index of the last image shown. With four images, t = 0 gives 1, so two show; t = 0.5 gives
    // 3, so all four do.
    const int k = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))) + 1, 0, std::max(n - 1, 0));
    for (int i = 0; i < n; ++i) {
        if (Image* blood = _imgBloods[static_cast<std::size_t>(i)].get()) blood->sceneObject().SetActive(i <= k);
    }
    // Later calls leave a running pulse alone instead of restarting it.
    if (!_isBlinking && cover) {
        cover->DOKill();
        cover->SetAlpha(0.f);
        cover->DOFade(1.f, Constant::HPBlinkDuration).SetLoops(-1, LoopType::Restart);
        _isBlinking = true;
    }
}

}  // namespace horde
