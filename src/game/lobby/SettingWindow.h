#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/data/DataManager.h"
#include "game/ui/BaseWindow.h"

namespace horde {

class Button;
class DropDown;
class Image;
class Slider;
class TextLabel;

/// The sound levels, how the boss steers and the visual theme. The two sliders set the music and effect volumes of
/// the settings record, heard at once and saved when the slider is let go, so they hold on the
/// next start. The theme is chosen in a drop-down and saved at once; the lobby and the match
/// still show the morning theme: both put it back before they use it.
class SettingWindow : public BaseWindow {
public:
    void Awake() override;
    void OnDestroy() override;
    /// Fades in, then shows the stored volumes, fills the drop-down with the themes and shows
    /// the stored one.
    void Show(std::function<void()> onCloseCallback) override;
    /// The drop-down's value, a theme number (0 Night, 1 Morning, 2 Sunset).
    void GameThemeValueChanged(int change);
    /// The sliders' values, volumes from 0 to 1: written into the settings record and heard now.
    void BGMVolumeValueChanged(float volume);
    void SEVolumeValueChanged(float volume);
    /// A slider let go: the settings record is saved.
    void OnVolumeSliderReleased();
    /// The Vibration switch: flips the settings record's switch, saves it and shows it.
    void OnBtnVibrationClick();

    /// A volume as its label shows it ("25%").
    static std::string VolumeText(float volume);

    /// The Steering choice's buttons: a press picks that way of steering, marks it and saves
    /// the settings record; the next match steers that way.
    void SteeringValueChanged(SteeringMode mode);
    static constexpr const char* SteeringNames[] = {"Classic", "Direct"};

    Ref<DropDown> _ddGameTheme;
    Ref<Slider> _sldBGMVolume;
    Ref<Slider> _sldSEVolume;
    Ref<TextLabel> _lblBGMVolume;
    Ref<TextLabel> _lblSEVolume;
    /// One per steering mode, in the mode's order; the chosen one wears the accent colour.
    std::array<Ref<Button>, 2> _btnSteering;

    /// The Vibration switch: a button whose face reads ON or OFF and wears the colour of its state.
    Ref<Button> _btnVibration;
    Ref<Image> _imgVibration;
    Ref<TextLabel> _lblVibration;
    glm::vec4 vibrationOnColor{1.f};
    glm::vec4 vibrationOffColor{0.5f, 0.5f, 0.5f, 1.f};

private:
    void Setup();
    void MarkSteering(SteeringMode mode);
    void ShowVibration();

    Connection _themeChanged;
    Connection _bgmChanged;
    Connection _seChanged;
    Connection _bgmReleased;
    Connection _seReleased;
    Connection _vibrationClicked;
};

}  // namespace horde
