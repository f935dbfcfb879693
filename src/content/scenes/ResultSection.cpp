/*
 * Builds the result screen as a dimmed root with one centred panel: outcome, reward and buttons on
 * the left, the ranking on the right. Build creates the controller, then stores the labels, rows
 * and button it is to drive in its fields, while Caption and RankRow supply the repeated pieces.
 * Button clicks go back to the controller through a Ref. The root starts inactive and its group
 * clear, so showing the screen means changing both.
 */
#include "content/scenes/ResultSection.h"

#include <string>

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/flow/RankItemController.h"
#include "game/flow/ResultSceneController.h"

namespace horde {

namespace {
constexpr int RankRows = Constant::NumberOfPlayers;  // every player of the match gets a row
// Rows repeat at 55 units, so ten of them start at 62 and end at 62 + 9 * 55 + 50 = 607 inside the
// 660-high panel. An eleventh would end at 662 and stick out, so a higher player count needs new
// sizes here.
constexpr float RowHeight = 50.f;
constexpr float RowGap = 5.f;
constexpr float HeaderTop = 24.f;  // the line naming the columns
constexpr float RowsTop = 62.f;    // the first row, under it
constexpr glm::vec4 CoinColor{1.f, 0.84f, 0.3f, 1.f};
constexpr glm::vec4 CaptionColor{0.6f, 0.62f, 0.66f, 1.f};

TextLabel& Caption(SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size, const std::string& text,
                   float fontSize, glm::vec4 color = glm::vec4(1.f)) {
    SceneObject& obj = UiBuilder::Element(parent, name, UiBuilder::TopLeft, at, size);
    TextLabel& label = UiBuilder::AddText(obj, text, fontSize, color);
    label.alignment = TextAlignment::Left;
    return label;
}

RankItemController& RankRow(SceneObject& parent, int index) {
    const float y = RowsTop + static_cast<float>(index) * (RowHeight + RowGap);
    SceneObject& row = UiBuilder::Element(parent, "Rank" + std::to_string(index + 1), UiBuilder::TopRight,
                                          glm::vec2(-30.f, y), glm::vec2(540.f, RowHeight));
    UiBuilder::AddImage(row, glm::vec4(0.f, 0.f, 0.f, 0.45f)).raycastTarget = false;
    RankItemController& item = row.AddComponent<RankItemController>();

    // The player's row: a faint band behind the text and a white bar at its left edge. The band
    // stays faint so the team-coloured name keeps its contrast on it.
    SceneObject& marker = UiBuilder::Panel(row, "PlayerMarker");
    UiBuilder::AddImage(marker, glm::vec4(1.f, 1.f, 1.f, 0.06f)).raycastTarget = false;
    SceneObject& edge =
        UiBuilder::Element(marker, "Edge", UiBuilder::TopLeft, glm::vec2(0.f), glm::vec2(8.f, RowHeight));
    UiBuilder::AddImage(edge, glm::vec4(1.f)).raycastTarget = false;
    marker.SetActive(false);
    item._objPlayer = &marker;

    // Created after the marker so that it draws over the band. The inset of 22 clears the 8-wide
    // edge bar, and the header text uses the same inset and width so that its columns line up with
    // the rows.
    SceneObject& text =
        UiBuilder::Element(row, "Text", UiBuilder::TopLeft, glm::vec2(22.f, 0.f), glm::vec2(510.f, RowHeight));
    TextLabel& label = UiBuilder::AddText(text, "", 27.f);
    label.alignment = TextAlignment::Left;
    // A long name stays on one line, since a second at this font size would not fit the row's
    // height of 50.
    label.wrap = false;
    item._lblName = &label;
    return item;
}
}  // namespace

void ResultSection::Build(Engine& engine) {
    SceneObject& holder = engine.CreateObject("Result");
    ResultSceneController& screen = holder.AddComponent<ResultSceneController>();
    // Over the match's HUD and under the dialogs and the cover.
    SceneObject& canvas = UiBuilder::MakeCanvas(engine, "Canvas", 50, &holder.transform()).sceneObject();

    SceneObject& root = UiBuilder::Panel(canvas, "Root");
    UiBuilder::AddImage(root, glm::vec4(0.f, 0.f, 0.f, 0.55f));  // dims the match and takes its taps
    FadingGroup& group = UiBuilder::AddGroup(root, 0.f);
    // Buttons under the group take no clicks while this is off, so showing the screen means
    // turning it on as well as fading the group in.
    group.interactable = false;
    screen._cvgRoot = &group;
    screen._objRoot = &root;

    SceneObject& panel = UiBuilder::Element(root, "Panel", UiBuilder::Center, glm::vec2(0.f), glm::vec2(1160.f, 660.f));
    UiBuilder::AddImage(panel, UiBuilder::PanelColor);

    // Left column: how it went and what it paid.
    TextLabel& title = Caption(panel, "Title", {36.f, 26.f}, {520.f, 80.f}, "", 64.f);
    title.bold = true;
    screen._lblTitle = &title;
    TextLabel& rank = Caption(panel, "Rank", {36.f, 108.f}, {520.f, 96.f}, "", 80.f);
    rank.bold = true;
    screen._lblRank = &rank;
    screen._lblDeathCause = &Caption(panel, "DeathCause", {36.f, 212.f}, {520.f, 96.f}, "", 28.f);

    Caption(panel, "KillCaption", {36.f, 330.f}, {300.f, 40.f}, "BOSSES KILLED", 24.f, CaptionColor);
    // The number's box starts 10 higher than its caption's because it is taller: their middles,
    // 348 and 350, nearly meet, so the pair reads as one line.
    screen._lblKillCount = &Caption(panel, "KillCount", {340.f, 320.f}, {200.f, 56.f}, "0", 44.f);
    Caption(panel, "CoinCaption", {36.f, 404.f}, {300.f, 40.f}, "COINS", 24.f, CaptionColor);
    TextLabel& coins = Caption(panel, "CoinGet", {340.f, 390.f}, {200.f, 64.f}, "0", 52.f, CoinColor);
    coins.bold = true;
    screen._lblCoinGet = &coins;

    // Each listener holds its own copy and checks it at click time, so a click after the
    // controller is destroyed is ignored.
    Ref<ResultSceneController> ref(&screen);
    Button& next = UiBuilder::MakeButton(panel, "BtnNext", UiBuilder::BottomLeft, glm::vec2(36.f, -36.f),
                                         glm::vec2(240.f, 76.f), "NEXT", UiBuilder::AccentColor);
    next.AddListener([ref] {
        if (ResultSceneController* s = ref.get()) s->OnBtnNextClick();
    });
    // Starts 24 past the first button's right edge at 276 and ends at 560, which leaves 30 before
    // the ranking column at 1160 - 30 - 540 = 590.
    Button& again = UiBuilder::MakeButton(panel, "BtnPlayAgain", UiBuilder::BottomLeft, glm::vec2(300.f, -36.f),
                                          glm::vec2(260.f, 76.f), "PLAY AGAIN", UiBuilder::AccentColor);
    again.AddListener([ref] {
        if (ResultSceneController* s = ref.get()) s->OnBtnPlayAgainClick();
    });
    // Beside the coins it doubles, above the two ways on.
    Button& ad = UiBuilder::MakeButton(panel, "BtnAd", UiBuilder::BottomLeft, glm::vec2(36.f, -128.f),
                                       glm::vec2(240.f, 64.f), "VIDEO x2", UiBuilder::QuietColor);
    ad.AddListener([ref] {
        if (ResultSceneController* s = ref.get()) s->OnBtnAdClick();
    });
    // Starts hidden; the pointer stored below is what lets the controller bring it up.
    ad.sceneObject().SetActive(false);
    screen._btnAd = &ad;

    // Right column: the final ranking, best first, under the line that names its columns.
    SceneObject& header = UiBuilder::Element(panel, "RankHeader", UiBuilder::TopRight, glm::vec2(-30.f, HeaderTop),
                                             glm::vec2(540.f, 34.f));
    TextLabel& headerText =
        Caption(header, "Text", {22.f, 0.f}, {510.f, 34.f}, RankItemController::HeaderText, 20.f, CaptionColor);
    headerText.wrap = false;
    headerText.bold = true;
    // Rows are appended from the top down, so _rankItems[0] is the best place, and the list has to
    // be empty first for the indices to match.
    screen._rankItems.clear();
    for (int i = 0; i < RankRows; ++i) screen._rankItems.emplace_back(&RankRow(panel, i));

    root.SetActive(false);
}

}  // namespace horde
