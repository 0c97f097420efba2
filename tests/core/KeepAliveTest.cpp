/*
 * Drives the keep-alive threads with a clock moved by hand and records the clock's time at each
 * refresh. Tests set the foreground flag, start a thread, let it settle into its sleep and then
 * move time on in steps. The last two tests leave the fixture aside: one stops threads that sleep
 * on the default clock, the other sends refresh requests while another thread changes the session.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "core/DataManager.h"
#include "core/KeepAlive.h"

namespace rpg {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class KeepAliveThreads : public ::testing::Test {
protected:
    /// Moves the clock in steps, letting every thread look at each step.
    void pass(std::chrono::seconds total, std::chrono::seconds step = 10s) {
        for (auto done = 0s; done < total; done += step) {
            clock.advance(step);
            keepAlive.settle();
        }
    }
    // The refresh callback runs on the keep-alive's threads, so the list is copied out under the
    // same lock that guards its writes.
    std::vector<std::int64_t> sends() {
        std::lock_guard guard(lock);
        return sentAt;
    }

    // The clock, lock and list stand before keepAlive so that they are built before it and
    // destroyed after it; its callback uses all three.
    fake::HandClock clock;
    std::mutex lock;
    std::vector<std::int64_t> sentAt;  // the clock's seconds at each refresh
    KeepAlive keepAlive{[this] {
                            std::lock_guard guard(lock);
                            sentAt.push_back(clock.seconds());
                        },
                        clock};
};

TEST_F(KeepAliveThreads, ForegroundRefreshesEveryEightMinutes) {
    keepAlive.setForeground(true);
    keepAlive.start();
    keepAlive.settle();
    // Ten seconds short of the 480-second wait. The clock starts at 1000, so the first refresh
    // falls at 1480 and the next at 1960.
    pass(470s);
    EXPECT_TRUE(sends().empty());
    pass(10s);
    pass(480s);
    EXPECT_THAT(sends(), ElementsAre(1480, 1960));
}

TEST_F(KeepAliveThreads, WakingEarlySleepsOnToTheSameDeadline) {
    keepAlive.setForeground(true);
    keepAlive.start();
    keepAlive.settle();
    pass(100s, 100s);  // as a signal would, partway through the sleep
    for (int i = 0; i < 5; ++i) keepAlive.settle();
    pass(380s, 380s);
    EXPECT_THAT(sends(), ElementsAre(1480));
}

TEST_F(KeepAliveThreads, AThreadAsleepAcrossTheBackgroundSendsOnceMoreAndEnds) {
    keepAlive.setForeground(true);
    keepAlive.start();
    keepAlive.settle();
    pass(200s);
    keepAlive.setForeground(false);
    // The deadline at 1480 passes in the background: that refresh still goes out, then the thread
    // ends, so nothing is sent at 1960 although the clock reaches 2200.
    pass(1000s);
    EXPECT_THAT(sends(), ElementsAre(1480));
    EXPECT_EQ(keepAlive.running(), 0);
}

TEST_F(KeepAliveThreads, EachReturnToTheForegroundAddsAThread) {
    keepAlive.setForeground(true);
    keepAlive.start();
    keepAlive.settle();
    pass(200s);
    keepAlive.setForeground(false);
    pass(100s);
    keepAlive.setForeground(true);
    keepAlive.start();
    keepAlive.settle();
    EXPECT_EQ(keepAlive.running(), 2);
    pass(480s);  // the first wakes at 1480, finds the flag set and goes on; the second starts at 1300
    pass(480s);
    // The first thread sends at 1480 and 1960, the second, started at 1300, at 1780 and 2260.
    EXPECT_THAT(sends(), ElementsAre(1480, 1780, 1960, 2260));
    EXPECT_EQ(keepAlive.running(), 2);
}

TEST(KeepAliveQuitThreads, QuittingWakesSleepersAtOnce) {
    std::atomic<int> refreshes{0};
    const auto begun = std::chrono::steady_clock::now();
    {
        KeepAlive keepAlive([&] { ++refreshes; });
        keepAlive.setForeground(true);
        keepAlive.start();
        keepAlive.start();
        keepAlive.settle();  // both threads are asleep now
        EXPECT_EQ(keepAlive.running(), 2);
        keepAlive.stop();
        EXPECT_EQ(keepAlive.running(), 0);
        keepAlive.start();
        EXPECT_EQ(keepAlive.running(), 0) << "nothing starts once stopped";
    }
    // Measured in real time: a stop that waited for the sleepers to finish would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s);
    EXPECT_EQ(refreshes.load(), 0);
}

TEST(KeepAliveSessionThreads, RefreshReadsTheSessionWhileLoginWritesIt) {
    fake::RecordingHttp http;
    auto& session = dataManager();
    session.setHttpClient(&http);
    std::atomic<bool> done{false};
    std::thread refresher([&] {
        while (!done.load()) session.call(Request::forPlayer("LoginService.refresh"));
    });
    // Goes on until at least 199 sessions are written and 100 requests are recorded, so the two
    // threads really overlap.
    for (int i = 0; i < 199 || http.sent().size() < 100; ++i) {
        session.setUid(std::to_string(i));
        session.setSessionId("s" + std::to_string(i));
    }
    session.setUid("199");
    session.setSessionId("s199");
    done = true;
    refresher.join();
    // Sent after the join, when nothing else writes the session, so the last body is known
    // exactly.
    session.call(Request::forPlayer("LoginService.refresh"));
    session.setHttpClient(nullptr);
    session.setUid("");
    session.setSessionId("");

    const auto bodies = http.bodies();
    ASSERT_GE(bodies.size(), 2u);
    // The id and the session id are set by two calls, and a request may fall between them, so only
    // the start of these bodies is fixed.
    for (const auto& body : bodies) EXPECT_TRUE(body.starts_with("type=LoginService.refresh&value=")) << body;
    EXPECT_EQ(bodies.back(), "type=LoginService.refresh&value=199&sid=s199");
}

}  // namespace
}  // namespace rpg
