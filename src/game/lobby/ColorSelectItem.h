#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Image;

/// One team-colour swatch of the profile window: shows the colour of its team id and tells the
/// window when it is pressed.
class ColorSelectItem : public Component {
public:
    /// `teamId` 1 to 10; the swatch shows that team's highlighted colour.
    void Setup(int teamId, std::function<void(ColorSelectItem*)> onClickCallBack);
    /// Bound to the swatch's button.
    void OnClick();
    /// Shows the selection mark exactly when `isSelected`.
    void SetSelect(bool isSelected);
    int id() const { return _id; }

    Ref<Image> _imgColor;
    Ref<SceneObject> _objSelected;

private:
    int _id = 0;
    std::function<void(ColorSelectItem*)> _onClick;
};

}  // namespace horde
