#include "app/FrameBenchmark.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(FrameBenchmark, PercentilesAreNearestRankOverAnyOrder) {
    // 1..100 shuffled by a fixed stride, so sorting is part of what is checked.
    std::vector<double> hundred;
    hundred.reserve(100);
    for (int i = 0; i < 100; ++i) hundred.push_back(static_cast<double>((i * 37) % 100 + 1));
    const std::vector<double> ten = {9, 1, 8, 2, 7, 3, 6, 4, 5, 10};
    struct Case {
        const std::vector<double>* values;
        double percent;
        double expected;
    };
    const Case cases[] = {
        {&hundred, 50.0, 50.0},  // the median of an even count is the lower middle value
        {&hundred, 95.0, 95.0}, {&hundred, 99.0, 99.0}, {&hundred, 100.0, 100.0},  // the slowest frame
        {&hundred, 0.0, 1.0},  // the fastest frame, not an index below the list
        {&ten, 95.0, 10.0},    // 9.5 values rounds up: one slow frame in ten is the p95
        {&ten, 50.0, 5.0},      {&ten, 99.0, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FrameBenchmark::Percentile(*c.values, c.percent), c.expected)
            << "p" << c.percent << " of " << c.values->size();
    }
    EXPECT_DOUBLE_EQ(FrameBenchmark::Percentile({4.0}, 99.0), 4.0);
    EXPECT_DOUBLE_EQ(FrameBenchmark::Percentile({}, 50.0), 0.0);
}

TEST(FrameBenchmark, SummaryGivesSharesOfAllTimedFrameTime) {
    FrameBenchmark::Samples samples;
    for (int i = 0; i < 19; ++i) samples.frameMs.push_back(10.0);
    samples.frameMs.push_back(50.0);  // one hitch in twenty: only the p99 sees it
    samples.logicMs = 144.0;          // of 240 ms in all
    samples.renderMs = 84.0;
    const FrameBenchmark::Summary s = FrameBenchmark::Summarise(samples);
    EXPECT_EQ(s.frames, 20);
    EXPECT_DOUBLE_EQ(s.medianMs, 10.0);
    EXPECT_DOUBLE_EQ(s.p95Ms, 10.0);  // 19 of 20 frames are 10 ms: 95 % do not exceed it
    EXPECT_DOUBLE_EQ(s.p99Ms, 50.0);
    EXPECT_DOUBLE_EQ(s.logicShare, 0.6);
    EXPECT_DOUBLE_EQ(s.renderShare, 0.35);
    EXPECT_EQ(FrameBenchmark::Describe(s),
              "frames 20, median 10.00 ms (100 fps), p95 10.00 ms, p99 50.00 ms, logic 60 %, render 35 %");

    const FrameBenchmark::Summary none = FrameBenchmark::Summarise({});
    EXPECT_EQ(none.frames, 0);
    EXPECT_DOUBLE_EQ(none.logicShare, 0.0);  // no division by a zero total
}

// In a browser the game's own work says nothing of smoothness: a frame can take 3 ms of work
// and still reach the screen every 50 ms. The line then carries the displayed frames too.
TEST(FrameBenchmark, ReportsTheFramesTheDisplayShowedBesideTheWork) {
    FrameBenchmark::Samples samples;
    for (int i = 0; i < 10; ++i) samples.frameMs.push_back(3.0);
    for (int i = 0; i < 8; ++i) samples.shownMs.push_back(50.0);
    samples.shownMs.push_back(100.0);  // one frame the browser dropped
    samples.logicMs = 15.0;
    samples.renderMs = 15.0;
    const FrameBenchmark::Summary s = FrameBenchmark::Summarise(samples);
    EXPECT_EQ(s.shown, 9);
    EXPECT_DOUBLE_EQ(s.shownFps, 9000.0 / 500.0);  // frames over the time they took, not 1 / median
    EXPECT_DOUBLE_EQ(s.shownMedianMs, 50.0);
    EXPECT_DOUBLE_EQ(s.shownP99Ms, 100.0);
    EXPECT_EQ(FrameBenchmark::Describe(s),
              "frames 10, median 3.00 ms (333 fps), p95 3.00 ms, p99 3.00 ms, logic 50 %, render 50 %; "
              "shown 9 frames at 18.0 fps, median 50.00 ms, p95 100.00 ms, p99 100.00 ms");
}

}  // namespace
}  // namespace horde
