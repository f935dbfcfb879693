#pragma once

namespace horde {

class RandomSource;

/// The three draws of one summon, shared by the summon screen and the summon window. The first
/// picks among all bosses; the second (after a video) gives a boss not yet owned at least half of
/// the time; the third always gives one while any remains. A draw that repeats an owned boss while
/// new ones remain is the only kind that is not final: it is what a rewarded video rerolls. A final
/// draw joins the collection and becomes the selection when none was made yet, and the record is
/// saved then, in one write with whatever the caller changed before (the summon's payment): a
/// process killed between a paid summon and its boss would otherwise leave the coins gone and no
/// boss, which a new player can never earn back.
///
/// Bosses are the creature table's, in table order; every pick is a uniform index. The random
/// source is passed in so that a seed replays the same draws.
class SummonDraw {
public:
    enum class Reroll { Once, Twice };

    /// What a screen does at the steps of a draw, called in the order the player sees them.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        /// Whether a rewarded video is ready to pay for a reroll.
        virtual bool IsRewardAvailable() const = 0;
        /// The drawn boss: labelled NEW when `isNew`, else as already owned; its model is built.
        virtual void ShowDrawnBoss(int bossId, bool isNew) = 0;
        /// Offers (or withdraws) a reroll; an offer is only made with a video ready.
        virtual void SetRerollOffer(Reroll reroll, bool offered) = 0;
        /// The draw is final and collected: the boss may be selected now.
        virtual void OnDrawCompleted() = 0;
    };

    explicit SummonDraw(Presenter& presenter) : _presenter(&presenter) {}
    SummonDraw(const SummonDraw&) = delete;
    SummonDraw& operator=(const SummonDraw&) = delete;

    /// Forgets the visit: no draw made, no result.
    void Clear();
    /// The first draw. Whatever it costs is paid by the caller before.
    void First(RandomSource& random);
    /// The reroll after a first duplicate.
    void Second(RandomSource& random);
    /// The reroll after a second duplicate; always final.
    void Third(RandomSource& random);

    /// Creature id of the last boss drawn; 0 before the first.
    int result() const { return _result; }
    /// Draws made in this visit: 0 before the first, then 1 to 3.
    int count() const { return _count; }
    /// Whether the last draw was final and its boss collected and saved.
    bool completed() const { return _completed; }

private:
    void Complete();

    Presenter* _presenter;
    int _result = 0;
    int _count = 0;
    bool _completed = false;
};

}  // namespace horde
