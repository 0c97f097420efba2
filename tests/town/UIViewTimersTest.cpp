// The display's timers on game time: the two idle runs and their buttons, and the online reward's countdown, its
// panel and its collection, first against recorded requests and then against the sample server.

#include <thread>

#include <gtest/gtest.h>

#include "../core/GameServerFixture.h"
#include "HudFixture.h"
#include "core/OpenScene.h"
#include "engine/widgets/TextField.h"
#include "server/GameServer.h"
#include "town/IdlePanel.h"
#include "town/OnlineRewardPanel.h"
#include "ui/DialogViewLayer.h"
#include "ui/SysMsgLayer.h"

namespace rpg::hudtest {
namespace {

std::string text(int id) {
    return dataManager().text(id);
}

// Game time moves here through the director, so the tests never sleep. Both idle panels read one
// number: above 0 the seconds left, 0 a finished run that waits to be collected, -1 no run.
class UIViewTimers : public HudTest {
protected:
    /// Whole ticks of the town's one-second schedule.
    void ticks(int count) {
        // Each second is a step of its own: `ticks(2)` is two steps of 1 s and not one of 2 s, so
        // a test can look at what a single tick changed.
        for (int i = 0; i < count; ++i) director().step(1);
    }
    // True when `item` is visible and the panel's other buttons are not. The loop relies on the
    // item constants running without a gap from `kGo` to `kCollect`, with `kHurry` among them.
    static bool shows(const IdlePanel& panel, int item) {
        for (int i = IdlePanel::kGo; i <= IdlePanel::kCollect; ++i)
            if (panel.getItem(i)->isVisible() != (i == item)) return false;
        return true;
    }
    // The first dialog among the scene's direct children, or null. One nested deeper is not found,
    // and the pointer is only good while the scene keeps the box.
    DialogViewLayer* shownBox() const {
        for (const auto& child : scene->getChildren())
            if (auto* box = dynamic_cast<DialogViewLayer*>(child.get())) return box;
        return nullptr;
    }
};

TEST_F(UIViewTimers, IdleRunsCountDownToTheirRewardAndStopThere) {
    // Set before the town is entered, because the panels take their first state from these: 2 s
    // left for the branch run, no run for the training.
    dataManager().zhixian = 2;
    dataManager().xiulian = -1;
    enterTown(20);
    IdlePanel& branch = *view->getBranchPanel();
    IdlePanel& study = *view->getStudyPanel();
    EXPECT_EQ(branch.getLabel()->getString(), dataManager().toTime(2));
    EXPECT_TRUE(shows(branch, IdlePanel::kHurry));
    EXPECT_EQ(study.getLabel()->getString(), text(40129));
    EXPECT_TRUE(shows(study, IdlePanel::kGo));

    ticks(1);
    EXPECT_EQ(branch.getLabel()->getString(), dataManager().toTime(1));
    // At one second left, the tick shows the finished run with its collect button.
    ticks(1);
    EXPECT_EQ(branch.getSeconds(), 0);
    EXPECT_EQ(branch.getLabel()->getString(), text(40130));
    EXPECT_TRUE(shows(branch, IdlePanel::kCollect));
    // Finished and no run stay as they are.
    ticks(3);
    // A finished run has to rest at 0. One more step down would read -1, which means no run, and
    // the collect button would be gone with the reward.
    EXPECT_EQ(branch.getSeconds(), 0);
    EXPECT_EQ(study.getSeconds(), -1);
    EXPECT_TRUE(shows(study, IdlePanel::kGo));

    // The training screen reports a new run.
    view->setXiulian(90);
    ticks(1);
    EXPECT_EQ(study.getLabel()->getString(), dataManager().toTime(89));
    EXPECT_TRUE(shows(study, IdlePanel::kHurry));
}

TEST_F(UIViewTimers, HurryingABranchRunAsksWithItsPriceAndSendsOnConfirm) {
    dataManager().zhixian = 4000;
    enterTown(20);
    tapOn(*view->getBranchPanel()->getItem(IdlePanel::kHurry));
    DialogViewLayer* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The box carries the request it will send. Opening it must cost nothing, hence the check
    // below that no such request has gone out before the confirmation.
    EXPECT_EQ(box->getRequest(), "type=BranchService.finish&value=7001");
    EXPECT_TRUE(showsText(*box, text(40131) + "101"));
    EXPECT_TRUE(bodiesOf("BranchService.finish").empty());
    box->sureCallback();
    EXPECT_EQ(bodiesOf("BranchService.finish").size(), 1u);
    // The answer, with the gold it cost, ends the run.
    director().deliverResponse(
        fake::answer(R"({"type":"finish","info":{"gold":"-101"}})", "type=BranchService.finish&value=7001"));
    // 0 and not -1: paying ends the wait, and the reward is still to be collected.
    EXPECT_EQ(view->getBranchPanel()->getSeconds(), 0);
    // The gold in an answer is a change and not a new total: 2950 - 101 = 2849.
    EXPECT_EQ(dataManager().user->getGold(), "2849");
}

TEST_F(UIViewTimers, CollectingAFinishedRunAndTheButtonsThatOpenScreens) {
    dataManager().zhixian = 0;
    dataManager().xiulian = 0;
    enterTown(20);
    view->getNoticeBoard()->setVisible(false);
    tapOn(*view->getBranchPanel()->getItem(IdlePanel::kCollect));
    EXPECT_EQ(bodiesOf("BranchService.getGift"), (std::vector<std::string>{"type=BranchService.getGift&value=7001"}));
    director().deliverResponse(fake::answer(R"({"type":"getGift","info":{"silver":"4000"}})"));
    EXPECT_EQ(view->getBranchPanel()->getSeconds(), -1);

    // This needs the -1 that the collection just left behind, as the go button is the visible one
    // only without a run.
    EXPECT_EQ(opens(*view->getBranchPanel()->getItem(IdlePanel::kGo)), screenName(ScreenId::Branch));
    for (int item = IdlePanel::kGo; item <= IdlePanel::kCollect; ++item) {
        // Puts the panel in the state that shows the button about to be tapped: -1 for go, 30 for
        // hurry, 0 for collect. All three lead to the training screen, whereas the branch panel's
        // hurry asks for a price and its collect sends a request.
        view->setXiulian(item == IdlePanel::kGo ? -1 : item == IdlePanel::kHurry ? 30 : 0);
        EXPECT_EQ(opens(*view->getStudyPanel()->getItem(item)), screenName(ScreenId::Study));
    }
}

/// An online reward pending at login: `seat`, `rcvTime` and `gmid`.
class UIViewOnlineReward : public UIViewTimers {
protected:
    // Call it before `enterTown`: the panel is made on entry, and only for a pending reward.
    // `count` is the step of the reward, `seconds` the wait, with -1 for one that is ready.
    void pending(int count, int seconds) {
        auto& start = dataManager().displayStart;
        start.onlineReward = true;
        start.onlineRewardCount = count;
        start.rcvTime = seconds;
        start.dropId = "7001";
    }
    // Looked up through `view` at each call, so after a second `enterTown` it gives the new
    // display's button.
    engine::MenuItem& button() const { return *view->getButton(HudButton::OnlineReward); }
    engine::Node& glow() const { return *button().getChildByTag(UIView::kGlowTag); }
};

TEST_F(UIViewOnlineReward, CountsDownToTheReadyTextThenOffersTheCollectButton) {
    pending(1, 2);
    enterTown(3);
    OnlineRewardPanel& panel = *view->getOnlinePanel();
    EXPECT_TRUE(button().isVisible());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(view->getOnlineCountdown()->getString(), dataManager().toTime(2));
    EXPECT_NE(panel.getChildByTag(OnlineRewardPanel::kRewardTag), nullptr);

    ticks(1);
    EXPECT_EQ(view->getOnlineCountdown()->getString(), dataManager().toTime(1));
    EXPECT_EQ(panel.getCountdown()->getString(), dataManager().toTime(1));
    EXPECT_TRUE(panel.getCloseItem()->isVisible());
    EXPECT_FALSE(panel.getCollectItem()->isVisible());
    // The countdown reaches 0: the ready text at once on the button; the panel's line is empty.
    ticks(1);
    EXPECT_EQ(view->getOnlineCountdown()->getString(), text(42053));
    EXPECT_EQ(panel.getCountdown()->getString(), "");
    // The countdown goes one below 0 before the reward is offered. This tick blanks the text that
    // the last one showed and moves the time from 0 to -1.
    ticks(1);
    EXPECT_EQ(view->getRcvTime(), -1);
    EXPECT_EQ(view->getOnlineCountdown()->getString(), "");
    EXPECT_FALSE(glow().isVisible());
    // The tick that finds -1 brings the collect button, so a wait of 2 s takes 2 + 2 ticks.
    ticks(1);
    EXPECT_EQ(view->getOnlineCountdown()->getString(), text(42053));
    EXPECT_TRUE(panel.getCollectItem()->isVisible());
    EXPECT_FALSE(panel.getCloseItem()->isVisible());
    EXPECT_TRUE(glow().isVisible());
    EXPECT_EQ(glow().numberOfRunningActions(), 1);
}

TEST_F(UIViewOnlineReward, TheButtonOpensThePanelWhichSendsTheStepOrCloses) {
    pending(3, 100);
    enterTown(3);
    view->getNoticeBoard()->setVisible(false);
    // Hiding the board directly skips its own callback, which is what gives the town its touches
    // back. They are set here so that the loss seen below is the panel's doing.
    map->setTouchEnabled(true);
    OnlineRewardPanel& panel = *view->getOnlinePanel();

    tapOn(button());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(glow().isVisible());
    EXPECT_FALSE(map->isTouchEnabled());
    tapOn(*panel.getCloseItem());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_TRUE(bodiesOf("GiftService.onlinePrise").empty());

    // Skips the rest of the 100 s. The tick is needed as well, since it is what exchanges the
    // close button for the collect button.
    view->setRcvTime(-1);
    ticks(1);
    tapOn(button());
    tapOn(*panel.getCollectItem());
    // The number after the comma is the step given to `pending`, here 3.
    EXPECT_EQ(bodiesOf("GiftService.onlinePrise"),
              (std::vector<std::string>{"type=GiftService.onlinePrise&value=7001,3"}));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_TRUE(button().isVisible());
}

TEST_F(UIViewOnlineReward, TheEighthStepTakesTheButtonAwayAndANinthNeverShowsIt) {
    pending(8, -1);
    enterTown(3);
    ticks(1);
    tapOn(button());
    tapOn(*view->getOnlinePanel()->getCollectItem());
    EXPECT_EQ(bodiesOf("GiftService.onlinePrise"),
              (std::vector<std::string>{"type=GiftService.onlinePrise&value=7001,8"}));
    // Hidden as soon as the eighth step is sent, before any answer; after the third step, in the
    // test above, the button stays.
    EXPECT_FALSE(button().isVisible());
    // The answer says that none is left: the tick leaves the reward alone from now on.
    director().deliverResponse(fake::answer(R"({"type":"onlinePrise","seat":"9","info":{"gold":"5"}})"));
    EXPECT_FALSE(view->isOnlineRewardAvailable());
    const auto countdown = view->getOnlineCountdown()->getString();
    ticks(2);
    EXPECT_EQ(view->getOnlineCountdown()->getString(), countdown);

    // A login past the last step: the button never shows, though the countdown still runs until an answer says so.
    director().reset();
    pending(9, 5);
    enterTown(3);
    EXPECT_FALSE(button().isVisible());
    ticks(2);
    EXPECT_EQ(view->getRcvTime(), 3);
    EXPECT_FALSE(button().isVisible());
}

TEST_F(UIViewOnlineReward, WithoutAPendingRewardThereIsNoPanelAndTheButtonStaysHidden) {
    enterTown(3);
    EXPECT_EQ(view->getOnlinePanel(), nullptr);
    EXPECT_FALSE(button().isVisible());
    // An answer that arrives all the same finds no panel to fill.
    director().deliverResponse(
        fake::answer(R"({"type":"onlinePrise","seat":"2","rcvTime":600,"gmid":"7002","info":{"gold":"5"}})"));
    map->setTouchEnabled(true);
    // The button is hidden, so its callback is called directly. With no panel to open, it must not
    // take the town's touches, because there would be no close button to give them back.
    view->menuZXJLcallback(&button());
    EXPECT_TRUE(map->isTouchEnabled());
}

/// The real login road against the sample server, on a clock that the test moves.
class OnlineRewardAgainstTheServer : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        std::string error;
        auto tables = server::Tables::load(support::resourceFolder(), error);
        // A failed ASSERT leaves `SetUp` and skips the test's body, but `TearDown` still runs.
        ASSERT_TRUE(tables) << error;
        server::World world(std::move(*tables), server::Settings{});
        // The clock reads the atomic at each call, so a later change by the test reaches the
        // running server. It captures the fixture, which therefore has to outlive the server's
        // thread.
        world.setClock([this] { return serverSeconds.load(); });
        game = std::make_unique<server::GameServer>(std::move(world));
        // Port 0 lets the system choose a free one. Binding comes before the thread starts, so the
        // address is known before the first request.
        const auto port = game->bind("127.0.0.1", 0);
        ASSERT_TRUE(port);
        // `run` gets its own thread because the test's thread has to step the director and drive
        // the client.
        serving = std::thread([this] { game->run(); });
        auto& session = dataManager();
        session.setHttpClient(client.get());
        session.setServerBase("http://127.0.0.1:" + std::to_string(*port));
        session.setUid("");
        session.setSessionId("");
    }
    void TearDown() override {
        // The session holds a plain pointer to a client that the fixture owns, so it is cleared
        // before the client is destroyed.
        dataManager().setHttpClient(nullptr);
        client.reset();
        // Null when the tables did not load.
        if (game) {
            game->stop();
            // A `std::thread` that is destroyed while still joinable ends the program, and the
            // server must be done before the clock it reads goes away.
            serving.join();
        }
        HudTest::TearDown();
    }
    template <class Done>
    bool until(Done done) {
        return fake::runUntil(*client, done);
    }

    // Written by the test and read through the server's clock, hence atomic. As the first member
    // declared here it is also the last of them destroyed.
    std::atomic<std::int64_t> serverSeconds{1'000'000};
    std::unique_ptr<engine::HttpClient> client = engine::HttpClient::create();
    std::unique_ptr<server::GameServer> game;
    std::thread serving;
};

TEST_F(OnlineRewardAgainstTheServer, ANewPlayerWaitsOutTheFirstRewardAndCollectsIt) {
    dataManager().uin = "hud-online";
    auto opening = OpenScene::create();
    ASSERT_TRUE(opening);
    director().runWithScene(opening);
    director().step(0);
    ASSERT_TRUE(until([&] { return opening->getCreateRole()->isVisible(); }));
    opening->getCreateRole()->getNameField()->setString("Lan");
    fake::tap({835, 77});
    ASSERT_TRUE(until([] { return UIView::getInstance() != nullptr; }));
    // `enterTown` is not used on this road, so the fixture's `view` is set by hand.
    view = UIView::getInstance();
    // Taken from the server's answer and not written as a number, so the test follows the tables.
    // The name hides the `wait()` of the other tests from here on.
    const int wait = view->getRcvTime();
    ASSERT_GT(wait, 0);
    EXPECT_TRUE(view->getButton(HudButton::OnlineReward)->isVisible());
    EXPECT_EQ(view->onlineRewardCount(), 1);

    // The town counts down while the server's clock runs on; collecting early would be refused.
    serverSeconds += wait;
    // It reaches 0, then -1, and the tick after shows the collect button.
    for (int i = 0; i < wait + 2; ++i) director().step(1);
    // With a wait of 3, the five steps read 2, 1, 0, -1, and the last one puts up the collect
    // button.
    ASSERT_LT(view->getRcvTime(), 0);
    EXPECT_TRUE(view->getOnlinePanel()->getCollectItem()->isVisible());

    // Gold is kept as text and has to be converted to compare: as strings, "9" would come after
    // "10".
    const int gold = engine::toInt(dataManager().user->getGold());
    tapOn(*view->getButton(HudButton::OnlineReward));
    // Kept only to compare addresses later; once the panel has changed its reward, this may no
    // longer point to a live node.
    auto* icons = view->getOnlinePanel()->getChildByTag(OnlineRewardPanel::kRewardTag);
    tapOn(*view->getOnlinePanel()->getCollectItem());
    // The count moves to 2 with the server's answer, so everything below looks at the state after
    // it.
    ASSERT_TRUE(until([&] { return view->onlineRewardCount() == 2; }));
    EXPECT_TRUE(view->isOnlineRewardAvailable());
    EXPECT_GT(view->getRcvTime(), wait);
    EXPECT_GT(engine::toInt(dataManager().user->getGold()), gold);
    // The next step's reward stands in the panel in place of the first's.
    EXPECT_NE(view->getOnlinePanel()->getChildByTag(OnlineRewardPanel::kRewardTag), icons);
    director().step(1);
    // The expected text is built from the time left after the tick, so it holds whatever wait the
    // server gave.
    EXPECT_EQ(view->getOnlineCountdown()->getString(), dataManager().toTime(view->getRcvTime()));
}

}  // namespace
}  // namespace rpg::hudtest
