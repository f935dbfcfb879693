/*
 * Exercises the sound banks through two parallel arrays, one of getters and one of the clip
 * vectors behind them, so that a single loop can treat each bank alike. The first test covers
 * empty banks and which component the static instance names as banks come and go. The second fills
 * one bank at a time and counts what its getter draws.
 */
#include "game/audio/Linker.h"

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace horde {
namespace {

AudioClipPtr Clip(const char* name) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(100));
}

using Getter = AudioClipPtr (Linker::*)() const;
// Getter i is paired with `banks[i]` in the second test, so both arrays must keep the same order
// and length.
const Getter AllGetters[] = {
    &Linker::GetSEExplosion,  &Linker::GetSEScreamFemale,     &Linker::GetSEScreamMale,
    &Linker::GetSEZombieEat,  &Linker::GetSEZombieStrongRoar, &Linker::GetSEZombieAttack,
    &Linker::GetSEZombieBite, &Linker::GetSEZombieDie,        &Linker::GetSEBloodSplash,
};

TEST(Linker, EmptyBanksAnswerNoneAndTheLastOneCreatedIsTheInstance) {
    test::TestWorld world;
    Linker& first = world.engine.CreateObject("Linker").AddComponent<Linker>();
    for (Getter get : AllGetters) EXPECT_EQ((first.*get)(), nullptr);
    Linker& second = world.engine.CreateObject("Linker").AddComponent<Linker>();
    EXPECT_EQ(Linker::instance(), &second);
    world.engine.Destroy(&second.sceneObject());
    world.Step();
    EXPECT_EQ(Linker::instance(), nullptr) << "a destroyed bank is not handed out";
}

TEST(Linker, EachBankHandsOutItsOwnClipsAtRandomEmptySlotsAsNone) {
    test::TestWorld world(7);
    Linker& linker = world.engine.CreateObject("Linker").AddComponent<Linker>();
    std::vector<AudioClipPtr>* banks[] = {
        &linker._seExplosions, &linker._screamFemales,     &linker._screamMales,
        &linker._zombieEats,   &linker._zombieStrongRoars, &linker._zombieAttacks,
        &linker._zombieBites,  &linker._zombieDies,        &linker._bloodSplashes,
    };
    for (std::size_t i = 0; i < std::size(banks); ++i) {
        SCOPED_TRACE(i);
        const AudioClipPtr a = Clip("a");
        const AudioClipPtr b = Clip("b");
        *banks[i] = {a, nullptr, b};
        std::map<const AudioClip*, int> drawn;
        // Three slots share 300 draws, about 100 each. The floor of 60 leaves wide room for
        // chance, and the fixed seed makes the counts repeatable.
        for (int n = 0; n < 300; ++n) ++drawn[(linker.*AllGetters[i])().get()];
        EXPECT_EQ(drawn.size(), 3u) << "only this bank's clips, each of them, and the empty slot";
        EXPECT_GT(drawn[a.get()], 60);
        EXPECT_GT(drawn[b.get()], 60);
        EXPECT_GT(drawn[nullptr], 60);
        // Emptied again, so that a later getter reading this vector by mistake draws only null and
        // fails the count of three.
        banks[i]->clear();
    }
}

}  // namespace
}  // namespace horde
