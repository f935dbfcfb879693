#include "game/data/Constant.h"

namespace horde {

namespace {
constexpr Color Bytes(int r, int g, int b) { return Color(r / 255.f, g / 255.f, b / 255.f, 1.f); }
}  // namespace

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

Color Constant::GetGameThemeColor(int gameTheme) { return GetGameThemeColor(static_cast<GameTheme>(gameTheme)); }

}  // namespace horde
