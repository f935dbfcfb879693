/*
 * Builds the rewarded-video and leaderboard overlays, hidden, on one shared canvas and creates the
 * object that carries AdManager. Both overlays have the same shape: an active holder carries the
 * component, and a Root child below it holds everything visible and is switched off at the end of
 * the build. The builders write the labels, images and objects that change at run time into the
 * component's fields, so the component can drive them without searching the tree. Button clicks
 * travel the other way, through listeners that call back into the component.
 */
#include "content/scenes/ServiceOverlays.h"

#include <string>

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/services/AdManager.h"
#include "game/services/LeaderboardOverlay.h"
#include "game/services/RewardedVideoOverlay.h"

namespace horde {
namespace {

// Cover hides nearly all of the screen behind the video (92% black), while Dim lets a little more
// of it show behind the leaderboard (75%).
constexpr glm::vec4 Cover{0.f, 0.f, 0.f, 0.92f};
constexpr glm::vec4 Dim{0.f, 0.f, 0.f, 0.75f};
constexpr glm::vec4 Soft{0.72f, 0.74f, 0.78f, 1.f};

// Puts a label on an element of its own and returns it, so a caller can set one more property on
// the spot, as the titles do with bold, or keep its address for the component. Colour and
// alignment default to white and centred.
TextLabel& Text(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                const std::string& text, float fontSize, glm::vec4 color = glm::vec4(1.f),
                TextAlignment alignment = TextAlignment::Center) {
    SceneObject& obj = UiBuilder::Element(parent, name, anchor, position, size);
    TextLabel& label = UiBuilder::AddText(obj, text, fontSize, color);
    label.alignment = alignment;
    return label;
}

void BuildVideo(SceneObject& canvas) {
    SceneObject& holder = UiBuilder::Panel(canvas, "RewardedVideoOverlay");
    RewardedVideoOverlay& overlay = holder.AddComponent<RewardedVideoOverlay>();
    SceneObject& root = UiBuilder::Panel(holder, "Root");
    UiBuilder::AddImage(root, Cover);  // takes every press while the video plays
    overlay._objRoot = &root;

    SceneObject& screen =
        UiBuilder::Element(root, "Screen", UiBuilder::Center, glm::vec2(0.f, -30.f), glm::vec2(760.f, 430.f));
    UiBuilder::AddImage(screen, UiBuilder::PanelColor);
    SceneObject& splash =
        UiBuilder::Element(screen, "Splash", UiBuilder::Center, glm::vec2(0.f), glm::vec2(380.f, 380.f));
    // The splash is the accent colour at 35% opacity, rebuilt channel by channel because only the
    // alpha differs. It is decoration, so it gives up presses.
    UiBuilder::AddImage(splash,
                        glm::vec4(UiBuilder::AccentColor.r, UiBuilder::AccentColor.g, UiBuilder::AccentColor.b, 0.35f),
                        "UI/BloodSplash")
        .raycastTarget = false;
    Text(screen, "Title", UiBuilder::Top, glm::vec2(0.f, 34.f), glm::vec2(700.f, 60.f), "REWARDED VIDEO", 44.f).bold =
        true;
    TextLabel& countdown =
        Text(screen, "Countdown", UiBuilder::Center, glm::vec2(0.f, 10.f), glm::vec2(700.f, 80.f), "", 56.f);
    countdown.bold = true;
    // The label starts with empty text; the overlay writes the countdown through this field.
    overlay._lblCountdown = &countdown;
    Text(screen, "Hint", UiBuilder::Bottom, glm::vec2(0.f, -70.f), glm::vec2(700.f, 40.f),
         "Watch to the end to get your reward.", 24.f, Soft);

    SceneObject& badge =
        UiBuilder::Element(screen, "TestBadge", UiBuilder::TopLeft, glm::vec2(16.f, 16.f), glm::vec2(90.f, 36.f));
    UiBuilder::AddImage(badge, UiBuilder::AccentColor);
    UiBuilder::AddText(UiBuilder::Panel(badge, "Caption"), "TEST", 22.f);
    // The badge starts hidden and is handed over as an object, since its picture and caption are
    // switched together.
    badge.SetActive(false);
    overlay._objTestBadge = &badge;

    SceneObject& track =
        UiBuilder::Element(screen, "Progress", UiBuilder::Bottom, glm::vec2(0.f, -30.f), glm::vec2(680.f, 14.f));
    UiBuilder::AddImage(track, UiBuilder::QuietColor);
    // The fill spans the whole track, and its visible part is set by the fill amount: 0 shows
    // nothing, 0.5 the first 340 of the 680 units.
    Image& fill = UiBuilder::AddImage(UiBuilder::Panel(track, "Fill"), UiBuilder::AccentColor);
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.f);
    overlay._imgProgress = &fill;

    // The listener keeps a Ref instead of the plain reference and asks it again at each click, so
    // a click does nothing once the Ref yields null.
    Ref<RewardedVideoOverlay> ref(&overlay);
    Button& skip = UiBuilder::MakeButton(root, "BtnSkip", UiBuilder::BottomRight, glm::vec2(-40.f, -40.f),
                                         glm::vec2(200.f, 64.f), "SKIP", UiBuilder::QuietColor);
    skip.AddListener([ref] {
        if (RewardedVideoOverlay* o = ref.get()) o->OnBtnSkipClick();
    });
    // Skip is hidden separately from the root, so opening the overlay does not bring the button up
    // with it.
    skip.sceneObject().SetActive(false);
    overlay._objBtnSkip = &skip.sceneObject();
    // Switches off the child and not the holder, which leaves the component's own object active
    // and able to show the root again.
    root.SetActive(false);
}

void BuildLeaderboard(SceneObject& canvas) {
    SceneObject& holder = UiBuilder::Panel(canvas, "LeaderboardOverlay");
    LeaderboardOverlay& overlay = holder.AddComponent<LeaderboardOverlay>();
    SceneObject& root = UiBuilder::Panel(holder, "Root");
    UiBuilder::AddImage(root, Dim);  // takes every press while the list is open
    overlay._objRoot = &root;

    SceneObject& box = UiBuilder::Element(root, "Box", UiBuilder::Center, glm::vec2(0.f), glm::vec2(640.f, 660.f));
    UiBuilder::AddImage(box, UiBuilder::PanelColor);
    Text(box, "Title", UiBuilder::Top, glm::vec2(0.f, 22.f), glm::vec2(600.f, 52.f), "LEADERBOARD", 42.f).bold = true;
    Text(box, "Subtitle", UiBuilder::Top, glm::vec2(0.f, 74.f), glm::vec2(600.f, 32.f),
         "Total minions over all matches", 24.f, Soft);

    // Columns: rank at the left, total in the middle, date at the right.
    constexpr float RowWidth = 540.f;
    // Rows are placed 40 units apart but drawn 36 high, which leaves a 4-unit gap. Row 0 starts at
    // 160 and row 3 at 160 + 3 * 40 = 280; the header ends at 120 + 32 = 152, just above the
    // first.
    constexpr float RowHeight = 40.f;
    constexpr float FirstRowY = 160.f;
    SceneObject& header =
        UiBuilder::Element(box, "Header", UiBuilder::Top, glm::vec2(0.f, 120.f), glm::vec2(RowWidth, 32.f));
    Text(header, "Rank", UiBuilder::TopLeft, glm::vec2(0.f), glm::vec2(90.f, 32.f), "RANK", 22.f, Soft,
         TextAlignment::Left);
    Text(header, "Total", UiBuilder::Top, glm::vec2(-30.f, 0.f), glm::vec2(180.f, 32.f), "TOTAL", 22.f, Soft);
    Text(header, "Date", UiBuilder::TopRight, glm::vec2(0.f), glm::vec2(180.f, 32.f), "DATE", 22.f, Soft,
         TextAlignment::Right);
    // Builds the full set of MaxRows rows once, empty and inactive, so showing a list means
    // filling and activating rows instead of creating them.
    for (int i = 0; i < LeaderboardOverlay::MaxRows; ++i) {
        SceneObject& row =
            UiBuilder::Element(box, "Row" + std::to_string(i), UiBuilder::Top,
                               glm::vec2(0.f, FirstRowY + RowHeight * i), glm::vec2(RowWidth, RowHeight - 4.f));
        // Even rows get the slightly brighter stripe (6% white against 2%).
        UiBuilder::AddImage(row, glm::vec4(1.f, 1.f, 1.f, i % 2 == 0 ? 0.06f : 0.02f)).raycastTarget = false;
        // The entries go in top to bottom, so index i in _rows is the row drawn i-th. The
        // reference is used only within this pass, before another emplace_back could move the
        // elements.
        LeaderboardOverlay::Row& cells = overlay._rows.emplace_back();
        cells.obj = &row;
        cells.lblRank = &Text(row, "Rank", UiBuilder::TopLeft, glm::vec2(10.f, 0.f), glm::vec2(80.f, RowHeight - 4.f),
                              "", 26.f, glm::vec4(1.f), TextAlignment::Left);
        cells.lblScore =
            &Text(row, "Score", UiBuilder::Top, glm::vec2(-30.f, 0.f), glm::vec2(180.f, RowHeight - 4.f), "", 26.f);
        cells.lblDate = &Text(row, "Date", UiBuilder::TopRight, glm::vec2(-10.f, 0.f),
                              glm::vec2(200.f, RowHeight - 4.f), "", 24.f, Soft, TextAlignment::Right);
        row.SetActive(false);
    }
    TextLabel& empty = Text(box, "Empty", UiBuilder::Top, glm::vec2(0.f, 260.f), glm::vec2(560.f, 80.f),
                            "No totals yet.\nFinish a match to post your first.", 26.f, Soft);
    // This message stays active under the hidden root, unlike the signed-out line below. It lies
    // over the rows' area, from 260 to 340, so it and a filled list are alternatives.
    overlay._objEmpty = &empty.sceneObject();
    TextLabel& signedOut = Text(box, "SignedOut", UiBuilder::Bottom, glm::vec2(0.f, -104.f), glm::vec2(600.f, 32.f),
                                "Not signed in: new totals are not kept.", 22.f, UiBuilder::AccentColor);
    signedOut.sceneObject().SetActive(false);
    overlay._objSignedOut = &signedOut.sceneObject();

    Ref<LeaderboardOverlay> ref(&overlay);
    Button& close = UiBuilder::MakeButton(box, "BtnClose", UiBuilder::Bottom, glm::vec2(0.f, -28.f),
                                          glm::vec2(220.f, 64.f), "CLOSE", UiBuilder::AccentColor);
    close.AddListener([ref] {
        if (LeaderboardOverlay* o = ref.get()) o->OnBtnCloseClick();
    });
    root.SetActive(false);
}

}  // namespace

void ServiceOverlays::Build(Engine& engine) {
    engine.CreateObject("AdManager").AddComponent<AdManager>();
    // SortingOrder is 80, against 10 for the title's canvas and 40 for the summon screen's, so
    // both overlays can open over either.
    SceneObject& canvas = UiBuilder::MakeCanvas(engine, "ServiceOverlays", SortingOrder).sceneObject();
    BuildVideo(canvas);
    BuildLeaderboard(canvas);
}

}  // namespace horde
