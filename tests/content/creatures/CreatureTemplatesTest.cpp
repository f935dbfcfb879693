/*
 * Runs creature effects and figures in a live world and measures them from outside: particles
 * alive per frame, the moment an object disappears, the height of a figure. The fixture registers
 * the templates before each test body, which then loads or instantiates them. Effects pass through
 * Watch, which steps the world and hands back an EffectRun to compare with the particle budget and
 * the expected lifetime.
 */
#include "content/creatures/CreatureTemplates.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/creatures/CreatureParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleEffect.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/HumanController.h"
#include "game/data/CreatureMasterData.h"
#include "game/match/AirstrikeController.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

// Each particle is two triangles for a software rasteriser, and several effects play at once
// in a busy match.
constexpr int ParticleBudget = 120;

// Adds up the whole tree under root, because one look can be made of several ParticleEffects and
// the budget applies to their sum.
int LiveParticles(const SceneObject& root) {
    std::vector<ParticleEffect*> effects;
    root.GetComponentsInChildren(effects, true);
    int n = 0;
    for (const ParticleEffect* e : effects) n += e->particleCount();
    return n;
}

/// Steps until the effect's object is gone or `limit` seconds pass, watching its particles.
struct EffectRun {
    int peak = 0;
    // Stays -1 if no particle ever shows.
    float lastAlive = -1.f;  // seconds after the start when the last particle was seen
    float removedAt = -1.f;  // -1 while the object still stands
};
// Samples before each step, so lastAlive is the time of a sample while removedAt is the end of the
// step that removed the object: one lost in the step begun at frame 2 is reported at frame 3. If
// the object outlasts the limit, removedAt stays -1.
EffectRun Watch(test::TestWorld& world, SceneObject& root, float limit) {
    EffectRun run;
    // Step may destroy the object, so it is followed through a Ref that turns empty, and the loop
    // ends before an empty one is dereferenced.
    Ref<SceneObject> obj(&root);
    for (float t = 0.f; t < limit; t += test::TestWorld::FrameTime) {
        const int n = LiveParticles(*obj);
        run.peak = std::max(run.peak, n);
        if (n > 0) run.lastAlive = t;
        world.Step();
        if (!obj) {
            run.removedAt = t + test::TestWorld::FrameTime;
            break;
        }
    }
    return run;
}

class CreatureEffects : public ::testing::Test {
protected:
    void SetUp() override { CreatureTemplates::Register(world.engine); }
    test::TestWorld world;
};

TEST_F(CreatureEffects, EachLookStaysWithinItsParticleBudgetAndRunsOutBeforeItIsRemoved) {
    struct Case {
        const char* why;
        std::function<SceneObject*(Engine&)> start;
        float removedBy;  // -1: the caller removes it
    };
    const Case cases[] = {
        {"the giant's appearance, removed after 2.5 s",
         [](Engine& e) {
             const Template* fx = Resources::LoadTemplate("FX/FxGiantAppear");
             return fx ? e.Instantiate(*fx) : nullptr;
         },
         2.5f},
        {"a bite's blood, spilt as the human dies",
         [](Engine& e) -> SceneObject* {
             int count = 0;
             const Template* const* humans = CreatureTemplates::Humans(count);
             SceneObject* human = e.Instantiate(*humans[0]);
             if (!human) return nullptr;
             HumanController* controller = human->GetComponent<HumanController>();
             SceneObject* splash =
                 controller && controller->_fxBloodSplash ? &controller->_fxBloodSplash->sceneObject() : nullptr;
             // No death is played out here: switching the object on is what starts the splash, and
             // only the splash is watched, not the human.
             if (splash) splash->SetActive(true);
             return splash;
         },
         -1.f},
        {"the lobby's blast, played by hand",
         [](Engine& e) {
             SceneObject& obj = e.CreateObject("Blast");
             ParticleEffect& fx = CreatureParts::Explosion(obj);
             std::vector<ParticleEffect*> parts;
             obj.GetComponentsInChildren(parts, true);
             // The automatic start is switched off on every part before the world steps, and
             // leftovers are cleared, so the Play call is the start being measured.
             for (ParticleEffect* p : parts) p->playOnAwake = false;
             fx.Clear(true);
             fx.Play(true);
             return &obj;
         },
         -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SceneObject* root = c.start(world.engine);
        ASSERT_NE(root, nullptr);
        // Four seconds run well past both 2.5 s limits, so an endless effect shows up with a
        // lastAlive near 4.
        const EffectRun run = Watch(world, *root, 4.f);
        EXPECT_GT(run.peak, 0) << "nothing to see";
        EXPECT_LE(run.peak, ParticleBudget);
        // Without this, a lastAlive of -1 would pass the upper limits below.
        ASSERT_GE(run.lastAlive, 0.f);
        if (c.removedBy > 0.f) {
            EXPECT_NEAR(run.removedAt, c.removedBy, 0.05f) << "game logic waits for this moment";
            // For a removal at 2.5 s the last particle must be seen before 2.4 s.
            EXPECT_LT(run.lastAlive, run.removedAt - 0.1f) << "cut off while still showing";
        } else {
            EXPECT_LT(run.lastAlive, 2.5f) << "an effect that never ends";
        }
    }
}

TEST_F(CreatureEffects, AFallingBombTrailsSmokeAboveItAndBlowsUpWithinBudget) {
    // glm::quat takes w first, so this is no rotation.
    SceneObject* bomb = world.engine.Instantiate(CreatureTemplates::AirstrikeBomb(), glm::vec3(10.f, 0.f, 5.f),
                                                 glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(bomb, nullptr);
    AirstrikeController& strike = *bomb->GetComponent<AirstrikeController>();
    // Taken while the bomb still exists, since the trail is checked again after the landing, when
    // the bomb and its controller can no longer be asked.
    Ref<ParticleEffect> trail(strike._trailFx.get());
    Ref<SceneObject> model(strike._trfModel.get());
    ASSERT_TRUE(trail && model);

    world.StepSeconds(0.7);  // most of the fall
    ASSERT_TRUE(model);
    const float bombY = model->transform().position().y;
    // Also makes sure that the loop below has particles to look at.
    EXPECT_GT(trail->particleCount(), 10);
    for (const ParticleEffect::Particle& p : trail->particles()) {
        EXPECT_GT(p.position.y, bombY) << "smoke ahead of a falling bomb";
    }
    EXPECT_LE(LiveParticles(*bomb), ParticleBudget);

    world.StepSeconds(0.35);  // landed: the blast stands where the bomb fell
    SceneObject* blast = world.engine.FindObject("FxExplosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(trail) << "the trail's smoke lingers after the bomb is gone";
    // Watch starts its clock here and not at the landing, so the 2 s below hold only for a blast
    // that has just appeared. Stepping 0.2 s longer above would give about 1.8 and fail.
    const EffectRun run = Watch(world, *blast, 4.f);
    EXPECT_LE(run.peak, ParticleBudget);
    EXPECT_NEAR(run.removedAt, 2.f, 0.05f);
    EXPECT_LT(run.lastAlive, run.removedAt - 0.1f) << "cut off while still showing";
}

TEST_F(CreatureEffects, AGiantStandsHalfAgainAMinionsHeightOrMoreAsItsFigureMeasures) {
    // The view-obstruction pass fades the player's own zombies by this measure.
    auto heightOf = [this](const std::string& path) {
        const Template* t = Resources::LoadTemplate(path);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this lambda
        // returns a float. A failed lookup yields height 0, which fails the lower limits below.
        EXPECT_NE(t, nullptr) << path;
        SceneObject* root = t ? world.engine.Instantiate(*t) : nullptr;
        FigurePaint* paint = root ? FigurePaint::Of(*root) : nullptr;
        EXPECT_NE(paint, nullptr) << path;
        // Subtracting the root's height makes this the figure's own size, wherever it stands.
        return paint ? paint->Top() - root->transform().position().y : 0.f;
    };
    const float minion = heightOf("Characters/Prefabs/MinionZombie");
    EXPECT_GT(minion, 1.6f);
    EXPECT_LT(minion, 2.f);
    int giants = 0;
    for (const CreatureData& c : CreatureMasterData::GetCreatures()) {
        if (!c.isGiant) continue;
        ++giants;
        const float giant = heightOf(c.prefabPath());
        EXPECT_GT(giant, 2.8f) << c.prefabName << ": far above the 2 m a minion stays under";
        // The stricter of the two limits depends on the minion: at 1.9 m this one asks for 2.85 m,
        // at 1.7 m only for 2.55 m, and then the fixed 2.8 m decides.
        EXPECT_GT(giant, 1.5f * minion) << c.prefabName;
    }
    // The loop skips everything but giants, so without any in the data it would pass unchecked.
    EXPECT_GT(giants, 0);
}

}  // namespace
}  // namespace horde
