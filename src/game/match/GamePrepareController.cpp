/*
 * Runs a three-second countdown as a routine, then hands over to the caller's callback. Show
 * stores the callback and starts the routine; the routine's end and the skip button both go
 * through Finish, which brings the control canvas back before calling it.
 */
#include "game/match/GamePrepareController.h"

#include "engine/ui/TextLabel.h"

namespace horde {

namespace {
void SetActive(const Ref<SceneObject>& obj, bool active) {
    if (SceneObject* o = obj.get()) o->SetActive(active);
}
}  // namespace

void GamePrepareController::Show(std::function<void()> onCompleteCallback) {
    _onComplete = std::move(onCompleteCallback);
    // A Show during a countdown starts again from 3, and only the newer callback remains.
    StopRoutine(_countdown);
    _countdown = StartRoutine(IECountdown());
}

void GamePrepareController::FadeLabel(float alpha, float duration, float delay) {
    if (TextLabel* label = _lblPrepareCount.get()) label->DOFade(alpha, duration).SetDelay(delay);
}

Routine GamePrepareController::IECountdown() {
    if (TextLabel* label = _lblPrepareCount.get()) {
        label->DOKill(true);
        label->color.a = 1.f;
        label->SetText("3");
    }
    SetActive(_objPrepareCounter, true);
    SetActive(_objControllerGuide, true);
    SetActive(_objBtnEndPrepare, true);
    SetActive(_objControlCanvas, false);
    // The fade starts at 0.8 s and takes 0.2 s, so it ends with the one-second wait.
    FadeLabel(0.f, 0.2f, 0.8f);
    co_await WaitSeconds{1.0};

    if (TextLabel* label = _lblPrepareCount.get()) {
        label->DOKill(true);
        FadeLabel(1.f, 0.2f, 0.f);
        label->SetText("2");
        FadeLabel(0.f, 0.2f, 0.8f);
    }
    co_await WaitSeconds{1.0};

    if (TextLabel* label = _lblPrepareCount.get()) {
        label->DOKill(true);
        FadeLabel(1.f, 0.2f, 0.f);
        label->SetText("1");
    }
    co_await WaitSeconds{1.0};
    Finish();
}

void GamePrepareController::OnBtnEndPrepareClick() { Finish(); }

void GamePrepareController::Finish() {
    // After a skip, this keeps the routine from counting on and reaching Finish itself.
    StopRoutine(_countdown);
    _countdown = 0;
    SetActive(_objPrepareCounter, false);
    SetActive(_objControllerGuide, false);
    SetActive(_objBtnEndPrepare, false);
    SetActive(_objControlCanvas, true);
    // Taken out first so that a second Finish (skip after the end) cannot start the match twice.
    if (auto cb = std::exchange(_onComplete, nullptr)) cb();
}

}  // namespace horde
