#include "content/scenes/MatchHud.h"

#include <string>

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextShadow.h"
#include "game/creatures/HPBarController.h"
#include "game/data/TeamNameColor.h"
#include "game/match/BiteFeedback.h"
#include "game/match/FirstMatchHints.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/HapticFeedback.h"
#include "game/match/InGameRank.h"
#include "game/match/KillFeed.h"
#include "game/match/MatchLayout.h"
#include "game/match/MinimapHeadingMarker.h"
#include "game/match/SafeZoneWarning.h"
#include "game/util/MinimapperCameraController.h"

namespace horde {

namespace {
// Canvas units at the 1280 x 720 reference. The right column holds the ranking with the minimap
// under it; the left column the health and kills; the resting joystick sits bottom left.
constexpr float Margin = 16.f;
constexpr float RankWidth = 320.f;
constexpr float RankHeight = 42.f;
constexpr float RankStep = 46.f;
constexpr int RankRows = 4;
constexpr float MinimapSize = 200.f;
constexpr float MinimapFrame = 5.f;
constexpr float ZoomButtonSize = 52.f;  // a thumb's press, above the 48 minimum
constexpr glm::vec2 Left{0.f, 0.5f};    // anchor: middle of the left edge
constexpr glm::vec4 Shadowless{0.f};
constexpr glm::vec4 White{1.f};
constexpr glm::vec4 Rim{0.f, 0.f, 0.f, 0.35f};    // dark edge of medals and frames
constexpr glm::vec4 Gloss{1.f, 1.f, 1.f, 0.35f};  // the shine on a medal
// The HUD's panels are opaque: the bots' name bars, drawn under the HUD, would otherwise show
// through them and muddle their numbers, and a name in its team's colour reads on them over any
// street.
constexpr glm::vec4 HudPanelColor{0.08f, 0.09f, 0.12f, 1.f};  // the shared panel colour, opaque
constexpr glm::vec4 BotRowColor{0.06f, 0.07f, 0.09f, 1.f};
constexpr glm::vec4 PopupColor{0.7f, 1.f, 0.45f, 1.f};  // the "+1" of a bite
constexpr glm::vec4 WarningColor{1.f, 0.85f, 0.25f, 1.f};
constexpr float SmallPanelStep = 52.f;  // the left column's panels, one under the other
// The death announcement, under the left column's panels, and the kill feed under it.
constexpr float AnnouncementTop = Margin + 3.f * SmallPanelStep + 8.f;
constexpr glm::vec2 AnnouncementSize{360.f, 48.f};
constexpr float Outline = 2.f;  // canvas units round the HUD's floating texts

/// Gives a label the dark rim that team-coloured names and floating texts carry.
TextLabel& Outlined(TextLabel& label, float width = TeamNameColor::OutlineWidth) {
    label.outlineColor = TeamNameColor::OutlineColor;
    label.outlineWidth = width;
    return label;
}

Image& Decor(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
             glm::vec4 color, const std::string& sprite = {}) {
    Image& img = UiBuilder::AddImage(UiBuilder::Element(parent, name, anchor, position, size), color, sprite);
    img.raycastTarget = false;
    return img;
}

/// A small panel's grey caption on its left and its large count on its right; returns the count.
TextLabel& CountText(SceneObject& panel, const std::string& caption, float captionWidth, const std::string& countName) {
    SceneObject& captionObj =
        UiBuilder::Element(panel, "Caption", UiBuilder::TopLeft, glm::vec2(44.f, 0.f), glm::vec2(captionWidth, 44.f));
    UiBuilder::AddText(captionObj, caption, 16.f, glm::vec4(0.75f, 0.76f, 0.8f, 1.f)).alignment = TextAlignment::Left;
    SceneObject& count =
        UiBuilder::Element(panel, countName, UiBuilder::TopRight, glm::vec2(-10.f, 0.f), glm::vec2(48.f, 44.f));
    TextLabel& label = UiBuilder::AddText(count, "0", 30.f);
    label.alignment = TextAlignment::Right;
    label.wrap = false;  // a count never breaks over two lines
    label.bold = true;
    return label;
}

/// A text with a contrasting shadow two units down and right, created first so it draws under.
TextLabel& ShadowedText(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, const std::string& text, float fontSize, glm::vec4 color = White) {
    SceneObject& shadow = UiBuilder::Element(parent, name + "Shadow", anchor, position + glm::vec2(2.f, 2.f), size);
    UiBuilder::AddText(shadow, "", fontSize, Shadowless);
    TextShadow& s = shadow.AddComponent<TextShadow>();
    SceneObject& obj = UiBuilder::Element(parent, name, anchor, position, size);
    TextLabel& label = UiBuilder::AddText(obj, text, fontSize, color);
    s.source = &label;
    return label;
}

void BuildBloodCover(SceneObject& hud, MatchLayout& layout) {
    // Under everything else of the HUD, over the world.
    SceneObject& splash = UiBuilder::Panel(hud, "BloodCover");
    HPSplashCoverController& cover = splash.AddComponent<HPSplashCoverController>();
    FadingGroup& coverGroup = UiBuilder::AddGroup(splash, 0.f);
    coverGroup.blocksRaycasts = false;
    coverGroup.interactable = false;
    cover._cvgCover = &coverGroup;
    // The tint is a vignette: it thickens towards the edges as health falls and always leaves
    // the middle of the screen, where the boss and its fights are, clear.
    Image& tint = UiBuilder::AddImage(splash, glm::vec4(0.45f, 0.f, 0.f, 0.f), "UI/Vignette");
    tint.raycastTarget = false;
    cover._imgCover = &tint;
    // Corners first, then the middles of the sides: every splash sits on the screen's rim, so
    // even all of them together leave the middle playable.
    struct Spot {
        glm::vec2 at;
        float size;
    };
    const Spot spots[] = {{{-560.f, -290.f}, 380.f}, {{570.f, 290.f}, 400.f}, {{-560.f, 290.f}, 360.f},
                          {{560.f, -290.f}, 360.f},  {{-640.f, 20.f}, 300.f}, {{640.f, -10.f}, 280.f}};
    int i = 0;
    for (const Spot& s : spots) {
        SceneObject& blood =
            UiBuilder::Element(splash, "Blood" + std::to_string(i++), UiBuilder::Center, s.at, glm::vec2(s.size));
        Image& img = UiBuilder::AddImage(blood, glm::vec4(0.5f, 0.f, 0.02f, 0.85f), "UI/BloodSplash");
        img.raycastTarget = false;
        blood.SetActive(false);
        cover._imgBloods.emplace_back(&img);
    }
    layout._mainCharHPSplash = &cover;
}

void BuildHealthAndKills(SceneObject& hud, MatchLayout& layout) {
    SceneObject& panel =
        UiBuilder::Element(hud, "HealthPanel", UiBuilder::TopLeft, glm::vec2(Margin), glm::vec2(400.f, 44.f));
    UiBuilder::AddImage(panel, HudPanelColor).raycastTarget = false;
    // A red cross badge reads as health at a glance.
    Decor(panel, "Badge", UiBuilder::TopLeft, glm::vec2(6.f, 6.f), glm::vec2(32.f), UiBuilder::AccentColor,
          "UI/Circle");
    Decor(panel, "CrossH", UiBuilder::TopLeft, glm::vec2(13.f, 19.f), glm::vec2(18.f, 6.f), White);
    Decor(panel, "CrossV", UiBuilder::TopLeft, glm::vec2(19.f, 13.f), glm::vec2(6.f, 18.f), White);

    SceneObject& hpBar =
        UiBuilder::Element(panel, "HPBar", UiBuilder::TopLeft, glm::vec2(46.f, 10.f), glm::vec2(344.f, 24.f));
    UiBuilder::AddImage(hpBar, glm::vec4(0.f, 0.f, 0.f, 0.65f)).raycastTarget = false;
    HPBarController& bar = hpBar.AddComponent<HPBarController>();
    SceneObject& hpFront = UiBuilder::Panel(hpBar, "Front");
    Image& front = UiBuilder::AddImage(hpFront, White);
    front.fillMethod = Image::FillMethod::Horizontal;
    front.raycastTarget = false;
    bar._imgHPFront = &front;
    layout._mainCharHPBar = &bar;

    SceneObject& kills = UiBuilder::Element(hud, "KillPanel", UiBuilder::TopLeft, glm::vec2(Margin, Margin + 52.f),
                                            glm::vec2(150.f, 44.f));
    UiBuilder::AddImage(kills, HudPanelColor).raycastTarget = false;
    // A target mark in the accent colour: the bosses this player's horde has taken down.
    Decor(kills, "Badge", UiBuilder::TopLeft, glm::vec2(6.f, 6.f), glm::vec2(32.f), glm::vec4(0.f, 0.f, 0.f, 0.5f),
          "UI/Circle");
    Decor(kills, "Mark", UiBuilder::TopLeft, glm::vec2(10.f, 10.f), glm::vec2(24.f), UiBuilder::AccentColor, "UI/Ring");
    Decor(kills, "Dot", UiBuilder::TopLeft, glm::vec2(18.f, 18.f), glm::vec2(8.f), UiBuilder::AccentColor, "UI/Circle");
    layout._lblKillCount = &CountText(kills, "KILLS", 56.f, "KillCount");
}

/// The size of the player's horde, which bumps on every bite.
TextLabel& BuildHordeCount(SceneObject& hud) {
    SceneObject& horde = UiBuilder::Element(hud, "HordePanel", UiBuilder::TopLeft,
                                            glm::vec2(Margin, Margin + 2.f * SmallPanelStep), glm::vec2(150.f, 44.f));
    UiBuilder::AddImage(horde, HudPanelColor).raycastTarget = false;
    // Three heads in a row: a horde.
    for (int i = 0; i < 3; ++i) {
        Decor(horde, "Head" + std::to_string(i), UiBuilder::TopLeft,
              glm::vec2(6.f + 11.f * static_cast<float>(i), 15.f), glm::vec2(12.f), glm::vec4(0.55f, 0.8f, 0.4f, 1.f),
              "UI/Circle");
    }
    return CountText(horde, "HORDE", 60.f, "HordeCount");
}

void BuildKillFeed(SceneObject& hud, MatchLayout& layout) {
    constexpr int Rows = 4;
    // Under the announcement, which says the newest death; kills it had to give up go here.
    SceneObject& feedObj = UiBuilder::Element(hud, "KillFeed", UiBuilder::TopLeft,
                                              glm::vec2(Margin, AnnouncementTop + AnnouncementSize.y + 6.f),
                                              glm::vec2(360.f, 46.f * Rows));
    KillFeed& feed = feedObj.AddComponent<KillFeed>();
    for (int i = 0; i < Rows; ++i) {
        SceneObject& row = UiBuilder::Element(feedObj, "Kill" + std::to_string(i), UiBuilder::TopLeft,
                                              glm::vec2(0.f, feed.rowStep * static_cast<float>(i)), feed.rowSize);
        UiBuilder::AddImage(row, glm::vec4(0.f, 0.f, 0.f, 1.f)).raycastTarget = false;
        Decor(row, "Edge", UiBuilder::TopLeft, glm::vec2(0.f), glm::vec2(5.f, feed.rowSize.y), UiBuilder::AccentColor);
        // A skull-ish mark: the boss that fell.
        Decor(row, "Mark", UiBuilder::TopLeft, glm::vec2(14.f, 10.f), glm::vec2(20.f),
              glm::vec4(0.92f, 0.9f, 0.85f, 1.f), "UI/Circle");
        Decor(row, "EyeL", UiBuilder::TopLeft, glm::vec2(18.f, 17.f), glm::vec2(5.f), glm::vec4(0.f, 0.f, 0.f, 1.f),
              "UI/Circle");
        Decor(row, "EyeR", UiBuilder::TopLeft, glm::vec2(25.f, 17.f), glm::vec2(5.f), glm::vec4(0.f, 0.f, 0.f, 1.f),
              "UI/Circle");
        SceneObject& text = UiBuilder::Element(row, "Text", UiBuilder::TopLeft, glm::vec2(44.f, 0.f),
                                               feed.rowSize - glm::vec2(52.f, 0.f));
        TextLabel& label = Outlined(UiBuilder::AddText(text, "", 22.f));
        label.alignment = TextAlignment::Left;
        label.wrap = false;
        label.bold = true;
        FadingGroup& group = UiBuilder::AddGroup(row, 0.f);
        group.blocksRaycasts = false;
        group.interactable = false;
        feed._rows.push_back({row.GetComponent<RectTransform>(), &group, &label, -1.f});
        row.SetActive(false);
    }
    layout._killFeed = &feed;
}

void BuildSafeZoneWarning(SceneObject& hud, Canvas& canvas) {
    SceneObject& holder = UiBuilder::Panel(hud, "SafeZoneAlert");
    SafeZoneWarning& warning = holder.AddComponent<SafeZoneWarning>();
    warning._canvas = &canvas;

    // The banner under the shrink countdown: what is wrong and the way back.
    SceneObject& banner = UiBuilder::Element(holder, "OutsideBanner", UiBuilder::Top,
                                             glm::vec2(0.f, Margin + 56.f + 8.f), glm::vec2(460.f, 50.f));
    UiBuilder::AddImage(banner, glm::vec4(0.f, 0.f, 0.f, 0.78f)).raycastTarget = false;
    Decor(banner, "Edge", UiBuilder::Bottom, glm::vec2(0.f), glm::vec2(460.f, 3.f), WarningColor);
    SceneObject& arrow =
        UiBuilder::Element(banner, "Arrow", UiBuilder::TopLeft, glm::vec2(8.f, 0.f), glm::vec2(44.f, 50.f));
    TextLabel& arrowLabel = UiBuilder::AddText(arrow, "", 34.f, WarningColor);
    arrowLabel.bold = true;
    arrowLabel.wrap = false;
    warning._lblBannerArrow = &arrowLabel;
    SceneObject& words =
        UiBuilder::Element(banner, "Text", UiBuilder::TopLeft, glm::vec2(56.f, 0.f), glm::vec2(300.f, 50.f));
    TextLabel& text = UiBuilder::AddText(words, "Outside the safe zone!", 24.f, WarningColor);
    text.alignment = TextAlignment::Left;
    text.wrap = false;
    text.bold = true;
    SceneObject& distance =
        UiBuilder::Element(banner, "Distance", UiBuilder::TopRight, glm::vec2(-12.f, 0.f), glm::vec2(96.f, 50.f));
    TextLabel& distanceLabel = UiBuilder::AddText(distance, "", 24.f);
    distanceLabel.alignment = TextAlignment::Right;
    distanceLabel.wrap = false;
    distanceLabel.bold = true;
    warning._lblDistance = &distanceLabel;
    warning._objBanner = &banner;

    // The pointer beside the boss, towards the circle.
    SceneObject& pointer =
        UiBuilder::Element(holder, "OutsidePointer", UiBuilder::TopLeft, glm::vec2(0.f), glm::vec2(90.f));
    TextLabel& pointerLabel = Outlined(UiBuilder::AddText(pointer, "", 72.f, WarningColor), 3.f);
    pointerLabel.bold = true;
    pointerLabel.wrap = false;
    warning._rtPointer = pointer.GetComponent<RectTransform>();
    warning._lblPointer = &pointerLabel;
    banner.SetActive(false);
    pointer.SetActive(false);
}

void BuildBiteFeedback(SceneObject& hud, Canvas& canvas, TextLabel& hordeCount) {
    SceneObject& holder = UiBuilder::Panel(hud, "BiteFeedback");
    BiteFeedback& feedback = holder.AddComponent<BiteFeedback>();
    feedback._canvas = &canvas;
    feedback._lblHordeCount = &hordeCount;
    for (int i = 0; i < 3; ++i) {
        SceneObject& burst = UiBuilder::Element(holder, "Burst" + std::to_string(i), UiBuilder::TopLeft, glm::vec2(0.f),
                                                glm::vec2(40.f));
        Image& ring = UiBuilder::AddImage(burst, glm::vec4(PopupColor.r, PopupColor.g, PopupColor.b, 0.9f), "UI/Ring");
        ring.raycastTarget = false;
        burst.SetActive(false);
        feedback._bursts.push_back({burst.GetComponent<RectTransform>(), &ring, -1.f});
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject& popup = UiBuilder::Element(holder, "Plus" + std::to_string(i), UiBuilder::TopLeft, glm::vec2(0.f),
                                                glm::vec2(120.f, 50.f));
        TextLabel& label = Outlined(UiBuilder::AddText(popup, "+1", 40.f, PopupColor), Outline);
        label.bold = true;
        label.wrap = false;
        popup.SetActive(false);
        feedback._popups.push_back({popup.GetComponent<RectTransform>(), &label, -1.f, 0.f});
    }
}

void BuildShrinkCountdown(SceneObject& hud, MatchLayout& layout) {
    SceneObject& timer =
        UiBuilder::Element(hud, "ShrinkTimer", UiBuilder::Top, glm::vec2(0.f, Margin), glm::vec2(220.f, 56.f));
    UiBuilder::AddImage(timer, HudPanelColor).raycastTarget = false;
    SceneObject& timerFill = UiBuilder::Panel(timer, "Fill");
    Image& fill = UiBuilder::AddImage(
        timerFill, glm::vec4(UiBuilder::AccentColor.r, UiBuilder::AccentColor.g, UiBuilder::AccentColor.b, 0.6f));
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    layout._imgRemainTime = &fill;
    // A small clock face: the circle the zone closes to.
    Decor(timer, "Clock", UiBuilder::TopLeft, glm::vec2(10.f, 14.f), glm::vec2(28.f), White, "UI/Ring");
    Decor(timer, "Hand", UiBuilder::TopLeft, glm::vec2(22.5f, 18.f), glm::vec2(3.f, 11.f), White);
    SceneObject& timerText = UiBuilder::Panel(timer, "Label");
    TextLabel& label = UiBuilder::AddText(timerText, "", 32.f);
    label.bold = true;
    layout._lblTimeRemainUntilShrink = &label;

    // The warning takes the countdown's place: the match hides one while the other shows.
    SceneObject& warning =
        UiBuilder::Element(hud, "ShrinkWarning", UiBuilder::Top, glm::vec2(0.f, Margin), glm::vec2(440.f, 56.f));
    UiBuilder::AddImage(warning,
                        glm::vec4(UiBuilder::AccentColor.r, UiBuilder::AccentColor.g, UiBuilder::AccentColor.b, 0.85f))
        .raycastTarget = false;
    Decor(warning, "Edge", UiBuilder::Bottom, glm::vec2(0.f), glm::vec2(440.f, 3.f), glm::vec4(1.f, 0.85f, 0.3f, 0.9f));
    ShadowedText(warning, "Text", UiBuilder::Center, glm::vec2(0.f), glm::vec2(430.f, 56.f),
                 "The safe zone is shrinking!", 30.f)
        .bold = true;
    FadingGroup& warningGroup = UiBuilder::AddGroup(warning, 0.f);
    warningGroup.blocksRaycasts = false;
    warningGroup.interactable = false;
    layout._cvgShrinking = &warningGroup;
}

void BuildAnnouncements(SceneObject& hud, MatchLayout& layout) {
    // A banner that fades in and out with the label; the group sits on the label's object. It
    // heads the left column, over the kill feed: in the middle of the view it hid the bars of
    // the bosses fighting round the player's, the dead one's among them.
    SceneObject& inform =
        UiBuilder::Element(hud, "Inform", UiBuilder::TopLeft, glm::vec2(Margin, AnnouncementTop), AnnouncementSize);
    UiBuilder::AddImage(inform, glm::vec4(0.f, 0.f, 0.f, 0.7f)).raycastTarget = false;
    Decor(inform, "EdgeTop", UiBuilder::Top, glm::vec2(0.f), glm::vec2(AnnouncementSize.x, 3.f),
          UiBuilder::AccentColor);
    Decor(inform, "EdgeBottom", UiBuilder::Bottom, glm::vec2(0.f), glm::vec2(AnnouncementSize.x, 3.f),
          UiBuilder::AccentColor);
    TextLabel& label = Outlined(UiBuilder::AddText(inform, "", 24.f));
    label.bold = true;
    label.wrap = false;
    label.ellipsis = true;  // the longest bot name fits; anything longer stays in the banner
    layout._lblInform = &label;
    FadingGroup& group = UiBuilder::AddGroup(inform, 0.f);
    group.blocksRaycasts = false;
    group.interactable = false;
}

void BuildRanking(SceneObject& hud, MatchLayout& layout) {
    layout._ingameRanks.clear();
    for (int i = 0; i < RankRows; ++i) {
        SceneObject& row = UiBuilder::Element(hud, "Rank" + std::to_string(i), UiBuilder::TopRight,
                                              glm::vec2(-Margin, Margin + RankStep * static_cast<float>(i)),
                                              glm::vec2(RankWidth, RankHeight));
        InGameRank& rank = row.AddComponent<InGameRank>();
        SceneObject& playerGroup = UiBuilder::Panel(row, "PlayerGroup");
        UiBuilder::AddImage(playerGroup, White).raycastTarget = false;
        Decor(playerGroup, "Marker", UiBuilder::TopLeft, glm::vec2(0.f), glm::vec2(5.f, RankHeight),
              UiBuilder::AccentColor);
        SceneObject& normalGroup = UiBuilder::Panel(row, "NormalGroup");
        UiBuilder::AddImage(normalGroup, BotRowColor).raycastTarget = false;
        rank._objPlayerGroup = &playerGroup;
        rank._objNormalGroup = &normalGroup;

        // The medal: a disc in the rank's colour (the icon itself) with a dark rim, an inner
        // ring and a shine. Its children hide with it on rows below the third.
        SceneObject& medal = UiBuilder::Element(row, "Icon", UiBuilder::TopLeft, glm::vec2(7.f, 4.f), glm::vec2(34.f));
        Image& icon = UiBuilder::AddImage(medal, White, rank._sprFirstRankIcon);
        icon.raycastTarget = false;
        Decor(medal, "Rim", UiBuilder::Center, glm::vec2(0.f), glm::vec2(34.f), Rim, "UI/Ring");
        Decor(medal, "Inner", UiBuilder::Center, glm::vec2(0.f), glm::vec2(20.f), glm::vec4(1.f, 1.f, 1.f, 0.25f),
              "UI/Ring");
        Decor(medal, "Shine", UiBuilder::TopLeft, glm::vec2(8.f, 6.f), glm::vec2(9.f), Gloss, "UI/Circle");
        rank._imgRankIcon = &icon;

        rank._lblRank = &ShadowedText(row, "Rank", UiBuilder::TopLeft, glm::vec2(6.f, 3.f), glm::vec2(36.f), "", 24.f);
        rank._lblRank->bold = true;
        // Names carry an outline of their own (set with their colour), which a shadow would only blur.
        SceneObject& name =
            UiBuilder::Element(row, "Name", UiBuilder::TopLeft, glm::vec2(50.f, 3.f), glm::vec2(196.f, 36.f));
        rank._lblName = &UiBuilder::AddText(name, "", 23.f);
        rank._lblName->alignment = TextAlignment::Left;
        rank._lblName->wrap = false;
        rank._lblName->bold = true;
        SceneObject& scoreText =
            UiBuilder::Element(row, "Score", UiBuilder::TopRight, glm::vec2(-10.f, 3.f), glm::vec2(64.f, 36.f));
        rank._lblScore = &UiBuilder::AddText(scoreText, "0", 24.f);
        rank._lblScore->alignment = TextAlignment::Right;
        rank._lblScore->bold = true;
        row.SetActive(false);
        layout._ingameRanks.emplace_back(&rank);
    }
}

void BuildMinimap(Engine& engine, SceneObject& hud) {
    const float top = Margin + RankStep * RankRows + 8.f;
    SceneObject& frame = UiBuilder::Element(hud, "Minimap", UiBuilder::TopRight, glm::vec2(-Margin, top),
                                            glm::vec2(MinimapSize + 2.f * MinimapFrame));
    UiBuilder::AddImage(frame, HudPanelColor).raycastTarget = false;
    Decor(frame, "View", UiBuilder::Center, glm::vec2(0.f), glm::vec2(MinimapSize), White,
          std::string("rt:") + MatchHud::MinimapTarget);
    // The player's boss sits in the middle of the view; a ring marks it on a crowded map.
    Decor(frame, "Centre", UiBuilder::Center, glm::vec2(0.f), glm::vec2(18.f), glm::vec4(1.f, 1.f, 1.f, 0.8f),
          "UI/Ring");
    // An arrowhead out of the ring, the way the boss faces: discs in the accent colour laid into
    // a filled triangle over dark rims. The map's units are plain dots (humans white, zombies
    // in their team's colour), so neither its shape nor its rim passes for one of them.
    MinimapHeadingMarker& heading = frame.AddComponent<MinimapHeadingMarker>();
    heading._objCamera = engine.FindObject(MatchHud::MinimapCameraName);
    // Along the heading and across it, canvas units from the middle: rows of discs, each row
    // narrower, out to the tip.
    const glm::vec2 arrowhead[] = {{13.f, 0.f},    {13.f, -3.f},  {13.f, 3.f},    {13.f, -6.f},  {13.f, 6.f},
                                   {16.5f, -1.5f}, {16.5f, 1.5f}, {16.5f, -4.5f}, {16.5f, 4.5f}, {20.f, 0.f},
                                   {20.f, -3.f},   {20.f, 3.f},   {23.5f, -1.5f}, {23.5f, 1.5f}, {27.f, 0.f}};
    const struct {
        const char* name;
        float size;
        glm::vec4 color;
    } layers[] = {{"HeadingRim", 8.f, glm::vec4(0.f, 0.f, 0.f, 0.85f)}, {"Heading", 5.f, UiBuilder::AccentColor}};
    int part = 0;
    for (const auto& layer : layers) {
        for (const glm::vec2& at : arrowhead) {
            Image& dot = Decor(frame, layer.name + std::to_string(part++), UiBuilder::Center, glm::vec2(0.f),
                               glm::vec2(layer.size), layer.color, "UI/Circle");
            heading._rtDots.emplace_back(dot.sceneObject().GetComponent<RectTransform>());
            heading._dotOffsets.push_back(at);
        }
    }
    Decor(frame, "EdgeTop", UiBuilder::Top, glm::vec2(0.f), glm::vec2(MinimapSize + 2.f * MinimapFrame, 3.f),
          UiBuilder::AccentColor);

    // The zoom buttons hang on the minimap's left side. The camera is looked up when pressed, so
    // the HUD does not depend on the order in which the match section is put together.
    auto zoom = [&engine](bool in) {
        SceneObject* cam = engine.FindObject(MatchHud::MinimapCameraName);
        if (auto* c = cam ? cam->GetComponent<MinimapperCameraController>() : nullptr) in ? c->ZoomIn() : c->ZoomOut();
    };
    const float left = -(Margin + MinimapSize + 2.f * MinimapFrame + 6.f);
    Button& plus = UiBuilder::MakeButton(hud, "BtnZoomIn", UiBuilder::TopRight, glm::vec2(left, top),
                                         glm::vec2(ZoomButtonSize), "+", HudPanelColor);
    plus.AddListener([zoom] { zoom(true); });
    Button& minus =
        UiBuilder::MakeButton(hud, "BtnZoomOut", UiBuilder::TopRight, glm::vec2(left, top + ZoomButtonSize + 6.f),
                              glm::vec2(ZoomButtonSize), "-", HudPanelColor);
    minus.AddListener([zoom] { zoom(false); });
}

/// A new player's hints: a dark button below the boss with the words and a quiet "tap to skip".
/// Between the left column's stick and the right column's zoom buttons.
void BuildFirstMatchHints(SceneObject& hud, Canvas& canvas) {
    SceneObject& holder = UiBuilder::Panel(hud, "FirstMatchHints");
    FirstMatchHints& hints = holder.AddComponent<FirstMatchHints>();
    hints._canvas = &canvas;
    Button& panel = UiBuilder::MakeButton(holder, "Hint", UiBuilder::Bottom, glm::vec2(0.f, -hints.lowerMargin),
                                          glm::vec2(712.f, 100.f), "", glm::vec4(0.04f, 0.05f, 0.07f, 0.86f));
    Decor(panel.sceneObject(), "Edge", UiBuilder::Top, glm::vec2(0.f), glm::vec2(712.f, 3.f), PopupColor);
    SceneObject& words =
        UiBuilder::Element(panel.sceneObject(), "Text", UiBuilder::Top, glm::vec2(0.f, 8.f), glm::vec2(680.f, 68.f));
    TextLabel& text = UiBuilder::AddText(words, "", 21.f);
    text.raycastTarget = false;
    hints._lblHint = &text;
    SceneObject& skip = UiBuilder::Element(panel.sceneObject(), "Skip", UiBuilder::BottomRight, glm::vec2(-12.f, -4.f),
                                           glm::vec2(160.f, 22.f));
    TextLabel& skipText = UiBuilder::AddText(skip, "tap to skip", 16.f, glm::vec4(0.7f, 0.7f, 0.72f, 1.f));
    skipText.alignment = TextAlignment::Right;
    skipText.raycastTarget = false;
    Ref<FirstMatchHints> ref(&hints);
    panel.AddListener([ref] {
        if (FirstMatchHints* h = ref.get()) h->OnBtnHintClick();
    });
    hints._rtHint = panel.sceneObject().GetComponent<RectTransform>();
    panel.sceneObject().SetActive(false);
}

SceneObject& BuildControls(SceneObject& hud, MatchLayout& layout) {
    SceneObject& controls = UiBuilder::Panel(hud, "Controls");
    // A drag that starts anywhere but on a button steers, as the countdown's guide says.
    SceneObject& stickZone = UiBuilder::Panel(controls, "Joystick");
    Joystick& stick = stickZone.AddComponent<Joystick>();
    layout._movementController = &stick;
    // A faint resting stick shows where to put the thumb; a drag hides it and draws the live one
    // where the drag began.
    SceneObject& rest = UiBuilder::Panel(stickZone, "Resting");
    Decor(rest, "Rest", UiBuilder::BottomLeft, glm::vec2(70.f, -60.f), glm::vec2(180.f),
          glm::vec4(1.f, 1.f, 1.f, 0.18f), "UI/Ring");
    Decor(rest, "RestKnob", UiBuilder::BottomLeft, glm::vec2(120.f, -110.f), glm::vec2(80.f),
          glm::vec4(1.f, 1.f, 1.f, 0.14f), "UI/Circle");
    stick.restingStick = &rest;
    return controls;
}

void BuildPrepare(SceneObject& hud, MatchLayout& layout, SceneObject& controls) {
    SceneObject& prepareObj = UiBuilder::Panel(hud, "Prepare");
    GamePrepareController& prepare = prepareObj.AddComponent<GamePrepareController>();

    SceneObject& counter =
        UiBuilder::Element(prepareObj, "Counter", UiBuilder::Center, glm::vec2(0.f, -50.f), glm::vec2(240.f));
    // Nearly opaque: a light street behind a thin disc would wash the white digit out.
    Decor(counter, "Disc", UiBuilder::Center, glm::vec2(0.f), glm::vec2(220.f), glm::vec4(0.05f, 0.05f, 0.07f, 0.88f),
          "UI/Circle");
    Decor(counter, "Ring", UiBuilder::Center, glm::vec2(0.f), glm::vec2(220.f), UiBuilder::AccentColor, "UI/Ring");
    SceneObject& digit = UiBuilder::Panel(counter, "Digit");
    // White with a dark rim, so it stays legible over the ring and while it fades.
    TextLabel& count = Outlined(UiBuilder::AddText(digit, "3", 150.f), 3.f);
    count.bold = true;
    prepare._lblPrepareCount = &count;
    prepare._objPrepareCounter = &counter;

    // The guide: a drawn stick with arrows beside the words.
    SceneObject& guide = UiBuilder::Element(prepareObj, "ControlGuide", UiBuilder::Bottom, glm::vec2(0.f, -120.f),
                                            glm::vec2(760.f, 96.f));
    UiBuilder::AddImage(guide, UiBuilder::PanelColor).raycastTarget = false;
    Decor(guide, "Stick", Left, glm::vec2(18.f, 0.f), glm::vec2(72.f), glm::vec4(1.f, 1.f, 1.f, 0.7f), "UI/Ring");
    Decor(guide, "Knob", Left, glm::vec2(40.f, -8.f), glm::vec2(30.f), UiBuilder::AccentColor, "UI/Circle");
    SceneObject& words = UiBuilder::Element(guide, "Text", Left, glm::vec2(108.f, 0.f), glm::vec2(636.f, 90.f));
    TextLabel& text =
        UiBuilder::AddText(words, "Drag anywhere or use WASD to lead your horde. Bite humans to grow it.", 26.f);
    text.alignment = TextAlignment::Left;
    prepare._objControllerGuide = &guide;

    Button& skip = UiBuilder::MakeButton(prepareObj, "BtnEndPrepare", UiBuilder::BottomRight, glm::vec2(-32.f, -32.f),
                                         glm::vec2(200.f, 64.f), "Skip", UiBuilder::AccentColor);
    Ref<GamePrepareController> prepareRef(&prepare);
    skip.AddListener([prepareRef] {
        if (GamePrepareController* p = prepareRef.get()) p->OnBtnEndPrepareClick();
    });
    prepare._objBtnEndPrepare = &skip.sceneObject();
    prepare._objControlCanvas = &controls;
    layout._prepareController = &prepare;
}
}  // namespace

void MatchHud::Build(Engine& engine, MatchLayout& layout, SceneObject& root) {
    Canvas& canvas = UiBuilder::MakeCanvas(engine, "HUD", 30, &root.transform());
    SceneObject& hud = canvas.sceneObject();
    // Drawing order is creation order: the cover lies under every other piece.
    BuildBloodCover(hud, layout);
    TextLabel& hordeCount = BuildHordeCount(hud);
    BuildBiteFeedback(hud, canvas, hordeCount);
    UiBuilder::Panel(hud, "HapticFeedback").AddComponent<HapticFeedback>();
    BuildHealthAndKills(hud, layout);
    BuildKillFeed(hud, layout);
    BuildShrinkCountdown(hud, layout);
    BuildSafeZoneWarning(hud, canvas);
    BuildRanking(hud, layout);
    BuildMinimap(engine, hud);
    BuildAnnouncements(hud, layout);
    BuildFirstMatchHints(hud, canvas);
    SceneObject& controls = BuildControls(hud, layout);
    BuildPrepare(hud, layout, controls);
}

}  // namespace horde
