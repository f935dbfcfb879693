#include "content/scenes/MatchHud.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextLabel.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPBarController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/InGameRank.h"

namespace horde {

void MatchHud::Build(Engine& engine, GameController& game, SceneObject& root) {
    Canvas& canvas = UiBuilder::MakeCanvas(engine, "HUD", 30, &root.transform());
    SceneObject& hud = canvas.sceneObject();

    // Blood cover: under everything else of the HUD, over the world.
    SceneObject& splash = UiBuilder::Panel(hud, "BloodCover");
    HPSplashCoverController& cover = splash.AddComponent<HPSplashCoverController>();
    FadingGroup& coverGroup = UiBuilder::AddGroup(splash, 0.f);
    coverGroup.blocksRaycasts = false;
    cover._cvgCover = &coverGroup;
    Image& tint = UiBuilder::AddImage(splash, glm::vec4(0.6f, 0.f, 0.f, 0.f));
    tint.raycastTarget = false;
    cover._imgCover = &tint;
    const glm::vec2 bloodSpots[] = {{-420.f, -200.f}, {430.f, 180.f}, {-380.f, 220.f}, {400.f, -220.f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& blood = UiBuilder::Element(splash, "Blood" + std::to_string(i), UiBuilder::Center, bloodSpots[i], glm::vec2(360.f));
        Image& img = UiBuilder::AddImage(blood, glm::vec4(0.55f, 0.f, 0.f, 0.9f), "UI/BloodSplash");
        img.raycastTarget = false;
        blood.SetActive(false);
        cover._imgBloods.emplace_back(&img);
    }

    // Health bar, top left.
    SceneObject& hpBar = UiBuilder::Element(hud, "HPBar", UiBuilder::TopLeft, glm::vec2(24.f, 24.f), glm::vec2(360.f, 28.f));
    UiBuilder::AddImage(hpBar, glm::vec4(0.f, 0.f, 0.f, 0.6f)).raycastTarget = false;
    HPBarController& bar = hpBar.AddComponent<HPBarController>();
    SceneObject& hpFront = UiBuilder::Panel(hpBar, "Front");
    Image& front = UiBuilder::AddImage(hpFront, glm::vec4(1.f));
    front.fillMethod = Image::FillMethod::Horizontal;
    front.raycastTarget = false;
    bar._imgHPFront = &front;
    game._mainCharHPBar = &bar;
    game._mainCharHPSplash = &cover;

    // Kill count under the bar.
    SceneObject& kills = UiBuilder::Element(hud, "KillCount", UiBuilder::TopLeft, glm::vec2(24.f, 60.f), glm::vec2(200.f, 40.f));
    game._lblKillCount = &UiBuilder::AddText(kills, "0", 30.f);

    // Shrink countdown, top centre.
    SceneObject& timer = UiBuilder::Element(hud, "ShrinkTimer", UiBuilder::Top, glm::vec2(0.f, 20.f), glm::vec2(220.f, 56.f));
    UiBuilder::AddImage(timer, UiBuilder::PanelColor).raycastTarget = false;
    SceneObject& timerFill = UiBuilder::Panel(timer, "Fill");
    Image& fill = UiBuilder::AddImage(timerFill, glm::vec4(UiBuilder::AccentColor.r, UiBuilder::AccentColor.g, UiBuilder::AccentColor.b, 0.6f));
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    game._imgRemainTime = &fill;
    SceneObject& timerText = UiBuilder::Panel(timer, "Label");
    game._lblTimeRemainUntilShrink = &UiBuilder::AddText(timerText, "", 32.f);

    SceneObject& warning = UiBuilder::Element(hud, "ShrinkWarning", UiBuilder::Top, glm::vec2(0.f, 90.f), glm::vec2(640.f, 50.f));
    UiBuilder::AddText(warning, "The safe zone is shrinking!", 34.f, glm::vec4(1.f, 0.3f, 0.25f, 1.f));
    FadingGroup& warningGroup = UiBuilder::AddGroup(warning, 0.f);
    warningGroup.blocksRaycasts = false;
    game._cvgShrinking = &warningGroup;

    // Death announcements, centre.
    SceneObject& inform = UiBuilder::Element(hud, "Inform", UiBuilder::Center, glm::vec2(0.f, -160.f), glm::vec2(900.f, 60.f));
    game._lblInform = &UiBuilder::AddText(inform, "", 36.f);
    UiBuilder::AddGroup(inform, 0.f).blocksRaycasts = false;

    // Live ranking, top right.
    game._ingameRanks.clear();
    for (int i = 0; i < 4; ++i) {
        SceneObject& row = UiBuilder::Element(hud, "Rank" + std::to_string(i), UiBuilder::TopRight, glm::vec2(-16.f, 16.f + 46.f * static_cast<float>(i)),
                                              glm::vec2(320.f, 42.f));
        InGameRank& rank = row.AddComponent<InGameRank>();
        SceneObject& playerGroup = UiBuilder::Panel(row, "PlayerGroup");
        UiBuilder::AddImage(playerGroup, glm::vec4(1.f, 1.f, 1.f, 0.9f)).raycastTarget = false;
        SceneObject& normalGroup = UiBuilder::Panel(row, "NormalGroup");
        UiBuilder::AddImage(normalGroup, UiBuilder::PanelColor).raycastTarget = false;
        rank._objPlayerGroup = &playerGroup;
        rank._objNormalGroup = &normalGroup;
        SceneObject& icon = UiBuilder::Element(row, "Icon", UiBuilder::TopLeft, glm::vec2(4.f, 3.f), glm::vec2(36.f));
        rank._imgRankIcon = &UiBuilder::AddImage(icon, glm::vec4(1.f));
        SceneObject& rankText = UiBuilder::Element(row, "Rank", UiBuilder::TopLeft, glm::vec2(4.f, 3.f), glm::vec2(36.f));
        rank._lblRank = &UiBuilder::AddText(rankText, "", 24.f);
        SceneObject& nameText = UiBuilder::Element(row, "Name", UiBuilder::TopLeft, glm::vec2(48.f, 3.f), glm::vec2(200.f, 36.f));
        rank._lblName = &UiBuilder::AddText(nameText, "", 24.f);
        SceneObject& scoreText = UiBuilder::Element(row, "Score", UiBuilder::TopRight, glm::vec2(-8.f, 3.f), glm::vec2(64.f, 36.f));
        rank._lblScore = &UiBuilder::AddText(scoreText, "0", 24.f);
        row.SetActive(false);
        game._ingameRanks.emplace_back(&rank);
    }

    // The player's controls: hidden during the countdown.
    SceneObject& controls = UiBuilder::Panel(hud, "Controls");
    SceneObject& stickZone = UiBuilder::Element(controls, "Joystick", UiBuilder::BottomLeft, glm::vec2(0.f), glm::vec2(640.f, 520.f));
    game._movementController = &stickZone.AddComponent<Joystick>();

    // Preparation countdown with its guide and skip button.
    SceneObject& prepareObj = UiBuilder::Panel(hud, "Prepare");
    GamePrepareController& prepare = prepareObj.AddComponent<GamePrepareController>();
    SceneObject& counter = UiBuilder::Element(prepareObj, "Counter", UiBuilder::Center, glm::vec2(0.f, -40.f), glm::vec2(240.f));
    prepare._lblPrepareCount = &UiBuilder::AddText(counter, "3", 200.f);
    prepare._objPrepareCounter = &counter;
    SceneObject& guide = UiBuilder::Element(prepareObj, "ControlGuide", UiBuilder::Bottom, glm::vec2(0.f, -140.f), glm::vec2(760.f, 64.f));
    UiBuilder::AddText(guide, "Drag anywhere or use WASD to lead your horde. Bite humans to grow it.", 28.f);
    prepare._objControllerGuide = &guide;
    Button& skip = UiBuilder::MakeButton(prepareObj, "BtnEndPrepare", UiBuilder::BottomRight, glm::vec2(-32.f, -32.f), glm::vec2(200.f, 64.f), "Skip",
                                         UiBuilder::AccentColor);
    Ref<GamePrepareController> prepareRef(&prepare);
    skip.AddListener([prepareRef] {
        if (GamePrepareController* p = prepareRef.get()) p->OnBtnEndPrepareClick();
    });
    prepare._objBtnEndPrepare = &skip.sceneObject();
    prepare._objControlCanvas = &controls;
    game._prepareController = &prepare;

}

}  // namespace horde
