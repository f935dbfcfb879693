#pragma once

#include <glm/glm.hpp>

namespace horde {

enum class CameraMode { Top = 0, Back = 1 };
enum class GameTheme { Night = 0, Morning = 1, Sunset = 2 };
/// Team ids are plain integers; 0 is every wandering human, 1 to 10 the ten players.
enum class Team { Human = 0 };

/// A colour as four floats from 0 to 1: red, green, blue, alpha.
using Color = glm::vec4;

/// The game's fixed numbers and texts, and three process-wide tunables.
class Constant {
public:
    static constexpr int NumberOfPlayers = 10;
    static constexpr float FakePlayerSafeDistance = 3.0f;
    static constexpr float ScreenResizeRatio = 0.5f;
    static constexpr int GotchaCost = 100;
    static constexpr int KillReward = 5;
    static constexpr float FinalShrinkSafeDistance = 5.0f;
    static constexpr float MinionFollowSpeedLimitRatio = 2.0f;
    static constexpr float ZombieEscapeSpeed = 10.0f;
    static constexpr float HumanActiveRange = 30.0f;
    static constexpr float InitDeadZoneSize = 550.0f;
    static constexpr int MaxUnitNumber = 240;
    static constexpr float FakePlayerVisionRange = 8.0f;
    static constexpr float MainCharRotateVelocity = 120.0f;  // degrees per second
    static constexpr float CameraTopStep = 2.0f;
    static constexpr float CameraBackStep = 2.0f;
    static constexpr int CameraChangeForceSizeDelta = 5;
    static constexpr int CameraMaxStep = 2;
    static constexpr float AirStrikeRadius = 3.0f;
    static constexpr float AirStrikeHeight = 6.0f;
    static constexpr float HPRatioThresholdToBlink = 0.4f;
    static constexpr float HPBlinkDuration = 0.7f;
    static constexpr bool ShowLineToSafeZoneCenter = true;
    static constexpr float EnemyStatRate = 0.85f;
    static constexpr float EnemyMoveRate = 0.7f;
    static constexpr float HPAliveThreshold = 0.01f;
    static constexpr float HumanScreamVolume = 0.3f;
    /// The local rewarded-video service takes any identifier; this one names our game.
    static constexpr const char* AdGameId = "horde-local";
    static constexpr bool AdTestMode = false;
    static constexpr const char* AdRewardSurfacingId = "rewardedVideo";
    static constexpr const char* LabelQuitGame = "Do you want to\nquit this game?";
    static constexpr const char* LabelReturnToLobby = "Do you want to\nreturn to the lobby?";
    static constexpr float UnitGroundOffset = -0.13f;

    /// Half-width in degrees of the joystick sectors around straight ahead and straight back in
    /// which steering does not turn the player's boss.
    static inline float ControlForwardAngle = 10.f;
    static inline bool MainCharInvincible = false;
    static inline CameraMode CameraControlMode = CameraMode::Back;

    /// The team's colour; dimmed to 70 % (alpha too) unless `highlight`. White for ids outside 1..10.
    static Color GetTeamColor(int teamId, bool highlight);
    /// Ranks 1 to 3 have colours of their own; any other value is white.
    static Color GetRankColor(int rank);
    /// The ambient colour of a theme; a value outside the enumeration gives the night colour.
    static Color GetGameThemeColor(GameTheme gameTheme);
    static Color GetGameThemeColor(int gameTheme);
};

}  // namespace horde
