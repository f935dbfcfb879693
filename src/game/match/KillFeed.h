#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class FadingGroup;
class RectTransform;
class TextLabel;

/// A stack of banners under the death announcement for the kills of the player's team that a
/// newer announcement took the label from before they had been read: the newest on top, each
/// sliding in, held a few seconds and fading out, so kills in quick succession all stay readable
/// and each is said in one place at a time. The rows are a fixed pool laid out by the HUD; a kill
/// when every row shows takes the oldest.
class KillFeed : public Component {
public:
    struct Row {
        Ref<RectTransform> rect;
        Ref<FadingGroup> group;
        Ref<TextLabel> label;
        float age = -1.f;  // seconds shown; below 0: free
    };

    void Update() override;
    /// A banner for `bossName`, written in the readable colour of `teamId`.
    void Add(const std::string& bossName, int teamId);
    /// Hides every banner (a new match).
    void Clear();
    /// The banner texts from the top, for the shown rows.
    std::vector<std::string> shownTexts() const;

    /// The rows, laid out by the HUD under one parent; slot i sits `rowStep` below slot i - 1.
    std::vector<Row> _rows;
    glm::vec2 rowSize{360.f, 40.f};
    float rowStep = 46.f;

    static constexpr float SlideIn = 0.25f;  // seconds
    static constexpr float Hold = 4.f;       // seconds fully shown
    static constexpr float FadeOut = 0.6f;   // seconds
    /// Canvas units a banner slides in from.
    static constexpr float SlideDistance = 60.f;

private:
    void Place(Row& row, int slot);
    /// Slot of each row, 0 on top; kept beside the rows so adding a kill does not allocate.
    std::vector<int> _slots;
};

}  // namespace horde
