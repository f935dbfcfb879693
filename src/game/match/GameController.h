#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/nav/NavPath.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/creatures/DamageInfo.h"
#include "game/creatures/UnitWorld.h"
#include "game/match/MatchLayout.h"
#include "game/match/Score.h"

namespace horde {

class AirstrikeController;
class BuildingController;
class Collider;
class Light;
class CircleDraw;
class FakeCharacterController;
class FakePlayer;
class FigurePaint;
class HumanController;
class MainCharacterController;
class TransformFollower;
class UnitController;
class ZombieBaseController;
class ZombieBossController;
struct DeadZoneTimelineData;

/// Runs one match at a time: its lifecycle, the registry of living humans and zombies that every
/// target query walks, the scores of the ten players and the cause of the player's death.
class GameController : public Component, public UnitWorld {
public:
    static GameController* instance() { return _instance; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Resets and sets up a match, then starts the preparation countdown. The shell calls it
    /// behind its black cover.
    void PrepareGame();
    /// The countdown's end: the match runs.
    void StartGame();
    void OnPlayerDie() override;
    /// Every boss reports its death here, the player's included.
    void OnZombieBossDie(ZombieBossController* zombieBoss) override;
    void SetDeathCause(UnitController* killerUnit, DamageSourceType damageSourceType) override;
    /// The boss of a team, alive or not; null when there is none.
    ZombieBossController* GetBossController(int teamId) const override;

    void RegisterZombie(ZombieBaseController* z) override;
    void RemoveZombie(ZombieBaseController* z) override;
    void RegisterHuman(HumanController* h) override;
    void RemoveHuman(HumanController* h) override;

    // --- target queries: one linear pass, nearest first, ties to the earlier registered ---
    UnitController* GetNearestUnit(glm::vec3 fromPos, bool excludeBeBiten, int excludedTeamId, glm::vec3 rootPos,
                                   float maxDistanceFromRootPos) const override;
    HumanController* GetNearestHuman(glm::vec3 fromPos, bool excludeBeBiten,
                                     const std::vector<Ref<HumanController>>* exceptList,
                                     bool checkSafeZone) const override;
    /// With `bossPriority` a boss within 3 units wins over any nearer zombie.
    ZombieBaseController* GetNearestZombie(glm::vec3 fromPos, int excludedTeamId, bool bossPriority) const override;
    ZombieBaseController* GetNearestZombieOfTeam(glm::vec3 fromPos, int teamId) const override;

    // --- deadzone ---
    /// A unit on the circle or beyond (in the horizontal plane) is outside.
    bool IsOutSideSafeZone(const Transform& trfUnit) const;
    void SetSafeZoneCountDown(float remainTime);
    void ShowShrinkingWarning();
    int chasingRound() const { return _chasingRound; }
    const DeadZoneTimelineData* currentDeadzone() const { return _currentDeadzone; }
    float timeRemainUntilNextShrink() const { return _timeRemainUntilNextShrink; }
    int currentHumanLimit() const { return _currentHumanLimit; }

    // --- airstrikes ---
    /// The blast of a bomb that landed at `airstrikePos`: lethal to what stands outside within 3.
    void DealAirstrikeDamageAt(glm::vec3 airstrikePos);
    const std::vector<Ref<AirstrikeController>>& listAirStrike() const { return _listAirStrike; }
    /// Buildings made see-through by the last view-obstruction pass (one may be listed twice).
    const std::vector<Ref<BuildingController>>& listObstruction() const { return _listObstruction; }
    /// The player's own zombies faded in the last pass for standing in the chase camera's way.
    const std::vector<Ref<FigurePaint>>& listFadedMinions() const { return _listFadedMinions; }

    /// Sets the match's light and colours; the match always plays in the morning look.
    void UpdateGameTheme();

    /// Clears the match away; the shell calls it behind its cover on the way to the lobby.
    void Hide();
    /// The quit dialog's OK during a match: abandon it and go back to the lobby.
    void OnBtnBackClick();

    // --- read by other parts of the game ---
    const std::vector<Ref<SceneObject>>& trfEscapeTargets() const override { return _layout._trfEscapeTargets; }
    Transform* trfDeadZone() const override {
        return _layout._trfDeadZone ? &_layout._trfDeadZone->transform() : nullptr;
    }
    CircleDraw* cdDeadZone() const { return _layout._cdDeadZone.get(); }
    glm::vec3 safeZoneGuideTarget() const override;
    glm::vec3 shrinkTargetPos() const override { return _shrinkTargetPos; }
    TransformFollower* topCameraContainer() const override { return _layout._topCamera.get(); }
    Component* movementController() const override { return _layout._movementController.get(); }
    const std::vector<Score>& scores() const { return _scores; }
    std::vector<Score>& scores() { return _scores; }
    MainCharacterController* mainChar() const override { return _mainChar.get(); }
    bool gameEnded() const override { return _gameEnded; }
    bool inPreparePhase() const { return _inPreparePhase; }
    bool isShrinking() const { return _isShrinking; }
    bool isLastShrink() const override { return _isLastShrink; }
    float currentDeadZoneScale() const override { return _currentDeadZoneScale; }
    /// The bot player whose boss (or one of its zombies) killed the player's; null for any other
    /// death, and once the shell has drawn the next match's bots.
    const FakePlayer* killer() const;
    DamageSourceType killedByType() const override { return _killedByType; }
    glm::vec3 crushingAirStrikePos() const override { return _crushingAirStrikePos; }
    int mainPlayerKillCount() const { return _mainPlayerKillCount; }
    /// Stores the count and shows it on the kill label.
    void SetMainPlayerKillCount(int count);
    float gameTime() const { return _gameTime; }
    int bossDeathCount() const { return _bossDeathCount; }
    const std::vector<Ref<HumanController>>& listHuman() const { return _listHuman; }
    const std::vector<Ref<ZombieBaseController>>& listZombie() const { return _listZombie; }
    const std::vector<Ref<FakeCharacterController>>& listOtherPlayer() const { return _listOtherPlayer; }
    /// Humans placed at the start of a match, side by side; later ones come one at a time.
    static constexpr int InitialHumans = 230;
    /// For the spawning code and tests: who plays this match.
    void SetMainChar(MainCharacterController* mainChar);
    void AddOtherPlayer(FakeCharacterController* bot);

    /// The bot players of the coming match, entry k for team k + 1; the shell hands its list over
    /// each time it draws it. A new draw forgets the last match's killer, a record of the old one.
    /// Null leaves the bots without a player.
    void SetBotPlayers(const std::vector<std::unique_ptr<FakePlayer>>* bots);
    /// Told once the match is over and its result is due, with the match's time in seconds.
    Signal<float>& resultDue() { return _resultDue; }
    /// Told when the player abandons the match for the lobby.
    Signal<>& leaveRequested() { return _leaveRequested; }

    /// Takes the scene references the match section built. Before the first frame: Awake
    /// collects the lights and drops the debug panel from them.
    void SetLayout(MatchLayout layout);
    /// What the match was built with, for the section that fills the screens around it and tests.
    const MatchLayout& layout() const { return _layout; }

private:
    void EndGame();
    Routine IEShowResult();
    /// Announces a death on the inform label. A kill of the player's team that the label still
    /// shows moves into the kill feed when a newer announcement takes the label, so each kill is
    /// said in one place at a time and quick kills all stay readable.
    void ShowInform(const std::string& text);

    // Steps that belong to the other concerns of the match, each in its own source file.
    void SpawnPlayers();
    Routine IEGenerateHumans();
    Routine IECreateHuman();
    /// Whether a point on the mesh can be walked to from the anchor; one flood fill per match.
    bool ReachableFromAnchor(glm::vec3 point);
    Routine IEDeadzoneShrink();
    Routine IEDeadzoneDamage();
    void UpdateShrinkCountdown();
    void AirstrikeStep();
    void TrySpawnAirtrikeFx(glm::vec3 targetPos);
    void DrainOutside(UnitController& unit);
    void UpdateRanking();
    void HideRanking();
    void UpdateViewObstruction();
    /// Fades the player's own zombies that stand between the chase camera and the boss.
    void FadeMinionsInTheWay(const glm::vec3& camera, const MainCharacterController& boss);
    void CheckCameraOf(ZombieBaseController* z);
    static void CollectLights(const Ref<SceneObject>& root, std::vector<Ref<Light>>& out);

    static inline GameController* _instance = nullptr;

    MatchLayout _layout;

    std::vector<Ref<AirstrikeController>> _listAirStrike;
    std::vector<Ref<HumanController>> _listHuman;
    std::vector<Ref<ZombieBaseController>> _listZombie;
    std::vector<Score> _scores;
    Ref<MainCharacterController> _mainChar;
    bool _gameEnded = true;
    bool _inPreparePhase = false;
    float _gameTime = 0.f;
    float _timeRemainUntilNextShrink = 0.f;
    int _mTimeRemain = 0;
    int _sTimeRemain = 0;
    float _timeUntilNextShrink = 1.f;
    int _bossDeathCount = 0;
    int _mainPlayerKillCount = 0;
    /// The kill the inform label shows until its fade-out ends; team 0 while it shows none.
    struct AnnouncedKill {
        std::string name;
        int teamId = 0;
    };
    AnnouncedKill _announcedKill;
    bool _isShrinking = false;
    bool _isLastShrink = false;
    int _chasingRound = 0;
    glm::vec3 _initCameraPos{0.f};
    int _currentHumanLimit = -1;
    float _shrinkDuration = 10.f;
    const DeadZoneTimelineData* _currentDeadzone = nullptr;
    float _currentDeadZoneScale = 0.f;
    glm::vec3 _shrinkTargetPos{0.f};
    float _initLightStrength = 1.f;
    // The killing boss and its team, not its bot player: a pointer into the shell's list would
    // outlive the next draw of it. The boss answers while it is on the map, its team's entry after.
    Ref<const FakeCharacterController> _killer;
    int _killerTeamId = 0;
    const std::vector<std::unique_ptr<FakePlayer>>* _botPlayers = nullptr;
    Signal<float> _resultDue;
    Signal<> _leaveRequested;
    DamageSourceType _killedByType = DamageSourceType::Unit;
    glm::vec3 _crushingAirStrikePos{0.f};
    std::vector<Ref<FakeCharacterController>> _listOtherPlayer;
    float _airstrikeTimeCount = 0.f;
    NavPath _pathToHumanTarget;
    std::vector<Ref<BuildingController>> _listObstruction;
    std::array<RaycastHit, 10> _obstructedHits{};
    std::array<Collider*, 16> _obstructedOverlaps{};
    std::vector<Ref<FigurePaint>> _listFadedMinions;
    std::vector<Ref<FigurePaint>> _fadingMinions;  // this pass's, swapped with the list above
    std::vector<Ref<Light>> _listStreetLight;
    std::vector<Ref<Light>> _listBuildingLight;
    bool _reachableComputed = false;
};

}  // namespace horde
