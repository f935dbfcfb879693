/*
 * Shows the bosses as a row of 3D models that follows a scroll list, and lets the player choose
 * one. The list's position is the shared measure: the render camera and each model's height,
 * depth, size and tint are derived from it. Dragging the list picks the focused index from the
 * position, while the buttons change the index first and Update then glides the list to it;
 * _movingListItself keeps the second path from being taken for the first. The row is built once,
 * by Start or by the first Show, and must exist before anything is focused.
 */
#include "game/lobby/CharacterWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/creatures/FigurePaint.h"
#include "game/data/CreatureData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/TitleSceneController.h"
#include "game/lobby/TitleZombieController.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr const char* ButtonSound = "Click (6)";
constexpr const char* FocusSound = "Click (2)";
constexpr const char* SelectedParameter = "Selected";
constexpr const char* TintProperty = "_ColorTint";
// Along the model root's x axis: the camera rig moves the other way by the same step.
constexpr float ModelSpacing = 0.5f;
// The far layout every boss but the focused one and its neighbours rests in.
constexpr float FarHeight = 0.4f;
constexpr float FarDepth = -1.f;
constexpr float FarScale = 0.4f;
constexpr glm::vec4 FocusedTint{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 UnfocusedTint{0.5f, 0.5f, 0.5f, 1.f};

// Touches the object only when its state differs, so repeated calls cause no needless activation
// changes; an empty reference is ignored.
void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

float Width(const RectTransform& rt) { return rt.rect().size().x; }
}  // namespace

// Takes the first material found on any renderer, inactive ones included, as the fallback target
// for the tint. It stays empty when no renderer has one.
CharacterWindow::DisplayData::DisplayData(const CreatureData* record, SceneObject& obj) : data(record), model(&obj) {
    std::vector<MeshRenderer*> renderers;
    obj.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        if (r->materials().empty()) continue;
        material = r->materials().front();
        break;
    }
    animator = obj.GetComponentInChildren<Animator>(true);
}

void CharacterWindow::Awake() {
    BaseWindow::Awake();
    if (ScrollList* list = _scrollList.get()) {
        // The callback goes through a Ref, so a scroll event arriving after the window is gone
        // does nothing.
        Ref<CharacterWindow> self(this);
        _scrollChanged = list->onValueChanged().Connect([self](float value) {
            if (CharacterWindow* w = self.get()) w->OnScrollViewValueChanged(value);
        });
    }
}

void CharacterWindow::Start() { BuildRow(); }

void CharacterWindow::OnDestroy() { _scrollChanged.Disconnect(); }

// Makes one model and one list item per boss. The flag is set before the work, so Start and Show
// may call this in either order and the row is still built once.
void CharacterWindow::BuildRow() {
    if (_rowBuilt) return;
    _rowBuilt = true;
    SceneObject* modelRoot = _trfModelRoot.get();
    RectTransform* content = _rctCharScrollViewRoot.get();
    const float width = itemWidth();
    const int layer = engine().NameToLayer(RenderLayer);
    const std::vector<const CreatureData*> bosses = CreatureMasterData::GetZombieBosses();
    const int selectedId = DataManager::commonData().selectedBossId;

    _displayData.clear();
    // One slot per boss, made up front, so a slot's index equals the boss's index in the master
    // list. A boss whose model cannot be made leaves its slot empty, and users of a slot must
    // check for that.
    _displayData.resize(bosses.size());
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        const CreatureData* record = bosses[i];
        const float fi = static_cast<float>(i);
        if (record->id == selectedId) _currentIndex = static_cast<int>(i);
        const std::string path = record->prefabPath();
        const Template* prefab = Resources::LoadTemplate(path);
        if (!prefab || !*prefab) {
            Log::Error("Can not find the model prefab at " + path);
            continue;
        }
        SceneObject* model = modelRoot ? engine().Instantiate(*prefab, &modelRoot->transform()) : nullptr;
        if (!model) continue;
        Transform& t = model->transform();
        t.SetLocalScale(glm::vec3(1.f));
        t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // Boss 3 stands at x = -1.5.
        t.SetLocalPosition({-ModelSpacing * fi, 0.f, 0.f});
        model->AddComponent<TitleZombieController>();
        _displayData[i].emplace(record, *model);
        if (Animator* animator = _displayData[i]->animator.get()) animator->SetAsset(_animAC);
        // Runs once the model is fully instantiated, so its child parts are moved to the render
        // layer as well.
        TransformExtension::SetLayerRecursively(t, layer);
        model->SetActive(true);

        if (content) {
            // Items sit side by side from the content's left edge, in the order they were made.
            SceneObject& item = engine().CreateObject("Item" + std::to_string(i), &content->transform());
            item.SetLayer(content->sceneObject().layer());
            const float x = width * static_cast<float>(_listItems.size());
            auto& rt = item.AddComponent<RectTransform>();
            // Anchored to the left edge and stretched over the content's full height; the offsets
            // alone set the horizontal span. At a width of 200, the second item covers 200 to 400.
            rt.anchorMin = {0.f, 0.f};
            rt.anchorMax = {0.f, 1.f};
            rt.offsetMin = {x, 0.f};
            rt.offsetMax = {x + width, 0.f};
            _listItems.emplace_back(&rt);
        }
    }
    if (content) {
        SceneObject& spacer = engine().CreateObject("Spacer", &content->transform());
        spacer.SetLayer(content->sceneObject().layer());
        auto& rt = spacer.AddComponent<RectTransform>();
        rt.anchorMin = {0.f, 0.f};
        rt.anchorMax = {0.f, 1.f};
        _spacer = &rt;
        FitSpacer();
    }
    SetModelScale();
}

// Pads the content after the last item. With 5 items of 200 in a window of 600, the items end at
// 1000 and the spacer adds 400; the content is then 1400 wide and can scroll by 800, which is 4
// items, so the last one reaches the left edge.
void CharacterWindow::FitSpacer() {
    RectTransform* content = _rctCharScrollViewRoot.get();
    RectTransform* spacer = _spacer.get();
    if (!content || !spacer) return;
    const float width = itemWidth();
    const RectTransform* own = sceneObject().GetComponent<RectTransform>();
    const float windowWidth = own ? Width(*own) : width;
    const float x = width * static_cast<float>(_listItems.size());
    const float spacerWidth = std::max(0.f, windowWidth - width);
    // Update calls this on frames without a pointer down, so an unchanged layout is left alone and
    // a resized window is picked up.
    if (spacer->offsetMin.x == x && spacer->offsetMax.x == x + spacerWidth) return;
    spacer->offsetMin = {x, 0.f};
    spacer->offsetMax = {x + spacerWidth, 0.f};
    // The content is as wide as its items, so the list can scroll until the last one sits where
    // the first did.
    content->offsetMax.x = content->offsetMin.x + x + spacerWidth;
}

// 0 without a template, so code that divides by the width has to test it first.
float CharacterWindow::itemWidth() const {
    const RectTransform* item = _listItemTemplate.get();
    return item ? Width(*item) : 0.f;
}

// Falls as the list scrolls on: with items 200 wide, boss 2 is in focus at -400.
float CharacterWindow::listPosition() const {
    const RectTransform* content = _rctCharScrollViewRoot.get();
    return content ? content->offsetMin.x : 0.f;
}

// Null both for an index out of range and for a boss whose model could not be made.
const CreatureData* CharacterWindow::RecordAt(int index) const {
    if (!ValidIndex(index)) return nullptr;
    const auto& slot = _displayData[static_cast<std::size_t>(index)];
    return slot ? slot->data : nullptr;
}

void CharacterWindow::Show(std::function<void()> onCloseCallback) {
    if (TitleSceneController* title = TitleSceneController::instance()) title->TurnVolumeSmall();
    SetShown(_objRenderGroup, true);
    BaseWindow::Show(std::move(onCloseCallback));
    SetShown(_trfModelRoot, true);
    // Start may not have run yet on the first showing, and both the painting and the focusing
    // below need the row.
    BuildRow();
    // The row wears the player's team colour, as the lobby's boss does (it is drawn anew for
    // every visit to the lobby).
    const Color team = GlobalManager::GetTeamColor(DataManager::commonData().selectedTeamId, false);
    for (const auto& slot : _displayData) {
        if (SceneObject* model = slot ? slot->model.get() : nullptr) {
            if (FigurePaint* paint = FigurePaint::Of(*model)) paint->SetTeamColor(team);
        }
    }
    // The focus may have been left on a boss that was only looked at, so each showing goes back to
    // the chosen one. The indices match the slots because both come from the same master list;
    // with no match the focus stays where it was.
    const int selectedId = DataManager::commonData().selectedBossId;
    const std::vector<const CreatureData*> bosses = CreatureMasterData::GetZombieBosses();
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        if (bosses[i]->id == selectedId) {
            _currentIndex = static_cast<int>(i);
            break;
        }
    }
    FocusAtIndex(_currentIndex);
}

// Undoes Show's changes to the volume, the render group and the model row.
void CharacterWindow::OnHideComplete() {
    if (TitleSceneController* title = TitleSceneController::instance()) title->ResetVolume();
    SetShown(_objRenderGroup, false);
    SetShown(_trfModelRoot, false);
}

// Jumps straight to a boss, where the buttons glide. The index is set before the list moves, since
// the model layout reads it; boss 3 at a width of 200 puts the list at -600.
void CharacterWindow::FocusAtIndex(int index) {
    if (!_rowBuilt || !ValidIndex(index)) return;
    _currentIndex = index;
    FitSpacer();
    if (ScrollList* list = _scrollList.get()) list->StopMovement();
    MoveList(-itemWidth() * static_cast<float>(index));
    PlaceCamera();
    OnIndexChanged();
    SetModelScale();
}

// The flag tells OnScrollViewValueChanged that the window is moving the list. Without it, a glide
// from boss 2 to boss 3 would pass 2.3, round to 2 and pull the focus back. Without a scroll list
// both edges shift together, which keeps the content's width.
void CharacterWindow::MoveList(float position) {
    _movingListItself = true;
    if (ScrollList* list = _scrollList.get()) {
        list->SetContentPosition(position);
    } else if (RectTransform* content = _rctCharScrollViewRoot.get()) {
        const float width = content->offsetMax.x - content->offsetMin.x;
        content->offsetMin.x = position;
        content->offsetMax.x = position + width;
    }
    _movingListItself = false;
}

void CharacterWindow::PlaceCamera() {
    const float width = itemWidth();
    if (width <= 0.f) return;
    // At position -400 and width 200 the camera's x is 1.0, two model steps. Only x follows the
    // list; y and z keep their values.
    _v3CamPos.x = -ModelSpacing * listPosition() / width;
    if (SceneObject* cam = _trfRenderCam.get()) cam->transform().SetLocalPosition(_v3CamPos);
}

// Sets the select button or the selected mark, never both; a boss without a record gets neither,
// and an empty name. The focus sound plays on each call with a valid index, so callers other than
// FocusAtIndex call it only when the index changes.
void CharacterWindow::OnIndexChanged() {
    if (!ValidIndex(_currentIndex)) {
        SetShown(_objBtnSelect, false);
        SetShown(_objSelected, false);
        return;
    }
    const CreatureData* record = RecordAt(_currentIndex);
    if (!record) {
        SetShown(_objBtnSelect, false);
        SetShown(_objSelected, false);
    } else if (record->id == DataManager::commonData().selectedBossId) {
        SetShown(_objBtnSelect, false);
        SetShown(_objSelected, true);
    } else {
        SetShown(_objBtnSelect, true);
        SetShown(_objSelected, false);
    }
    SoundManager::PlaySE(FocusSound, 1.f);
    if (TextLabel* name = _lblName.get()) name->SetText(std::string());
    if (record) {
        if (TextLabel* name = _lblName.get()) name->SetText(record->name);
        if (CharacterInfoGroupController* info = _infoGroup.get()) info->Set(record);
    }
}

void CharacterWindow::SetModelScale() {
    const float width = itemWidth();
    if (width <= 0.f) return;
    // The fractional index under the focus: 2.5 is halfway between the third and fourth boss.
    const float p = -listPosition() / width;
    for (int i = 0; i < slotCount(); ++i) {
        const auto& slot = _displayData[static_cast<std::size_t>(i)];
        SceneObject* model = slot ? slot->model.get() : nullptr;
        if (!model) continue;
        const float fi = static_cast<float>(i);
        const float d = std::abs(p - fi);
        Transform& t = model->transform();
        Material* material = slot->material.get();
        // The grey reaches every part of a built figure, the far stand-in included.
        FigurePaint* paint = FigurePaint::Of(*model);
        // A figure with its own paint takes the tint there; the single material found at
        // construction is used only without one.
        auto tint = [material, paint](const glm::vec4& c) {
            if (paint) {
                paint->SetTint(c);
            } else if (material) {
                material->SetColor(TintProperty, c);
            }
        };
        // A boss needs both to be next to the focused index and to lie within one item of the list
        // position. At position 2.5, bosses 2 and 3 have d = 0.5: height 0.2, depth -0.5, scale
        // 0.6. As d nears 1 the values run into those of the far layout, so nothing jumps at the
        // border.
        if (std::abs(i - _currentIndex) <= 1 && d < 1.f) {
            // Rises out of the far row as it comes under the focus: height 0, depth 0 and
            // double size exactly there.
            const float near = 1.f - d;
            t.SetLocalPosition({-ModelSpacing * fi, FarHeight - FarHeight * near, -d});
            t.SetLocalScale(glm::vec3(FarScale + FarScale * near));
            tint(i == _currentIndex ? FocusedTint : UnfocusedTint);
        } else {
            t.SetLocalPosition({-ModelSpacing * fi, FarHeight, FarDepth});
            t.SetLocalScale(glm::vec3(FarScale));
            tint(UnfocusedTint);
        }
    }
}

// The event's value is not used; the content's own position is read instead. The camera follows
// every move, but the index is derived only when the player scrolls.
void CharacterWindow::OnScrollViewValueChanged(float newValue) {
    static_cast<void>(newValue);
    PlaceCamera();
    const float width = itemWidth();
    if (width <= 0.f) return;
    if (!_movingListItself) {
        // nearbyint in the default rounding mode sends a half to the even neighbour.
        const float derived = std::nearbyint(listPosition() / -width);
        // Pulled slightly before the first boss, -0.3 rounds to minus zero, which passes and gives
        // index 0. At -0.6 it rounds to -1, and the focus and the layout are left as they are.
        if (derived >= 0.f && derived < static_cast<float>(slotCount())) {
            const int index = static_cast<int>(derived);
            if (index != _currentIndex) {
                _currentIndex = index;
                OnIndexChanged();
            }
        } else {
            return;
        }
    }
    SetModelScale();
}

// Only the index changes here; Update brings the list after it. Leftover scrolling is stopped, as
// it would otherwise choose an index of its own. With no slots the limit is -1, so the test
// returns at once.
void CharacterWindow::BtnNext() {
    if (_currentIndex >= slotCount() - 1) return;
    SoundManager::PlaySE(ButtonSound, 1.f);
    if (ScrollList* list = _scrollList.get()) list->StopMovement();
    ++_currentIndex;
    OnIndexChanged();
}

void CharacterWindow::BtnPrevious() {
    if (_currentIndex <= 0) return;
    SoundManager::PlaySE(ButtonSound, 1.f);
    if (ScrollList* list = _scrollList.get()) list->StopMovement();
    --_currentIndex;
    OnIndexChanged();
}

void CharacterWindow::OnBtnSelectClick() {
    const CreatureData* record = RecordAt(_currentIndex);
    DataManager::Common& common = DataManager::commonData();
    // Choosing the boss already selected does nothing, so it is not saved again.
    if (!record || record->id == common.selectedBossId) return;
    SoundManager::PlaySE(ButtonSound, 1.f);
    common.SetCharacter(record->id, true);
    // Switched directly, because OnIndexChanged would play the focus sound on top of the button's.
    SetShown(_objBtnSelect, false);
    SetShown(_objSelected, true);
}

bool CharacterWindow::PointerOnList() const {
    // Our canvases are screen-space, so every screen point maps into the list content's plane:
    // any finger down, or the held mouse button, counts.
    const InputState& input = engine().input();
    if (input.pointerHeld()) return true;
    // A touch that has just ended is still listed, but must not hold the list back.
    return std::any_of(input.touches().begin(), input.touches().end(),
                       [](const Touch& t) { return t.phase != Touch::Phase::Ended; });
}

void CharacterWindow::Update() {
    if (!isShowing()) return;
    if (Input::backPressed()) BtnClose();

    // Counts how long the focus has rested on one boss; the frame of a change starts again from 0.
    if (_currentIndex == _lastFrameIndex) {
        _indexStayTimeCount += Time::deltaTime();
    } else {
        _indexStayTimeCount = 0.f;
        _lastFrameIndex = _currentIndex;
    }
    const bool showcase = _indexStayTimeCount >= ShowcaseDelay;
    for (int i = 0; i < slotCount(); ++i) {
        const auto& slot = _displayData[static_cast<std::size_t>(i)];
        if (!slot) continue;
        if (Animator* animator = slot->animator.get()) {
            // Written for every model each frame, so the one that loses the focus also leaves its
            // showcase pose.
            animator->SetBool(SelectedParameter, showcase && i == _currentIndex);
        }
    }

    _autoUpdateScrollview = true;
    // While a pointer is down the list follows the player, and no glide may pull against it.
    if (PointerOnList()) {
        _autoUpdateScrollview = false;
        return;
    }

    FitSpacer();
    _itemWidth = itemWidth();
    _deltaX = _itemWidth * Time::deltaTime();
    const float target = _itemWidth * static_cast<float>(_currentIndex);
    // How far the list is past its target, negative when short of it. With width 200, index 3 and
    // position -500 this is 500 - 600 = -100; a frame of 0.02 s moves it by 4 to -96, and the list
    // goes to -504.
    float offset = -listPosition() - target;
    // Close enough counts as arrived, so the list is not moved again on every frame at rest.
    if (offset >= -SnapTolerance && offset <= SnapTolerance) return;
    // One item width per second, never past the boss.
    if (offset > 0.f) {
        offset = std::max(0.f, offset - _deltaX);
    } else {
        offset = std::min(0.f, offset + _deltaX);
    }
    MoveList(-(target + offset));
    PlaceCamera();
}

}  // namespace horde
