#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Image;
class TextLabel;

/// One row of the live ranking.
class InGameRank : public Component {
public:
    /// Fills the row with the score at 1-based position `rank` of the match's sorted scores.
    void Setup(int rank);

    // The medals are drawn shapes, told apart by their rank's colour.
    std::string _sprFirstRankIcon = "UI/Circle";
    std::string _sprSecondRankIcon = "UI/Circle";
    std::string _sprThirdRankIcon = "UI/Circle";
    Ref<Image> _imgRankIcon;
    Ref<TextLabel> _lblRank;
    Ref<TextLabel> _lblName;
    Ref<TextLabel> _lblScore;
    Ref<SceneObject> _objPlayerGroup;
    Ref<SceneObject> _objNormalGroup;
};

}  // namespace horde
