#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

namespace horde {

class AnimationControllerAsset;
class Animator;
class CharacterInfoGroupController;
class Image;
class Material;
class RectTransform;
class ScrollList;
class SceneObject;
class TextLabel;
struct CreatureData;

/// The lobby's boss browser: every boss in a row, the focused one through a render camera with
/// its name and stats, and the choice of the boss to play. The player moves along the row by
/// swiping the list (one item per boss; it snaps to the nearest) or with next and previous.
class CharacterWindow : public BaseWindow {
public:
    /// One boss of the row. `material` is the model's own instance (tinting it leaves the other
    /// models alone); it is kept alive here even if the renderer goes.
    struct DisplayData {
        DisplayData(const CreatureData* data, SceneObject& model);

        const CreatureData* data = nullptr;
        Ref<SceneObject> model;
        std::shared_ptr<Material> material;
        Ref<Animator> animator;
    };

    /// Layer of the row's models; only the window's render camera may draw it.
    static constexpr const char* RenderLayer = "CharRender";
    /// Seconds the focus must rest on one boss before it plays its showcase.
    static constexpr float ShowcaseDelay = 1.f;
    /// The list stops gliding this close to a boss, canvas units.
    static constexpr float SnapTolerance = 0.05f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Opens the window focused on the selected boss, with the list already in place.
    void Show(std::function<void()> onCloseCallback) override;
    void OnHideComplete() override;

    /// The scroll list's position notification (the value itself is not needed: the list's
    /// content position is read instead).
    void OnScrollViewValueChanged(float newValue);
    void BtnNext();
    void BtnPrevious();
    void OnBtnSelectClick();
    /// Focuses `index` at once (no glide); out of range, or before the row is built, nothing.
    void FocusAtIndex(int index);

    /// Builds the models and the list once; later calls do nothing. Runs before the first frame
    /// on its own, or at the first Show if that comes earlier.
    void BuildRow();

    int currentIndex() const { return _currentIndex; }
    const std::vector<std::optional<DisplayData>>& displayData() const { return _displayData; }
    /// The list content's x position, canvas units: 0 at the first boss, −item width per boss.
    float listPosition() const;
    float itemWidth() const;
    float indexStayTimeCount() const { return _indexStayTimeCount; }

    Ref<SceneObject> _objRenderGroup;
    /// Carries the render camera; only its local x is ever changed.
    Ref<SceneObject> _trfRenderCam;
    Ref<SceneObject> _trfModelRoot;
    Ref<Image> _imgChar;
    /// The size of one list item (an inactive rectangle, never shown); its width is the step.
    Ref<RectTransform> _listItemTemplate;
    Ref<RectTransform> _rctCharScrollViewRoot;
    Ref<ScrollList> _scrollList;
    Ref<TextLabel> _lblName;
    Ref<CharacterInfoGroupController> _infoGroup;
    Ref<SceneObject> _objBtnSelect;
    Ref<SceneObject> _objSelected;
    std::shared_ptr<const AnimationControllerAsset> _animAC;

private:
    void OnIndexChanged();
    void SetModelScale();
    void PlaceCamera();
    /// Moves the list and runs the handler without deriving the focus from the new place.
    void MoveList(float position);
    /// Keeps the last item reachable: the spacer fills the rest of the window's width.
    void FitSpacer();
    bool PointerOnList() const;
    int slotCount() const { return static_cast<int>(_displayData.size()); }
    bool ValidIndex(int index) const { return index >= 0 && index < slotCount(); }
    const CreatureData* RecordAt(int index) const;

    std::vector<std::optional<DisplayData>> _displayData;
    std::vector<Ref<RectTransform>> _listItems;
    Ref<RectTransform> _spacer;
    int _currentIndex = 0;
    glm::vec3 _v3CamPos{0.f};
    bool _autoUpdateScrollview = true;
    float _itemWidth = 0.f;
    float _deltaX = 0.f;
    float _indexStayTimeCount = 0.f;
    int _lastFrameIndex = -1;
    bool _rowBuilt = false;
    /// Set while the window moves the list itself: those moves must not pull the focus back to
    /// the boss the list is leaving (see the note below).
    bool _movingListItself = false;
    Connection _scrollChanged;
};

// Buttons against the list. Next and previous change the focus first and let the list glide
// after it. Every move of the list is reported back through OnScrollViewValueChanged, which
// derives the focus from the rounded list position, and until the glide passes the halfway
// point that is still the old boss. So the handler derives the focus only from moves the player
// makes (a drag and its run-out); the window's own moves (focusing and the glide) only place the
// camera and lay the row out. A button press also stops any run-out still going.

}  // namespace horde
