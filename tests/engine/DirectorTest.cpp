/*
 * Tests how the director switches scenes, hands time to them, maps window to screen coordinates,
 * and how notifications are delivered. A push, pop or replace is only noted; applyPendingSwitch, a
 * frame or a delivered response carries it out, which the tests follow through a log that the
 * scenes write. Time is fed in by hand, 30 fixed frames to the second, so positions and tick
 * counts can be worked out exactly. Long single steps stand for loading or time in the background,
 * which must not reach the running actions.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/net/Http.h"
#include "engine/scene/Notifications.h"

namespace scenetest {

using engine::Scene;
using testing::ElementsAre;
using testing::IsEmpty;

// Gives the tests scenes that report their enters, exits and answers into one shared log, so the
// order of events across scenes can be compared as a single list. Tests clear it after their setup
// to drop the entries of the first enter.
class DirectorTest : public SceneTest {
public:
    std::vector<std::string> log;
    Ref<LoggingScene> make(const std::string& name) { return LoggingScene::create(name, log); }
};

TEST_F(DirectorTest, SwitchesWaitForTheHandlerThenExitBeforeEnter) {
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    show(a);
    log.clear();

    director().pushScene(b);
    EXPECT_EQ(director().getRunningScene(), a.get()) << "nothing switches inside the handler";
    EXPECT_THAT(log, IsEmpty());
    director().applyPendingSwitch();
    EXPECT_THAT(log, ElementsAre("a exit", "b enter"));

    log.clear();
    director().replaceScene(c);
    director().step(kFrame);  // a frame applies it too
    EXPECT_THAT(log, ElementsAre("b exit", "c enter"));
    // The replacement took the place of b, so a still lies beneath c.
    EXPECT_EQ(director().sceneCount(), 2);

    log.clear();
    director().popScene();
    director().applyPendingSwitch();
    EXPECT_THAT(log, ElementsAre("c exit", "a enter"));
    EXPECT_EQ(director().getRunningScene(), a.get());
}

TEST_F(DirectorTest, WishesOfOneHandlerMakeOneSwitch) {
    // One row is a series of calls made as if by one handler, starting from a stack of a with b on
    // top, and what must be left of them after a single switch.
    struct Case {
        const char* name;
        std::function<void(DirectorTest&)> wishes;
        std::vector<std::string> expectedLog;
        int expectedCount;
        const char* expectedTop;
    };
    const Case cases[] = {
        {"pop then push skips the scene beneath",
         [](DirectorTest& t) {
             // The scene beneath, a, is on top for a moment only and must neither enter nor exit.
             t.director().popScene();
             t.director().pushScene(t.make("c"));
         },
         {"b exit", "c enter"},
         2,
         "c"},
        {"popping three times pops once",
         [](DirectorTest& t) {
             // Were each pop to count, the stack of two would be emptied, and popping the last
             // scene ends the loop.
             t.director().popScene();
             t.director().popScene();
             t.director().popScene();
         },
         {"b exit", "a enter"},
         1,
         "a"},
        {"push then pop is no switch",
         [](DirectorTest& t) {
             // The top is b before and after, so b must not see an exit and a new enter.
             t.director().pushScene(t.make("c"));
             t.director().popScene();
         },
         {},
         2,
         "b"},
        {"push twice enters only the last",
         [](DirectorTest& t) {
             // The count of four includes c, which lies on the stack without ever having entered.
             t.director().pushScene(t.make("c"));
             t.director().pushScene(t.make("d"));
         },
         {"b exit", "d enter"},
         4,
         "d"},
    };
    for (const Case& test : cases) {
        // Each row needs the same stack again, whatever the one before left behind.
        director().reset();
        auto a = make("a");
        show(a);
        director().pushScene(make("b"));
        director().applyPendingSwitch();
        log.clear();
        test.wishes(*this);
        director().applyPendingSwitch();
        EXPECT_EQ(log, test.expectedLog) << test.name;
        EXPECT_EQ(director().sceneCount(), test.expectedCount) << test.name;
        const auto* top = dynamic_cast<LoggingScene*>(director().getRunningScene());
        ASSERT_NE(top, nullptr) << test.name;
        EXPECT_EQ(top->name(), test.expectedTop) << test.name;
    }
}

TEST_F(DirectorTest, CoveredSceneStandsStillAndDoesNotCatchUp) {
    auto town = Scene::create();
    show(town);
    auto walker = engine::Node::create();
    town->addChild(walker);
    int ticks = 0;
    walker->schedule([&](float) { ++ticks; }, 1, "tick");
    // 400 units in 4 s are 100 a second, so position and ticks both tell how much time the walker
    // was given.
    walker->runAction(engine::MoveBy::create(4, {400, 0}));
    play(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(walker->getPositionX(), 100, 0.01);

    director().pushScene(Scene::create());
    director().applyPendingSwitch();
    EXPECT_FALSE(walker->isRunning());
    // Three seconds under cover. Had they counted, the walker would end at 400 with 5 ticks
    // instead of 200 with 2.
    frames(90);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(walker->getPositionX(), 100, 0.01);

    director().popScene();
    director().applyPendingSwitch();
    frames(30);
    EXPECT_EQ(ticks, 2) << "one tick a second from where it stood, none caught up";
    EXPECT_NEAR(walker->getPositionX(), 200, 0.01);
}

TEST_F(DirectorTest, ActionsAndTimersOfASceneNotShownYetStartWhenItIs) {
    show(Scene::create());
    auto next = Scene::create();
    auto banner = engine::Node::create();
    next->addChild(banner);
    banner->runAction(engine::MoveBy::create(1, {100, 0}));
    int ticks = 0;
    banner->schedule([&](float) { ++ticks; }, 0.5f, "tick");
    frames(60);  // it waits
    EXPECT_EQ(banner->getPositionX(), 0);

    director().replaceScene(next);
    // The switch happens within this step, and its 3 s must not reach the new scene: the move of
    // one second would already be over.
    director().step(3);  // the long frame in which the scene was built
    EXPECT_EQ(banner->getPositionX(), 0) << "loading time is not the first step";
    EXPECT_EQ(ticks, 0);
    // Half a second: half of the move, and the first tick of the 0.5 s timer.
    frames(15);
    EXPECT_NEAR(banner->getPositionX(), 50, 0.01);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, AFrameRunsActionsThenUpdatesThenTimersAndTheHookOnTop) {
    struct Updating : engine::Node {
        std::vector<std::string>* order;
        void update(float) override { order->push_back("update"); }
    };
    std::vector<std::string> order;
    auto scene = Scene::create();
    show(scene);
    auto node = std::make_shared<Updating>();
    node->order = &order;
    scene->addChild(node);
    node->scheduleUpdate();
    // An interval of 0 means every frame.
    node->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    node->schedule([&](float) { order.push_back("timer again"); }, 0, "t");  // same key: one timer
    // The repeated action takes no time, yet it runs once a frame rather than going round forever
    // within one.
    node->runAction(engine::RepeatForever::create(engine::CallFunc::create([&] { order.push_back("action"); })));
    std::vector<Scene*> hookSaw;
    director().addFrameHook([&] { hookSaw.push_back(director().getRunningScene()); });
    frames(2);
    // The timer is absent from the first frame, which only starts it. From the second on it comes
    // last, and with the callback that was scheduled later under the same key.
    EXPECT_THAT(order, ElementsAre("action", "update", "action", "update", "timer again"));

    auto cover = Scene::create();
    // The hook of the next frame already sees the cover, so a frame applies the switch before it
    // calls its hooks.
    director().pushScene(cover);
    frames(1);
    EXPECT_THAT(hookSaw, ElementsAre(scene.get(), scene.get(), cover.get()));
}

TEST_F(DirectorTest, AnswersGoToTheSceneOnTopAsItStandsAfterEachHandler) {
    auto a = make("a");
    auto b = make("b");
    show(a);
    a->onAnswer = [&] { director().pushScene(b); };
    log.clear();
    engine::HttpResponse response;
    // The push made by a's handler is applied before this call is over, so the second response
    // finds b on top.
    director().deliverResponse(response);
    director().deliverResponse(response);
    EXPECT_THAT(log, ElementsAre("a answer", "a exit", "b enter", "b answer"));
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheLoop) {
    auto a = make("a");
    show(a);
    director().popScene();
    director().step(kFrame);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "a exit");
}

TEST_F(DirectorTest, PauseStopsTheLoopAndResumeSkipsTheTimeAway) {
    auto scene = Scene::create();
    show(scene);
    auto node = engine::Node::create();
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(1, {30, 0}));
    play(0.5f);
    director().pause();
    // A second of frames would have finished the move; it has to stay at half, 15 of 30.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 0.01);
    director().resume();
    // The first step after resuming is dropped whatever its length. The move had half a second
    // left, so any share of this step would show.
    director().step(600);  // the minutes in the background
    EXPECT_NEAR(node->getPositionX(), 15, 0.01);
}

TEST_F(DirectorTest, SecondsPerFrameIsSmoothedIgnoresStallsAndIsFixedUnderADriver) {
    EXPECT_FLOAT_EQ(director().getSecondsPerFrame(), kFrame);
    // Zero turns off the fixed frame time, under which the value always equals kFrame, and lets
    // the real steps be measured.
    director().setFixedFrameTime(0);
    // Many equal steps let the average settle at 20 frames a second before single odd ones are
    // tried.
    for (int i = 0; i < 200; ++i) director().step(1.f / 20);
    director().step(4);  // a loading frame
    EXPECT_NEAR(director().getFrameRate(), 20, 0.5);
    director().step(1.f / 10);
    EXPECT_GT(director().getSecondsPerFrame(), 1.f / 20);
    EXPECT_LT(director().getSecondsPerFrame(), 1.f / 10) << "one slow frame moves it only part of the way";
}

TEST_F(DirectorTest, WindowShowsTheLogicalScreenScaledAndCentred) {
    director().setWindowSize({2048, 1536});  // taller than 16:9: bands above and below
    // The smaller ratio wins: 2048 / 1024 = 2 against 1536 / 576 = 2.67. The picture is then 1152
    // high, and half of the remaining 384 gives the offset of 192.
    EXPECT_FLOAT_EQ(director().getScale(), 2);
    EXPECT_EQ(director().getOffset(), (engine::Point{0, 192}));
    EXPECT_EQ(director().windowToLogical({1024, 768}), (engine::Point{512, 288}));
    // Window y runs down from the top and logical y up from the bottom, so the logical origin is
    // at the lower edge of the picture, 192 above the window's end.
    EXPECT_EQ(director().windowToLogical({0, 1536 - 192}), (engine::Point{0, 0}));
    EXPECT_EQ(director().logicalToWindow({1024, 576}), (engine::Point{2048, 192}));
    director().setWindowSize({800, 300});  // wider: bands left and right
    EXPECT_FLOAT_EQ(director().getScale(), 300.f / 576);
    // The scale of about 0.52 makes the picture 533.3 wide, which leaves 133.3 on each side.
    EXPECT_NEAR(director().getOffset().x, (800 - 1024 * 300.f / 576) / 2, 1e-3);
    EXPECT_EQ(director().getWinSize(), (engine::Size{1024, 576}));
}

TEST_F(DirectorTest, NotificationsReachObserversThatMayLeaveDuringThePost) {
    auto& center = engine::NotificationCenter::instance();
    int first = 0, second = 0;
    // Only the addresses of these matter; they tell the owners apart.
    int owner1 = 0, owner2 = 0;
    center.observe(std::string(engine::kComeToForeground), &owner1, [&] {
        ++first;
        // The callback takes out its own registration while it is running and still uses its
        // captures on the next line, so the center has to keep it alive until it returns.
        center.removeAll(&owner1);
        center.removeAll(&owner2);
    });
    center.observe(std::string(engine::kComeToForeground), &owner2, [&] { ++second; });
    // Never posted; the 100 would show a notification reaching an observer of another name.
    center.observe("other", &owner2, [&] { second += 100; });
    center.post(engine::kComeToForeground);
    center.post(engine::kComeToForeground);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "removed before its turn";
    // The center is shared by the whole process, and callbacks left in it would refer to locals of
    // this test.
    center.clear();
}

}  // namespace scenetest
