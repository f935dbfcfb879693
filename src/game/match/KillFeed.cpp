/*
 * Keeps a fixed pool of kill banners, where a row's age says whether it is free and, while shown,
 * drives its slide and fade. Add takes a row, reorders the slots and places the shown rows at
 * once. Update then ages them each frame and frees those whose time is up. _slots runs parallel to
 * _rows, and a free row's slot is stale and never used for placing.
 */
#include "game/match/KillFeed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/data/TeamNameColor.h"

namespace horde {

namespace {
// Clamping first keeps the result in 0 to 255, so each channel prints as exactly two hex digits.
int Channel(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }
}  // namespace

void KillFeed::Add(const std::string& bossName, int teamId) {
    if (_rows.empty()) return;
    _slots.resize(_rows.size(), -1);
    // A free row if there is one, else the one shown longest.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i].age < 0.f) {
            pick = i;
            break;
        }
        if (_rows[i].age > _rows[pick].age) pick = i;
    }
    // Every banner above the taken row's place moves one down; the new one goes on top.
    const int old = _rows[pick].age < 0.f ? static_cast<int>(_rows.size()) : _slots[pick];
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (i != pick && _rows[i].age >= 0.f && _slots[i] < old) ++_slots[i];
    }
    _slots[pick] = 0;

    Row& row = _rows[pick];
    row.age = 0.f;
    if (TextLabel* label = row.label.get()) {
        const Color c = TeamNameColor::Get(teamId);
        // Six digits and the terminating zero fit in the eight bytes.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", Channel(c.r), Channel(c.g), Channel(c.b));
        label->SetText("You killed <color=#" + std::string(hex) + ">" + bossName + "</color>");
    }
    if (RectTransform* rect = row.rect.get()) rect->sceneObject().SetActive(true);
    // Starts transparent, so a reused row does not flash at its previous alpha before Update fades
    // it in.
    if (FadingGroup* group = row.group.get()) group->SetAlpha(0.f);
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i].age >= 0.f) Place(_rows[i], _slots[i]);
    }
}

// Slots can stay as they are, since Add reads the slot of a row only while its age is 0 or more.
void KillFeed::Clear() {
    for (Row& row : _rows) {
        row.age = -1.f;
        if (RectTransform* rect = row.rect.get()) rect->sceneObject().SetActive(false);
    }
}

void KillFeed::Place(Row& row, int slot) {
    RectTransform* rect = row.rect.get();
    if (!rect) return;
    const float in = std::min(row.age / SlideIn, 1.f);
    // At age 0.125 s, in is 0.5 and the banner is 0.25 * 60 = 15 units left of its resting place.
    const float slide = (1.f - in) * (1.f - in) * SlideDistance;  // eases out as it lands
    rect->Place(glm::vec2(0.f), glm::vec2(0.f), glm::vec2(-slide, rowStep * static_cast<float>(slot)), rowSize);
}

void KillFeed::Update() {
    const float dt = Time::deltaTime();
    _slots.resize(_rows.size(), -1);
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        if (row.age < 0.f) continue;
        row.age += dt;
        if (row.age >= Hold + FadeOut) {
            row.age = -1.f;
            if (RectTransform* rect = row.rect.get()) rect->sceneObject().SetActive(false);
            continue;
        }
        const float in = std::min(row.age / SlideIn, 1.f);
        // Hold counts from age 0, slide-in included. At 4.3 s half of the 0.6 s fade has passed,
        // so this gives 0.5.
        const float out = row.age > Hold ? 1.f - (row.age - Hold) / FadeOut : 1.f;
        if (FadingGroup* group = row.group.get()) group->SetAlpha(in * out);
        Place(row, _slots[i]);
    }
}

std::vector<std::string> KillFeed::shownTexts() const {
    std::vector<std::pair<int, std::string>> shown;
    // The second bound matters before the first Add or Update, when _slots may still be shorter
    // than _rows.
    for (std::size_t i = 0; i < _rows.size() && i < _slots.size(); ++i) {
        if (_rows[i].age >= 0.f && _rows[i].label) shown.emplace_back(_slots[i], _rows[i].label->text());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> out;
    out.reserve(shown.size());
    for (auto& s : shown) out.push_back(s.second);
    return out;
}

}  // namespace horde
