/*
 * Connects the settings controls to the stored records: volumes, steering and vibration live in
 * the settings record, the theme in the common one. Awake wires the controls to handlers, and each
 * Show refills them from the records. Handlers write the record first and then apply, show or save
 * it, because the code that follows reads the record rather than taking the value as an argument.
 * Volumes are the exception in saving: dragging changes them in memory, and letting go stores
 * them.
 */
#include "game/lobby/SettingWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
// In the order of the theme's numbers, which are the drop-down's indices.
constexpr const char* ThemeNames[] = {"Night", "Morning", "Sunset"};
// The steering buttons: the chosen one in the game's accent red, the other quiet grey.
constexpr glm::vec4 ChosenColor{0.78f, 0.12f, 0.1f, 1.f};
constexpr glm::vec4 OtherColor{0.3f, 0.32f, 0.36f, 1.f};
}  // namespace

void SettingWindow::Awake() {
    BaseWindow::Awake();
    Ref<SettingWindow> self(this);
    if (DropDown* drop = _ddGameTheme.get()) {
        _themeChanged = drop->onValueChanged().Connect([self](int value) {
            if (SettingWindow* w = self.get()) w->GameThemeValueChanged(value);
        });
    }
    // Both sliders share this one. It ignores the value it is given, because the change handlers
    // have already put the level into the record.
    const auto released = [self](float) {
        if (SettingWindow* w = self.get()) w->OnVolumeSliderReleased();
    };
    if (Slider* music = _sldBGMVolume.get()) {
        _bgmChanged = music->onValueChanged().Connect([self](float v) {
            if (SettingWindow* w = self.get()) w->BGMVolumeValueChanged(v);
        });
        _bgmReleased = music->onRelease().Connect(released);
    }
    if (Slider* effects = _sldSEVolume.get()) {
        _seChanged = effects->onValueChanged().Connect([self](float v) {
            if (SettingWindow* w = self.get()) w->SEVolumeValueChanged(v);
        });
        _seReleased = effects->onRelease().Connect(released);
    }
    for (std::size_t i = 0; i < _btnSteering.size(); ++i) {
        if (Button* button = _btnSteering[i].get()) {
            // The button's index is its mode, so the order of the array must match the numbering
            // of SteeringMode. The mode is captured by value, giving each button its own.
            const auto mode = static_cast<SteeringMode>(i);
            button->AddListener([self, mode] {
                if (SettingWindow* w = self.get()) w->SteeringValueChanged(mode);
            });
        }
    }
    if (Button* vibration = _btnVibration.get()) {
        _vibrationClicked = vibration->onClick().Connect([self] {
            if (SettingWindow* w = self.get()) w->OnBtnVibrationClick();
        });
    }
}

void SettingWindow::OnDestroy() {
    _themeChanged.Disconnect();
    _bgmChanged.Disconnect();
    _seChanged.Disconnect();
    _bgmReleased.Disconnect();
    _seReleased.Disconnect();
    _vibrationClicked.Disconnect();
}

void SettingWindow::Show(std::function<void()> onCloseCallback) {
    BaseWindow::Show(std::move(onCloseCallback));
    Setup();
}

// Rounds to the nearest percent instead of cutting off: 0.256 gives 25.6 and shows "26%". The
// clamp comes first, so 1.3 shows "100%" and a negative volume "0%".
std::string SettingWindow::VolumeText(float volume) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * 100.f))) + "%";
}

void SettingWindow::Setup() {
    const DataManager::SettingManageData& settings = DataManager::settingData();
    // Set without notifying: filling in stored values is not a change by the player and need not
    // run the volume handlers.
    if (Slider* music = _sldBGMVolume.get()) music->SetValueWithoutNotify(settings.BGMVolume);
    if (Slider* effects = _sldSEVolume.get()) effects->SetValueWithoutNotify(settings.SEVolumne);
    if (TextLabel* label = _lblBGMVolume.get()) label->SetText(VolumeText(settings.BGMVolume));
    if (TextLabel* label = _lblSEVolume.get()) label->SetText(VolumeText(settings.SEVolumne));

    MarkSteering(settings.steeringMode());
    ShowVibration();

    // The theme comes last because a missing drop-down ends the method here, with the other
    // controls already filled.
    DropDown* drop = _ddGameTheme.get();
    if (!drop) return;
    // Setup runs at each Show, so without clearing, the second one would list six themes instead
    // of three.
    drop->options.clear();
    for (const char* name : ThemeNames) drop->options.emplace_back(name);
    // The options must be in place before one is selected. If this reports a change,
    // GameThemeValueChanged finds the stored value unchanged and neither saves nor updates the
    // match.
    drop->SetValue(DataManager::commonData().gameTheme);
}

void SettingWindow::GameThemeValueChanged(int change) {
    Log::Info("Game theme chosen: " + std::to_string(change) + ".");
    DataManager::Common& common = DataManager::commonData();
    if (change == common.gameTheme) return;
    common.gameTheme = change;
    DataManager::SaveData(DataManager::Key::Common, true);
    // The settings can also be open with no match running; the stored theme is then all that
    // changes.
    if (GameController* game = GameController::instance()) game->UpdateGameTheme();
}

void SettingWindow::BGMVolumeValueChanged(float volume) {
    // The record takes the clamped level, while the label can be given the raw one because
    // VolumeText clamps for itself. The record must be written before ApplyVolumeSettings, which
    // is passed no level.
    DataManager::settingData().BGMVolume = std::clamp(volume, 0.f, 1.f);
    if (TextLabel* label = _lblBGMVolume.get()) label->SetText(VolumeText(volume));
    SoundManager::ApplyVolumeSettings();
}

void SettingWindow::SEVolumeValueChanged(float volume) {
    DataManager::settingData().SEVolumne = std::clamp(volume, 0.f, 1.f);
    if (TextLabel* label = _lblSEVolume.get()) label->SetText(VolumeText(volume));
    SoundManager::ApplyVolumeSettings();
}

void SettingWindow::OnVolumeSliderReleased() {
    // Saved once per drag rather than at every step of it, which would write the device's
    // store every frame; the levels are heard at once either way.
    DataManager::SaveData(DataManager::Key::Setting, true);
    // The click lets the player hear the effect level just chosen.
    SoundManager::PlaySE("Click (6)", 1.f);
}

void SettingWindow::SteeringValueChanged(SteeringMode mode) {
    SoundManager::PlaySE("Click (6)", 1.f);
    DataManager::SettingManageData& settings = DataManager::settingData();
    // Marked before the early return, so pressing the current mode still clicks and refreshes the
    // colours but skips the save.
    MarkSteering(mode);
    if (settings.steeringMode() == mode) return;
    settings.steering = static_cast<int>(mode);
    DataManager::SaveData(DataManager::Key::Setting, true);
    Log::Info(std::string("Steering chosen: ") + SteeringNames[static_cast<int>(mode)] + ".");
}

void SettingWindow::MarkSteering(SteeringMode mode) {
    for (std::size_t i = 0; i < _btnSteering.size(); ++i) {
        Button* button = _btnSteering[i].get();
        // A missing button or one without an Image gives null here and is skipped, leaving the
        // other button to be coloured.
        Image* face = button ? button->sceneObject().GetComponent<Image>() : nullptr;
        if (!face) continue;
        const bool chosen = static_cast<int>(i) == static_cast<int>(mode);
        face->color = chosen ? ChosenColor : OtherColor;
    }
}

void SettingWindow::ShowVibration() {
    const bool on = DataManager::settingData().Vibration;
    if (TextLabel* label = _lblVibration.get()) label->SetText(on ? "ON" : "OFF");
    if (Image* face = _imgVibration.get()) face->color = on ? vibrationOnColor : vibrationOffColor;
}

void SettingWindow::OnBtnVibrationClick() {
    SoundManager::PlaySE("Click (6)", 1.f);
    DataManager::SettingManageData& settings = DataManager::settingData();
    // Flipped before ShowVibration, which takes the label and colour from the record.
    settings.Vibration = !settings.Vibration;
    DataManager::SaveData(DataManager::Key::Setting, true);
    ShowVibration();
}

}  // namespace horde
