/*
 * Runs the summon as a full screen paced by its own animation. Show clears the draws and Reset
 * rewinds the screen; the animation's start event then makes the draw, and its end event brings in
 * the stats, the buttons and the roar. A rewarded video leads back to Reset with the draws kept,
 * so the same path runs again and reaches the next draw. Each outcome comes back through
 * ShowDrawnBoss, SetRerollOffer and OnDrawCompleted. Leaving stops the waiting routines, which
 * would otherwise act on a screen that is gone.
 */
#include "game/lobby/GotchaScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/Linker.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/GotchaPlayerController.h"
#include "game/lobby/SummonBuildUp.h"
#include "game/services/AdManager.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr const char* ClickSound = "Click (6)";

void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get()) o->SetActive(shown);
}
// For a Ref to a component this switches the whole object it sits on; a Ref to a SceneObject takes
// the plain overload above.
template <typename T>
void SetShown(const Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->sceneObject().SetActive(shown);
}
}  // namespace

void GotchaScene::Awake() {
    _instance = this;
    RegisterAt(Place::Summon);
    // Called only to fill the cached reference early. If the root is not set yet it finds nothing,
    // and a later call looks again.
    animator();
}

void GotchaScene::OnDestroy() {
    // Another scene may have taken the slot in its Awake before this one is destroyed, and its
    // entry must survive.
    if (_instance == this) _instance = nullptr;
    Unregister();
}

void GotchaScene::Update() {
    SceneObject* root = _objRoot.get();
    if (!root || !root->activeInHierarchy() || !Input::backPressed()) return;
    QuitGameWindow* dialog = _quitGameWindow.get();
    if (!dialog) {
        Log::Error("Quit dialog reference is missing!");
        return;
    }
    // While the dialog is up, Back is its own (it closes itself): opening it again here would
    // undo that close in the same frame.
    if (dialog->isOpen()) return;
    // Paused under the dialog: the draw's waits and the summon animation stand still while the
    // dialog fades on real time. Its close, by OK or cancel, lets time run again.
    Time::SetTimeScale(0.f);
    // The dialog keeps this callback and may outlive the scene, so it holds a Ref rather than the
    // bare pointer.
    Ref<GotchaScene> self(this);
    dialog->SetDisplayMode(QuitGameWindow::Mode::Gotcha, [self] {
        if (GotchaScene* summon = self.get()) summon->OnBtnBackClick();
    });
    dialog->Show([] { Time::SetTimeScale(1.f); });
}

void GotchaScene::Show() {
    // Clearing is what makes this a new, paid summon: OnAnimationStart then sees a count of 0.
    // Reset alone keeps the count, and the rerolls rely on that.
    _draw.Clear();
    Reset();
}

void GotchaScene::Hide() {
    // A pending IEAppear or IENewRoar would otherwise still show the model or set off the burst
    // after the screen is hidden.
    StopAllRoutines();
    if (SummonBuildUp* buildUp = _buildUp.get()) buildUp->Stop();
    // A video started here and never finished must not reroll a screen that is gone.
    _rewardConnection.Disconnect();
    SetShown(_objRoot, false);
}

void GotchaScene::Reset() {
    StopAllRoutines();
    if (GotchaPlayerController* player = _gotchaPlayer.get()) {
        if (SceneObject* modelRoot = player->_trfModelRoot.get()) {
            TransformExtension::DeleteAllChildren(modelRoot->transform());
        }
    }
    // The group stays transparent and closed to input until OnSummonAnimationCompleted fades it
    // in.
    if (FadingGroup* ui = _cvgUI.get()) {
        ui->DOKill();
        ui->SetAlpha(0.f);
        ui->interactable = false;
    }
    SetShown(_objRoot, true);
    SetShown(_cvgGuide, false);
    SetShown(_infoGroup, false);
    SetShown(_cvgBtnBack, false);
    SetShown(_objNew, false);
    SetShown(_objNewEffects, false);
    SetShown(_objNewRoarEffects, false);
    if (FadingGroup* obtained = _cvgObtained.get()) {
        obtained->sceneObject().SetActive(false);
        // SetNewLabel's pulse loops without end, so it has to be stopped here; the alpha it left
        // anywhere between 0 and 1 is put back to 1.
        obtained->DOKill();
        obtained->SetAlpha(1.f);
    }
    SetShown(_cvgBtnOnce, false);
    SetShown(_cvgBtnTwice, false);
    SetShown(_cvgBtnSelect, false);
    if (ParticleEffect* flash = _fxCharAppear.get()) {
        flash->Stop(true);
        flash->Clear(true);
    }
    if (TextLabel* name = _lblName.get()) name->SetText("");
    // Rewinding the animation is what leads to the next draw, since its start event calls
    // OnAnimationStart again.
    if (Animator* summon = animator()) summon->Rebind();
    // The sequence starts over, and with it the charge towards the draw.
    if (SummonBuildUp* buildUp = _buildUp.get()) buildUp->Play();
}

void GotchaScene::OnAnimationStart() {
    // The count of draws already made picks the next one: after the first it is 1, so the replay
    // that follows a video lands in GachaSecondTime. From 3 on the animation plays without a draw.
    switch (_draw.count()) {
        case 0: GachaFirstTime(); break;
        case 1: GachaSecondTime(); break;
        case 2: GachaThirdTime(); break;
        default: break;
    }
    if (SummonBuildUp* buildUp = _buildUp.get()) buildUp->Release();
    if (ParticleEffect* flash = _fxCharAppear.get()) flash->Play(true);
    // The draw above has built the model at scale zero, so it must come before this. The flash
    // covers the wait until IEAppear brings the model to full size.
    StartRoutine(IEAppear());
}

void GotchaScene::GachaFirstTime() {
    // Paid in memory only: a final draw saves the payment with its boss in one write.
    if (!DataManager::commonData().SpendCoin(Constant::GotchaCost, false)) {
        OnBtnBackClick();
        return;
    }
    _draw.First(engine().random());
    // A duplicate waiting for a reroll is not final yet; its payment is kept all the same.
    if (!_draw.completed()) DataManager::SaveData(DataManager::Key::Common, true);
}

// Only the first draw costs coins; this one and the third are paid for by a video.
void GotchaScene::GachaSecondTime() { _draw.Second(engine().random()); }

void GotchaScene::GachaThirdTime() { _draw.Third(engine().random()); }

Routine GotchaScene::IEAppear() {
    co_await WaitSeconds{AppearDelay};
    // The player is looked up after the wait, not before, as it may have gone in the meantime.
    if (GotchaPlayerController* player = _gotchaPlayer.get()) player->Appear();
}

void GotchaScene::OnSummonAnimationCompleted() {
    const CreatureData* record = CreatureMasterData::GetCreature(_draw.result());
    if (CharacterInfoGroupController* info = _infoGroup.get()) {
        info->Set(record);
        info->sceneObject().SetActive(true);
    }
    // An id with no record gives a blank name, not the name of an earlier boss.
    if (TextLabel* name = _lblName.get()) name->SetText(record ? record->name : std::string());
    SetShown(_cvgBtnBack, true);
    if (FadingGroup* ui = _cvgUI.get()) ui->FadeInThenInteract(UIFadeDuration, true);
    if (GotchaPlayerController* player = _gotchaPlayer.get()) player->Roar();
    // The label doubles as the flag for a new boss: ShowDrawnBoss switched it on or off during the
    // draw. A duplicate has it off and gets no burst.
    if (SceneObject* label = _objNew.get(); label && label->activeSelf()) StartRoutine(IENewRoar());
}

Routine GotchaScene::IENewRoar() {
    co_await WaitSeconds{NewRoarDelay};
    SceneObject* effects = _objNewRoarEffects.get();
    if (!effects) co_return;
    effects->SetActive(true);
    // An effect plays by itself on its first activation only; this burst goes off at every one.
    if (auto* burst = effects->GetComponentInChildren<ParticleEffect>()) burst->Play(true);
    AudioSource* source = effects->GetComponent<AudioSource>();
    Linker* bank = Linker::instance();
    AudioClipPtr clip = bank ? bank->GetSEExplosion() : nullptr;
    // The sound is optional: with no source, bank or clip the burst still shows, silently.
    if (source && clip) {
        source->SetClip(clip);
        source->Play();
    }
}

void GotchaScene::OnBtnOnceClick() { WatchVideoFor(_cvgBtnOnce, &GotchaScene::SecondTimeGacha); }

void GotchaScene::OnBtnTwiceClick() { WatchVideoFor(_cvgBtnTwice, &GotchaScene::ThirdTimeGacha); }

void GotchaScene::WatchVideoFor(const Ref<FadingGroup>& button, void (GotchaScene::*onReward)()) {
    // Checked before the click sound, so a press with no video ready does nothing at all. It also
    // proves that the AdManager instance used below exists.
    if (!IsRewardAvailable()) return;
    SoundManager::PlaySE(ClickSound, 1.f);
    SetShown(button, false);
    AdManager* ads = AdManager::instance();
    _rewardConnection = ads->onReward().Connect([this, onReward] { (this->*onReward)(); });
    ads->ShowRewardedVideo();
}

void GotchaScene::SecondTimeGacha() {
    // One reward pays for one reroll, so the listener goes before the replay starts. The draw
    // itself is not made here: Reset replays the animation and OnAnimationStart chooses by the
    // count, which is why both reward handlers do the same.
    _rewardConnection.Disconnect();
    Reset();
}

void GotchaScene::ThirdTimeGacha() {
    _rewardConnection.Disconnect();
    Reset();
}

void GotchaScene::OnBtnSelectClick() {
    SoundManager::PlaySE(ClickSound, 1.f);
    // The choice is saved before leaving, so the main scene comes up with the new boss already
    // selected.
    DataManager::commonData().SetCharacter(_draw.result(), true);
    OnBtnBackClick();
}

// The common way out: the quit dialog, the select button and a first draw that cannot be paid all
// end here.
void GotchaScene::OnBtnBackClick() {
    SoundManager::PlaySE(ClickSound, 1.f);
    StopAllRoutines();
    if (GlobalManager* shell = GlobalManager::instance()) shell->ReturnToMainScene();
}

void GotchaScene::SetNewLabel(bool isNew) {
    SetShown(_objNew, isNew);
    FadingGroup* obtained = _cvgObtained.get();
    if (!obtained) return;
    obtained->sceneObject().SetActive(!isNew);
    if (isNew) return;
    // Without this a pulse from an earlier duplicate would run on beside the new one, as it never
    // ends by itself. The new one swings the alpha from 0 to 1 and back.
    obtained->DOKill();
    obtained->SetAlpha(0.f);
    obtained->DOFade(1.f, ObtainedPulseDuration).SetEase(Ease::OutQuart).SetLoops(-1, LoopType::Yoyo);
}

void GotchaScene::FadeInButton(FadingGroup* button) {
    if (!button) return;
    button->DOKill();
    button->SetAlpha(0.f);
    button->sceneObject().SetActive(true);
    button->DOFade(1.f, ButtonFadeDuration);
}

// Returns null while the root is unset or has no animator, so callers check the result.
Animator* GotchaScene::animator() {
    // Taken from the root once it is known: the section's builder sets the root after creation.
    if (!_animator) {
        if (SceneObject* root = _objRoot.get()) _animator = root->GetComponent<Animator>();
    }
    return _animator.get();
}

bool GotchaScene::IsRewardAvailable() const {
    const AdManager* ads = AdManager::instance();
    return ads && ads->IsRewardAvailable();
}

void GotchaScene::ShowDrawnBoss(int bossId, bool isNew) {
    // Set on each draw, duplicates included, because OnSummonAnimationCompleted later reads the
    // label to decide on the burst.
    SetNewLabel(isNew);
    if (GotchaPlayerController* player = _gotchaPlayer.get()) player->Setup(bossId);
}

void GotchaScene::SetRerollOffer(SummonDraw::Reroll reroll, bool offered) {
    if (reroll == SummonDraw::Reroll::Once) {
        // The first offer comes with the reveal's own fade; the second fades in by itself.
        SetShown(_cvgBtnOnce, offered);
    } else if (offered) {
        FadeInButton(_cvgBtnTwice.get());
    } else {
        SetShown(_cvgBtnTwice, false);
    }
}

void GotchaScene::OnDrawCompleted() { FadeInButton(_cvgBtnSelect.get()); }

// Passes two animation events on to the scene. The strings must match the event names in the
// animation exactly, or the summon never reaches its draw or its end. The target is read when a
// message arrives, so it can be set after construction, and a missing one is ignored.
GotchaAnimationEventReceiver::GotchaAnimationEventReceiver() {
    RegisterMessage("OnAnimationStart", [this](const MessageArg&) {
        if (GotchaScene* scene = _target.get()) scene->OnAnimationStart();
    });
    RegisterMessage("OnSummonAnimationCompleted", [this](const MessageArg&) {
        if (GotchaScene* scene = _target.get()) scene->OnSummonAnimationCompleted();
    });
}

}  // namespace horde
