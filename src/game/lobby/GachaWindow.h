#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "game/lobby/SummonDraw.h"
#include "game/ui/BaseWindow.h"

namespace horde {

class AnimationControllerAsset;
class FadingGroup;
class GachaAnimation;
class Image;

/// The summon as a lobby window: the same three draws behind a flat reveal animation, the
/// result shown through a render image. Its draws take no coins; whoever opens it settles that.
class GachaWindow : public BaseWindow, private SummonDraw::Presenter {
public:
    static constexpr float ButtonFadeDuration = 0.5f;
    /// The layer the result model is drawn on, by the window's own render camera only.
    static constexpr const char* RenderLayer = "CharRender";

    /// Hides the last result and plays the reveal; the first draw runs at its end.
    void SetGachaResult();
    void OnBtnOnceClick();
    void OnBtnTwiceClick();
    /// Selects the result with saving and closes.
    void OnBtnSelectClick();
    void OnBtnCloseClick();
    void OnHideComplete() override;

    /// Creature id of the last draw (0 = none yet).
    int gachaResult() const { return _draw.result(); }

    Ref<SceneObject> _objRenderGroup;
    Ref<SceneObject> _trfModelRoot;
    Ref<Image> _imgChar;
    std::shared_ptr<const AnimationControllerAsset> _animAC;
    Ref<FadingGroup> _cvgBtnOnce;
    Ref<FadingGroup> _cvgBtnTwice;
    Ref<FadingGroup> _cvgBtnSelect;
    Ref<FadingGroup> _cvgBtnClose;
    Ref<SceneObject> _objObtained;
    Ref<SceneObject> _objNew;
    Ref<SceneObject> _objBtnClose;
    Ref<GachaAnimation> _gachaAnim;
    Ref<SceneObject> _objResultGroup;

private:
    void FirstDraw();
    void SecondDraw();
    void ThirdDraw();
    /// Reward listeners of the two rerolls.
    void SecondTimeGacha();
    void ThirdTimeGacha();
    void WatchVideoFor(const Ref<FadingGroup>& button, void (GachaWindow::*onReward)());
    /// Plays the reveal and runs `draw` at its end.
    void Reveal(void (GachaWindow::*draw)());
    void SetupModel(int bossId, bool isNew);
    void ClearModel();
    void FadeInButton(FadingGroup* button);

    bool IsRewardAvailable() const override;
    void ShowDrawnBoss(int bossId, bool isNew) override;
    void SetRerollOffer(SummonDraw::Reroll reroll, bool offered) override;
    void OnDrawCompleted() override;

    SummonDraw _draw{*this};
    Connection _rewardConnection;
};

}  // namespace horde
