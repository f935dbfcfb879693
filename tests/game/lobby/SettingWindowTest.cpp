/*
 * Exercises the settings window through real pointer input and checks that theme, volumes and
 * steering take effect, show in the widgets and reach the store. Theme lives in the "Common"
 * record, volumes and steering in the "Setting" record, and tests that touch the latter hold a
 * KeptSettings so the process-wide values are restored. Input helpers queue a pointer state and
 * then step the world, since a queued press does nothing until a frame runs. Calling
 * DataManager::GetAllData() stands for a restart: it refills memory from the store, so later
 * checks see only what was saved.
 */
#include "game/lobby/SettingWindow.h"

#include <gtest/gtest.h>

#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/lobby/TitleSceneController.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

TEST(SettingWindow, OffersTheThreeThemesAndOpensOnTheStoredOne) {
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    DropDown& drop = *window._ddGameTheme;
    window.Show(nullptr);
    EXPECT_EQ(drop.options, (std::vector<std::string>{"Night", "Morning", "Sunset"}));
    // The value is an index into the options, so 1 is "Morning".
    EXPECT_EQ(drop.value(), 1) << "the lobby's set-up left Morning";
    window.Show(nullptr);
    EXPECT_EQ(drop.options.size(), 3u) << "opening again does not add the themes twice";
}

TEST(SettingWindow, TheStoredThemeOnlyLogsAnotherIsSavedWhileTheSceneStaysMorning) {
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    // Keeps the whole stored text, so a later comparison notices a change to any field of the
    // record, not just to the theme.
    const std::string storedBefore = DataManager::store().GetString("Common");

    window._ddGameTheme->SetValue(1);  // no change: the drop-down stays quiet
    // Setting the drop-down to the value it already has raises no event, so the handler is called
    // directly to reach its branch for an unchanged theme.
    window.GameThemeValueChanged(1);
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Game theme chosen: 1."));
    EXPECT_EQ(DataManager::store().GetString("Common"), storedBefore) << "nothing saved";

    // Going from 1 to 2 is a real change, so this time the handler runs through the drop-down
    // itself.
    window._ddGameTheme->SetValue(2);
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Game theme chosen: 2."));
    auto stored = DataManager::GetData<DataManager::Common>("Common");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->gameTheme, 2);
    EXPECT_EQ(world.engine.Service<RenderSettings>().fogColor, Constant::GetGameThemeColor(GameTheme::Morning))
        << "the match puts the morning look back";
}

/// The settings record and its stored value are process-wide: put both back afterwards.
using KeptSettings = test::SaveRecordsSwap;

/// Presses the slider at `fraction` of its length and lets go there, as a finger would; returns
/// the point pressed.
glm::vec2 PressAlong(ShellWorld& world, Slider& slider, float fraction, bool release = true) {
    const RectTransform::Rect box = slider.sceneObject().GetComponent<RectTransform>()->screenRect();
    // The press point is interpolated between the left and right edges: a box from x = 100 to x =
    // 300 with a fraction of 0.75 gives x = 250, at mid height.
    const glm::vec2 at(box.min.x + fraction * (box.max.x - box.min.x), box.center().y);
    world.engine.input().QueuePointer(at, true);
    world.Step();
    // With release false the pointer stays down, and the caller has to queue the release itself at
    // the returned point.
    if (!release) return at;
    world.engine.input().QueuePointer(at, false);
    world.Step();
    return at;
}

// Reads the saved record and not the one in memory; an empty optional tells a test that nothing
// has been stored.
std::optional<DataManager::SettingManageData> StoredSettings() {
    return DataManager::GetData<DataManager::SettingManageData>("Setting");
}

TEST(SettingWindow, OpensOnTheStoredVolumes) {
    // Declared before the world and so destroyed after it: the records are put back only once the
    // world is gone.
    KeptSettings kept;
    ShellWorld world;
    // Written to memory before Show, because the window reads its sliders and labels from there
    // when it opens.
    DataManager::settingData().BGMVolume = 0.4f;
    DataManager::settingData().SEVolumne = 0.9f;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    EXPECT_FLOAT_EQ(window._sldBGMVolume->value(), 0.4f);
    EXPECT_FLOAT_EQ(window._sldSEVolume->value(), 0.9f);
    EXPECT_EQ(window._lblBGMVolume->text(), "40%");
    EXPECT_EQ(window._lblSEVolume->text(), "90%");
}

TEST(SettingWindow, TheMusicSliderIsHeardAtOnceAndKeptOnceLetGo) {
    KeptSettings kept;
    ShellWorld world;
    world.StepSeconds(2.5);  // the lobby music has risen to its level
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    world.StepSeconds(0.6);
    // May be empty if no settings were saved yet. The check during the drag therefore compares
    // presence first and the volume only when both records exist.
    const auto before = StoredSettings();

    const glm::vec2 finger = PressAlong(world, *window._sldBGMVolume, 0.75f, false);
    EXPECT_NEAR(DataManager::settingData().BGMVolume, 0.75f, 0.01f);
    // The setting has already changed; this further frame lets the audio source take it up.
    // Reaching 0.75 so soon is what rules out a gradual fade.
    world.Step();
    EXPECT_NEAR(SoundManager::instance()->bgmAudioSource()->volume(), 0.75f, 0.01f) << "heard at once, no fade";
    EXPECT_EQ(window._lblBGMVolume->text(), "75%");
    const auto during = StoredSettings();
    EXPECT_EQ(during.has_value(), before.has_value()) << "nothing is written while the finger is down";
    if (during && before) {
        EXPECT_FLOAT_EQ(during->BGMVolume, before->BGMVolume);
    }

    // Let go at the very point pressed, so the value does not move again and only the release can
    // cause the save.
    world.engine.input().QueuePointer(finger, false);
    world.Step();
    const auto stored = StoredSettings();
    ASSERT_TRUE(stored.has_value()) << "let go: saved";
    EXPECT_NEAR(stored->BGMVolume, 0.75f, 0.01f);

    DataManager::GetAllData();  // what the next start reads
    EXPECT_NEAR(DataManager::settingData().BGMVolume, 0.75f, 0.01f) << "it survives a restart";
}

TEST(SettingWindow, TheEffectSliderTurnsEveryEffectDownAtOnceAndIsKept) {
    KeptSettings kept;
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    world.StepSeconds(0.6);
    AudioMixer& mixer = world.engine.Service<AudioSystem>().mixer();

    PressAlong(world, *window._sldSEVolume, 0.5f);
    EXPECT_NEAR(DataManager::settingData().SEVolumne, 0.5f, 0.01f);
    EXPECT_EQ(window._lblSEVolume->text(), "50%");
    // One slider drives these three mixer groups together, while the Music group must keep its
    // full gain.
    for (const char* group : {"SoundFx", "Environment", "Title"}) {
        EXPECT_NEAR(mixer.FindGroup(group).gain(), 0.5f, 0.01f) << group << " follows the effect setting";
    }
    EXPECT_NEAR(mixer.FindGroup("Music").gain(), 1.f, 1e-5f) << "the music has its own slider";
    const auto stored = StoredSettings();
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->SEVolumne, 0.5f, 0.01f);

    PressAlong(world, *window._sldSEVolume, 0.f);
    // Compared exactly, without the tolerance used above: a press on the left edge has to give a
    // gain of zero, not merely a faint one.
    EXPECT_EQ(mixer.FindGroup("SoundFx").gain(), 0.f) << "all the way down is silence";
}

/// Taps the middle of `button` and lets go there.
void Tap(ShellWorld& world, const Button& button) {
    const glm::vec2 at = button.sceneObject().GetComponent<RectTransform>()->screenRect().center();
    world.engine.input().QueuePointer(at, true);
    // Press and release go into separate frames, so the button sees a pointer go down and then
    // come up.
    world.Step();
    world.engine.input().QueuePointer(at, false);
    world.Step();
}

TEST(SettingWindow, TheSteeringChoiceOpensOnClassicAndATapOnDirectIsKeptForTheNextStart) {
    KeptSettings kept;
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    world.StepSeconds(0.6);  // faded in: the window takes presses
    Button& classic = *window._btnSteering[0];
    Button& direct = *window._btnSteering[1];
    // The chosen button is told apart only by the colour of its Image, so each check looks at both
    // faces to prove that exactly one is accented.
    const auto face = [](const Button& b) { return b.sceneObject().GetComponent<Image>()->color; };
    EXPECT_EQ(face(classic), UiBuilder::AccentColor) << "a new player steers Classic, and the window says so";
    EXPECT_EQ(face(direct), UiBuilder::QuietColor);

    Tap(world, direct);
    EXPECT_EQ(face(direct), UiBuilder::AccentColor);
    EXPECT_EQ(face(classic), UiBuilder::QuietColor);
    const auto stored = StoredSettings();
    ASSERT_TRUE(stored.has_value()) << "saved at once";
    EXPECT_EQ(stored->steeringMode(), SteeringMode::Direct);
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Steering chosen: Direct."));

    DataManager::GetAllData();  // what the next start reads
    // Shown again after the reload, so that the faces are painted from the stored choice and not
    // left over from the tap.
    window.Show(nullptr);
    EXPECT_EQ(face(direct), UiBuilder::AccentColor) << "it opens on the stored choice";
    EXPECT_EQ(DataManager::settingData().steeringMode(), SteeringMode::Direct);
}

}  // namespace
}  // namespace horde
