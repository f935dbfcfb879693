#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace horde {

class CircleDraw;
class Component;
class FadingGroup;
class GamePrepareController;
class HPBarController;
class HPSplashCoverController;
class Image;
class InGameRank;
class KillFeed;
class Light;
class Material;
class QuitGameWindow;
class SceneObject;
struct Template;
class TextLabel;
class TransformFollower;

/// The scene references a match plays with: its roots, the city's markers, the templates of who
/// plays, the lights and the heads-up display. The match section fills one as it builds the
/// scene and hands it to the GameController, which keeps it to itself.
struct MatchLayout {
    Ref<SceneObject> _objRoot;
    std::vector<const Template*> _prefabHumans;
    Ref<SceneObject> _trfUnitRoot;
    Ref<SceneObject> _trfMapTopLeft;
    Ref<SceneObject> _trfMapBottomRight;
    std::vector<Ref<SceneObject>> _trfEscapeTargets;
    Ref<SceneObject> _trfDeadZone;
    Ref<CircleDraw> _cdDeadZone;
    std::vector<Ref<SceneObject>> _spawnPositions;
    const Template* _prefabMainChar = nullptr;
    const Template* _prefabFakeChar = nullptr;
    Ref<TransformFollower> _minimapFollowController;
    Ref<TransformFollower> _topCamera;
    Ref<Component> _movementController;
    std::vector<Ref<InGameRank>> _ingameRanks{4};
    Ref<TextLabel> _lblTimeRemainUntilShrink;
    Ref<FadingGroup> _cvgShrinking;
    Ref<Image> _imgRemainTime;
    Ref<HPBarController> _mainCharHPBar;
    Ref<HPSplashCoverController> _mainCharHPSplash;
    Ref<TextLabel> _lblInform;
    Ref<QuitGameWindow> _quitGameWindow;
    std::shared_ptr<Material> _matSkybox;
    std::vector<std::shared_ptr<Material>> _matsChangeAtNight;
    Ref<Light> _lightDirectional;
    Ref<SceneObject> _objNightLightRoot;
    Ref<SceneObject> _objStreetLightRoot;
    Ref<SceneObject> _objBuildingLightRoot;
    Ref<SceneObject> _trfDeadZoneCenterMinXMaxZ;
    Ref<SceneObject> _trfDeadZoneCenterMaxXMinZ;
    const Template* _prefabAirstrikeBomb = nullptr;
    Ref<SceneObject> _trfAirstrikeRoot;
    Ref<GamePrepareController> _prepareController;
    Ref<SceneObject> _debugPanel;
    Ref<SceneObject> _objBtnDebugOnOff;
    Ref<SceneObject> _trfNavmeshAnchor;
    Ref<TextLabel> _lblKillCount;
    /// Banners for the bosses the player's team kills; optional.
    Ref<KillFeed> _killFeed;
    /// Layers the view-obstruction pass looks at.
    int _buildingLayerMask = 0;
};

}  // namespace horde
