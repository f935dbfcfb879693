/*
 * Runs a summon of up to three draws inside a window. Each draw waits for the end of a reveal
 * animation, and the two rerolls must first be earned with a rewarded video. The draw object holds
 * the result and reports back through the presenter methods, which build the boss's model and show
 * or hide the buttons. Closing drops the pending reward listener and the model.
 */
#include "game/lobby/GachaWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/FadingGroup.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/lobby/GachaAnimation.h"
#include "game/lobby/TitleZombieController.h"
#include "game/services/AdManager.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get()) o->SetActive(shown);
}
void SetShown(const Ref<FadingGroup>& group, bool shown) {
    if (FadingGroup* g = group.get()) g->sceneObject().SetActive(shown);
}
}  // namespace

void GachaWindow::SetGachaResult() {
    SetShown(_objResultGroup, false);
    _draw.Clear();
    Reveal(&GachaWindow::FirstDraw);
}

void GachaWindow::Reveal(void (GachaWindow::*draw)()) {
    // The animation may end after the window is gone, so the callback holds a Ref and checks it.
    // Without an animation the draw runs at once, inside this call.
    Ref<GachaWindow> self(this);
    auto atEnd = [self, draw] {
        if (GachaWindow* w = self.get()) (w->*draw)();
    };
    if (GachaAnimation* anim = _gachaAnim.get()) {
        anim->Play(atEnd);
    } else {
        atEnd();
    }
}

void GachaWindow::FirstDraw() {
    SetShown(_objRenderGroup, true);
    SetShown(_objResultGroup, true);
    // Closing without a boss would leave a new player with nothing to play.
    SetShown(_objBtnClose, DataManager::commonData().selectedBossId > 0);
    // Hidden before the draw, because OnDrawCompleted may fade it in again while First is still
    // running.
    SetShown(_cvgBtnSelect, false);
    ClearModel();
    _draw.First(engine().random());
}

void GachaWindow::OnBtnOnceClick() { WatchVideoFor(_cvgBtnOnce, &GachaWindow::SecondTimeGacha); }

void GachaWindow::OnBtnTwiceClick() { WatchVideoFor(_cvgBtnTwice, &GachaWindow::ThirdTimeGacha); }

void GachaWindow::WatchVideoFor(const Ref<FadingGroup>& button, void (GachaWindow::*onReward)()) {
    // A true result also proves that the AdManager instance exists, which is why it is used
    // unchecked below.
    if (!IsRewardAvailable()) return;
    SetShown(button, false);
    AdManager* ads = AdManager::instance();
    // Connected before the video starts, so that a reward cannot arrive with no listener. The
    // button is already hidden, so one offer starts one video.
    _rewardConnection = ads->onReward().Connect([this, onReward] { (this->*onReward)(); });
    ads->ShowRewardedVideo();
}

void GachaWindow::SecondTimeGacha() {
    // Disconnected before the reveal, so one video pays for one reroll; another reward on the same
    // signal would otherwise draw again.
    _rewardConnection.Disconnect();
    Reveal(&GachaWindow::SecondDraw);
}

void GachaWindow::ThirdTimeGacha() {
    _rewardConnection.Disconnect();
    Reveal(&GachaWindow::ThirdDraw);
}

// The result group is still up from the first draw, so a reroll changes only what the presenter
// calls touch.
void GachaWindow::SecondDraw() { _draw.Second(engine().random()); }

void GachaWindow::ThirdDraw() { _draw.Third(engine().random()); }

void GachaWindow::OnBtnSelectClick() {
    DataManager::commonData().SetCharacter(_draw.result(), true);
    Hide();
}

void GachaWindow::OnBtnCloseClick() { Hide(); }

void GachaWindow::OnHideComplete() {
    // A video asked for here and never finished must not reroll a window that has closed.
    _rewardConnection.Disconnect();
    SetShown(_objRenderGroup, false);
    ClearModel();
}

void GachaWindow::ClearModel() {
    if (SceneObject* root = _trfModelRoot.get()) TransformExtension::DeleteAllChildren(root->transform());
}

void GachaWindow::SetupModel(int bossId, bool isNew) {
    // The labels depend on the draw alone, so they are set before the checks and stay right even
    // when no model can be loaded.
    SetShown(_objNew, isNew);
    SetShown(_objObtained, !isNew);
    SceneObject* root = _trfModelRoot.get();
    const CreatureData* data = CreatureMasterData::GetCreature(bossId);
    if (!root || !data) return;
    const Template* prefab = Resources::LoadTemplate(data->prefabPath());
    if (!prefab) {
        Log::Error("The model of " + data->name + " is missing: nothing at " + data->prefabPath() + ".");
        return;
    }
    ClearModel();
    SceneObject* model = engine().Instantiate(*prefab, &root->transform());
    if (!model) return;
    TransformExtension::ResetLocal(model->transform());
    // The controller goes on the object that carries the animator, which may be a child of the
    // model; a model without one gets it on its root.
    Animator* animator = model->GetComponentInChildren<Animator>(true);
    (animator ? animator->sceneObject() : *model).AddComponent<TitleZombieController>();
    if (animator) {
        animator->SetAsset(_animAC);
        animator->Rebind();
    }
    // Done recursively because the layer belongs to each object: a child left on another layer
    // would be missed by the render camera.
    TransformExtension::SetLayerRecursively(model->transform(), engine().NameToLayer(RenderLayer));
    model->SetActive(true);
}

bool GachaWindow::IsRewardAvailable() const {
    const AdManager* ads = AdManager::instance();
    return ads && ads->IsRewardAvailable();
}

void GachaWindow::ShowDrawnBoss(int bossId, bool isNew) { SetupModel(bossId, isNew); }

void GachaWindow::SetRerollOffer(SummonDraw::Reroll reroll, bool offered) {
    // Only offering the second reroll fades in. The other cases switch at once: Once with true
    // shows its button directly, Twice with false just hides.
    if (reroll == SummonDraw::Reroll::Twice && offered) {
        FadeInButton(_cvgBtnTwice.get());
    } else {
        SetShown(reroll == SummonDraw::Reroll::Once ? _cvgBtnOnce : _cvgBtnTwice, offered);
    }
}

void GachaWindow::OnDrawCompleted() { FadeInButton(_cvgBtnSelect.get()); }

void GachaWindow::FadeInButton(FadingGroup* button) {
    if (!button) return;
    // An older fade still running would fight the new one over the alpha, so it is stopped before
    // the reset to 0.
    button->DOKill();
    button->SetAlpha(0.f);
    button->sceneObject().SetActive(true);
    button->DOFade(1.f, ButtonFadeDuration);
}

}  // namespace horde
