/*
 * Turns team ids, ranks and game themes into colours, written here as 0 to 255 channels and
 * returned as floats from 0 to 1.
 */
#include "game/data/Constant.h"

namespace horde {

namespace {
constexpr Color Bytes(int r, int g, int b) { return Color(r / 255.f, g / 255.f, b / 255.f, 1.f); }
}  // namespace

Color Constant::GetTeamColor(int teamId, bool highlight) {
    static constexpr Color TeamColors[] = {
        Bytes(138, 3, 3),    Bytes(55, 105, 153), Bytes(62, 157, 23),  Bytes(255, 195, 36), Bytes(209, 90, 0),
        Bytes(129, 33, 221), Bytes(255, 85, 227), Bytes(72, 209, 204), Bytes(0, 0, 255),    Bytes(188, 255, 155),
    };
    // Keeps the index below inside the ten entries, so a longer table needs a new bound here; team
    // 0 comes out white.
    if (teamId < 1 || teamId > 10) return Color(1.f);
    const Color base = TeamColors[teamId - 1];
    // Team 1's red of 138 / 255, about 0.54, dims to about 0.38.
    return highlight ? base : base * 0.7f;
}

Color Constant::GetRankColor(int rank) {
    switch (rank) {
        case 1: return Bytes(250, 223, 60);
        case 2: return Bytes(185, 243, 253);
        case 3: return Bytes(255, 172, 114);
        default: return Color(1.f);
    }
}

Color Constant::GetGameThemeColor(GameTheme gameTheme) {
    switch (gameTheme) {
        case GameTheme::Morning: return Bytes(130, 130, 130);
        case GameTheme::Sunset: return Bytes(77, 43, 42);
        case GameTheme::Night:
        default: return Bytes(42, 53, 77);
    }
}

// The cast is unchecked: 7 matches no case and ends at the night colour.
Color Constant::GetGameThemeColor(int gameTheme) { return GetGameThemeColor(static_cast<GameTheme>(gameTheme)); }

}  // namespace horde
