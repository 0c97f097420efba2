/*
 * Drives the application through its lifecycle: going to the background and back, quitting, taking
 * the host's values and launching. Time mostly comes from a clock the tests advance by hand, and
 * requests go to a recording client, so the keep-alive's refreshes can be counted without waiting
 * for them. The session and the director are shared by the whole process, which is why the fixture
 * clears the ids before a test and resets the director after it.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "GameServerFixture.h"
#include "core/AppDelegate.h"
#include "core/DataManager.h"
#include "core/OpenScene.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace rpg {
namespace {

using namespace std::chrono_literals;
using engine::Director;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleThreads : public ::testing::Test {
protected:
    LifecycleThreads() {
        engine::Audio::allowDevice(false);
        dataManager().setHttpClient(&http);
        dataManager().setUid("");
        dataManager().setSessionId("");
    }
    ~LifecycleThreads() override {
        // The session outlives the fixture and must not keep pointing to `http`, which is
        // destroyed soon after this body ends.
        dataManager().setHttpClient(nullptr);
        Director::instance().reset();
    }
    void pass(std::chrono::seconds total) {
        // Small steps let the keep-alive act at each stage instead of seeing one big jump. A total
        // that is not a multiple of 10 is rounded up: 25 seconds advance the clock by 30.
        for (auto done = 0s; done < total; done += 10s) {
            clock.advance(10s);
            delegate->keepAlive().settle();
        }
    }
    std::vector<std::string> refreshes() const {
        std::vector<std::string> out;
        for (auto& body : http.bodies())
            if (Request::methodOf(body) == "LoginService.refresh") out.push_back(body);
        return out;
    }

    fake::RecordingHttp http;
    fake::HandClock clock;
    // Declared last and therefore destroyed first, while the clock and the client it was given
    // still exist.
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(clock, &http);
};

TEST_F(LifecycleThreads, TheForegroundRefreshesOnlyAfterAReturnToIt) {
    pass(960s);
    EXPECT_THAT(refreshes(), IsEmpty()) << "the first launch starts no keep-alive";

    delegate->didEnterBackground();
    EXPECT_TRUE(Director::instance().isPaused());
    delegate->willEnterForeground();
    EXPECT_FALSE(Director::instance().isPaused());
    delegate->keepAlive().settle();
    pass(960s);
    EXPECT_THAT(refreshes(), ElementsAre("type=LoginService.refresh&value=", "type=LoginService.refresh&value="));

    dataManager().setUid("1001");
    dataManager().setSessionId("S1");
    delegate->didEnterBackground();
    pass(480s);
    // The ids were set after this keep-alive had started, and its body carries them, so they are
    // read at the moment of sending.
    EXPECT_EQ(refreshes().back(), "type=LoginService.refresh&value=1001&sid=S1") << "one last refresh as it wakes";
    EXPECT_EQ(delegate->keepAlive().running(), 0);
}

TEST_F(LifecycleThreads, QuittingWithAKeepAliveAsleepIsImmediate) {
    // Uses the real clock because elapsed time is what counts: a destructor that waited for the
    // sleeper to wake would far exceed the second allowed below.
    auto real = std::make_unique<AppDelegate>(steadyClock(), &http);
    real->didEnterBackground();
    real->willEnterForeground();
    real->willEnterForeground();
    const auto begun = std::chrono::steady_clock::now();
    real.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s);
}

TEST_F(LifecycleThreads, TheHostsValuesLandInTheSession) {
    delegate->setUserId("玩家\xff");
    delegate->setPaths("/data/game", "http://10.0.0.2:80", "10.0.0.3");
    auto& session = dataManager();
    // The byte ff never occurs in valid UTF-8; the id must arrive byte for byte all the same.
    EXPECT_EQ(session.uin, "玩家\xff");
    EXPECT_EQ(session.resRoot, "/data/game/");
    EXPECT_EQ(session.serverBase(), "http://10.0.0.2:80");
    EXPECT_EQ(session.chatHost, "10.0.0.3");
    // Empty values replace the earlier ones too, and the root still gets its closing slash.
    delegate->setPaths("", "", "");
    EXPECT_EQ(session.resRoot, "/");
    EXPECT_EQ(session.serverBase(), "");

    session.shaken = false;
    std::thread([&] { delegate->onShake(); }).join();
    EXPECT_TRUE(session.shaken);
    session.shaken = false;
}

TEST_F(LifecycleThreads, LaunchShowsTheOpeningOnTheLogicalScreen) {
    fake::Resources resources;
    delegate->setPaths(resources.root(), "http://127.0.0.1:9", "127.0.0.1");
    {
        fake::CapturedLog log;
        EXPECT_FALSE(delegate->didFinishLaunching()) << "no tables";
        EXPECT_TRUE(log.contains(Tables::getPath(Table::Text)));
        EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    }

    resources.write(std::string(Tables::getPath(Table::Text)), "c^id^content\nx^1^a\n");
    resources.write(std::string(Tables::getPath(Table::Npc)), "c^id^name\nx^1^a\n");
    fake::writeOpeningResources(resources);
    ASSERT_TRUE(delegate->didFinishLaunching());

    const auto& director = Director::instance();
    EXPECT_EQ(director.getWinSize(), (engine::Size{1024, 576}));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30);
    EXPECT_TRUE(director.isDisplayStats());
    Director::instance().step(0);
    EXPECT_NE(dynamic_cast<OpenScene*>(director.getRunningScene()), nullptr);
    EXPECT_EQ(delegate->keepAlive().running(), 0);
    // The frames and tables loaded by the launch are process-wide and not covered by the fixture's
    // destructor, so they would reach later tests.
    engine::SpriteFrameCache::instance().clear();
    dataManager().tables = Tables();
}

}  // namespace
}  // namespace rpg
