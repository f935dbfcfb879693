#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "game/flow/ShellScreen.h"
#include "game/lobby/SummonDraw.h"

namespace horde {

class Animator;
class CharacterInfoGroupController;
class FadingGroup;
class GotchaPlayerController;
class ParticleEffect;
class QuitGameWindow;
class SummonBuildUp;
class TextLabel;

/// The summon screen: spends coins on a random boss, with rewarded-video rerolls.
///
/// A visit plays the summon animation on `_objRoot`; a charge builds up until its first event
/// draws the boss (and starts its appearance), and at its end the reveal names the boss and shows
/// its stats. Rerolls replay the animation for the next draw without charging again.
class GotchaScene : public Component, public ShellScreen, private SummonDraw::Presenter {
public:
    /// Seconds from the appear flash until the model shows.
    static constexpr float AppearDelay = 0.3f;
    /// Seconds from the roar of a new boss until its burst goes off.
    static constexpr float NewRoarDelay = 1.f;
    static constexpr float ButtonFadeDuration = 0.5f;
    static constexpr float UIFadeDuration = 0.5f;
    /// One half-cycle of the obtained label's endless pulse.
    static constexpr float ObtainedPulseDuration = 0.7f;

    static GotchaScene* instance() { return _instance; }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// A new visit: forgets the last draws and plays the summon animation from the start.
    void Show() override;
    void Hide() override;

    /// Summon animation event: the boss is drawn now and starts to appear.
    void OnAnimationStart();
    /// Summon animation event at its end: the reveal.
    void OnSummonAnimationCompleted();

    void OnBtnOnceClick();
    void OnBtnTwiceClick();
    void OnBtnSelectClick();
    /// The back button and the quit dialog's OK: back to the lobby.
    void OnBtnBackClick();

    /// Creature id of the boss of the last draw (0 = none yet).
    int gachaResult() const { return _draw.result(); }
    /// Draws made in this visit: 0 before the first, then 1 to 3.
    int gachaCount() const { return _draw.count(); }

    Ref<SceneObject> _objRoot;
    Ref<GotchaPlayerController> _gotchaPlayer;
    Ref<FadingGroup> _cvgGuide;
    Ref<SceneObject> _objNew;
    Ref<SceneObject> _objNewEffects;
    /// Carries the audio source the burst's explosion plays on.
    Ref<SceneObject> _objNewRoarEffects;
    Ref<FadingGroup> _cvgObtained;
    Ref<ParticleEffect> _fxCharAppear;
    Ref<FadingGroup> _cvgBtnOnce;
    Ref<FadingGroup> _cvgBtnTwice;
    Ref<FadingGroup> _cvgBtnSelect;
    Ref<FadingGroup> _cvgBtnBack;
    Ref<CharacterInfoGroupController> _infoGroup;
    Ref<FadingGroup> _cvgUI;
    Ref<QuitGameWindow> _quitGameWindow;
    /// The revealed boss's name, in the interface the reveal fades in.
    Ref<TextLabel> _lblName;
    /// The charge from the start of the sequence to the draw.
    Ref<SummonBuildUp> _buildUp;

private:
    void Reset();
    void GachaFirstTime();
    void GachaSecondTime();
    void GachaThirdTime();
    /// Reward listeners of the two rerolls.
    void SecondTimeGacha();
    void ThirdTimeGacha();
    void WatchVideoFor(const Ref<FadingGroup>& button, void (GotchaScene::*onReward)());
    void SetNewLabel(bool isNew);
    void FadeInButton(FadingGroup* button);
    Animator* animator();
    Routine IEAppear();
    Routine IENewRoar();

    bool IsRewardAvailable() const override;
    void ShowDrawnBoss(int bossId, bool isNew) override;
    void SetRerollOffer(SummonDraw::Reroll reroll, bool offered) override;
    void OnDrawCompleted() override;

    static inline GotchaScene* _instance = nullptr;
    Ref<Animator> _animator;
    SummonDraw _draw{*this};
    /// The reward listener of the reroll being watched; dropped by the reward and by leaving.
    Connection _rewardConnection;
};

/// Sits beside the summon animation on the screen's root and hands its events to the screen:
/// an Animator tells only the components of its own object.
class GotchaAnimationEventReceiver : public Component {
public:
    GotchaAnimationEventReceiver();
    Ref<GotchaScene> _target;
};

}  // namespace horde
