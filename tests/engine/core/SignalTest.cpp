#include "engine/core/Signal.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(Signal, AConnectionUnsubscribesWhenItGoesOutOfScope) {
    Signal<int> signal;
    std::vector<int> got;
    {
        const Connection c = signal.Connect([&](int v) { got.push_back(v); });
        signal.Invoke(1);
        EXPECT_FALSE(signal.empty());
    }
    signal.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_TRUE(signal.empty());

    // Moving a connection moves the subscription; assigning over one drops the old.
    Connection held = signal.Connect([&](int v) { got.push_back(10 + v); });
    Connection moved = std::move(held);
    EXPECT_FALSE(held.connected());  // NOLINT(bugprone-use-after-move): what a move leaves is the point
    signal.Invoke(3);
    moved = signal.Connect([&](int v) { got.push_back(20 + v); });
    signal.Invoke(4);
    EXPECT_EQ(got, (std::vector<int>{1, 13, 24}));

    // A connection that outlives its signal disconnects harmlessly.
    auto shortLived = std::make_unique<Signal<>>();
    Connection orphan = shortLived->Connect([] {});
    shortLived.reset();
    orphan.Disconnect();
    EXPECT_FALSE(orphan.connected());
}

TEST(Signal, SubscribingAndUnsubscribingDuringInvokeIsSafe) {
    Signal<> signal;
    std::vector<char> calls;
    std::optional<Connection> b, c, late;
    const Connection a = signal.Connect([&] {
        calls.push_back('a');
        c.reset();  // a later subscriber removed before its turn is not called
        if (!late) late = signal.Connect([&] { calls.push_back('n'); });
    });
    b = signal.Connect([&] {
        calls.push_back('b');
        b.reset();  // removing itself while running
    });
    c = signal.Connect([&] { calls.push_back('c'); });
    // Enough subscribers that a new one reallocates the list mid-walk.
    std::vector<Connection> filler;
    filler.reserve(16);
    for (int i = 0; i < 16; ++i) filler.push_back(signal.Connect([] {}));

    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'})) << "the new subscriber waits for the next invoke";
    calls.clear();
    signal.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'n'}));
}

TEST(Signal, ACallbackMayDestroyTheSignalItIsCalledFrom) {
    auto signal = std::make_unique<Signal<>>();
    int calls = 0;
    const Connection first = signal->Connect([&] {
        ++calls;
        signal.reset();
    });
    const Connection second = signal->Connect([&] { ++calls; });
    signal->Invoke();  // must not touch the freed signal (run under the sanitizers)
    EXPECT_GE(calls, 1);
}

}  // namespace
}  // namespace horde
