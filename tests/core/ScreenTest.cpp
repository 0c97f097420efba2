/*
 * Drives a small screen with ready-made responses and checks where each one ends: in the handler
 * registered for its type, in the failure hook, or nowhere. The tests call callback directly, so
 * no network is involved, and the probe only counts and stores what reached it. Much of the state
 * lives outside the screen, in the shared data manager and director, so the fixture sets it before
 * a test and clears it afterwards. The later tests follow that state: the battle gate, the
 * player's gold, the waiting flag and the scene count.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Screen.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/scene/Director.h"

namespace rpg {
namespace {

using engine::Director;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reason = FailedRequest::Reason;

/// A screen that knows two types and keeps what reached it.
class ProbeScreen : public Screen {
public:
    // Registers one handler per type. A failed read is remembered by the reader, so a handler asks
    // ok() before it keeps anything: with "floor":"7" nothing is pushed.
    bool init() {
        on("getTower", [this](JsonReader& answer) {
            const int floor = answer.requiredInt("floor");
            if (answer.ok()) floors.push_back(floor);
        });
        on("fightStory", [this](JsonReader& answer) {
            answer.requiredObject("report");
            if (answer.ok()) ++battles;
        });
        return true;
    }

    std::vector<int> floors;
    int battles = 0;
    int arrived = 0;
    std::vector<FailedRequest> failures;

protected:
    void responseArrived(const engine::HttpResponse&) override { ++arrived; }
    void requestFailed(const FailedRequest& failure) override { failures.push_back(failure); }
};

class Screens : public ::testing::Test {
protected:
    // The data manager is shared by the tests, so the gate is opened and the user dropped here,
    // whatever an earlier test left behind.
    Screens() {
        dataManager().setHttpClient(&http);
        dataManager().canFight = true;
        dataManager().user.reset();
    }
    // This body runs before the members are destroyed, so the data manager lets go of http while
    // the object still exists.
    ~Screens() override {
        dataManager().setHttpClient(nullptr);
        dataManager().user.reset();
        Director::instance().reset();
    }

    fake::RecordingHttp http;
    fake::ShownMessages shown;
    engine::Ref<ProbeScreen> screen = engine::makeNode<ProbeScreen>();
};

TEST_F(Screens, AnswersGoToTheHandlerOfTheirType) {
    screen->callback(fake::answer(R"({"type":"getTower","floor":7})"));
    screen->callback(fake::answer(R"({"type":"getHotel","floor":8})"));  // not its own: passed by
    EXPECT_THAT(screen->floors, ElementsAre(7));
    EXPECT_EQ(screen->arrived, 2);
    EXPECT_THAT(screen->failures, IsEmpty());
}

TEST_F(Screens, EveryDeadEndReachesTheOneHookWithItsRequest) {
    struct Case {
        engine::HttpResponse response;
        Reason reason;
        const char* textId;
    };
    const std::string request = "type=TowerService.getTowerInfo&value=1001";
    const Case cases[] = {
        {fake::answer(R"({"type":"getTower","msg":"41004"})", request), Reason::Refused, "41004"},
        {fake::failure(request), Reason::Failed, ""},
        {fake::answer("not json", request), Reason::Dropped, ""},
        {fake::answer(R"({"floor":7})", request), Reason::Dropped, ""},
        {fake::answer(R"({"type":"getTower","floor":"7"})", request), Reason::Dropped, ""},
    };
    fake::CapturedLog log;
    for (const auto& c : cases) {
        // Cleared for each case, so that a size of 1 means this response failed exactly once. The
        // arrived count is left to add up to 5 over the five cases.
        screen->failures.clear();
        screen->callback(c.response);
        ASSERT_EQ(screen->failures.size(), 1u) << c.response.data;
        EXPECT_EQ(screen->failures[0].reason, c.reason) << c.response.data;
        EXPECT_EQ(screen->failures[0].method(), "TowerService.getTowerInfo");
        EXPECT_EQ(screen->failures[0].textId, c.textId);
    }
    EXPECT_THAT(screen->floors, IsEmpty());
    EXPECT_EQ(screen->arrived, 5) << "every response is announced first";
    // Comes from the last case, where the floor is the text "7" and not a number.
    EXPECT_TRUE(log.contains("floor: not")) << "the member at fault is named";
}

// A fight request closes the gate, and an answer without a battle must open it again, or the
// player could not fight any more. Each pass therefore starts by asserting that callFight
// succeeds, which it can do only if the pass before left the gate open.
TEST_F(Screens, ABattleRequestThatBringsNoBattleLetsTheNextOneThrough) {
    auto& session = dataManager();
    session.setSessionId("S1");
    const auto fight = Request::of("StoryService.fightStory", "1001", 3);
    const std::string posted = fight.body() + "&sid=S1";
    const std::string answers[] = {
        R"({"type":"fightStory"})",     // the report is missing
        R"({"type":"somethingElse"})",  // a type that this screen does not handle
        R"({"type":"fightStory","msg":"41002"})",
    };
    for (const auto& answer : answers) {
        ASSERT_TRUE(session.callFight(fight)) << answer;
        screen->callback(fake::answer(answer, posted));
        EXPECT_TRUE(session.canFight) << answer;
    }
    // An empty report object is enough for the handler to count a battle, and now the gate has to
    // stay closed after the answer.
    ASSERT_TRUE(session.callFight(fight));
    screen->callback(fake::answer(R"({"type":"fightStory","report":{}})", posted));
    EXPECT_EQ(screen->battles, 1);
    EXPECT_FALSE(session.canFight) << "the battle's own end opens the gate";
    session.setSessionId("");
}

TEST_F(Screens, ARewardIsMergedBeforeTheHandlerAndABadOneDropsTheAnswer) {
    auto& session = dataManager();
    const auto login = JsonReader::parse(R"({"name":"Li","mid":"40001","level":"9","gold":"100"})");
    session.user = VUser::init(login, session.tables);
    ASSERT_TRUE(session.user);

    // The login gave 100 gold as text and the reward brings 25, so the sum is the text "125".
    screen->callback(fake::answer(R"({"type":"getTower","floor":2,"info":{"gold":"25"}})"));
    EXPECT_EQ(session.user->getGold(), "125");
    EXPECT_THAT(screen->floors, ElementsAre(2));

    session.callWait(Request::of("A.b"));
    // The gold is good but exp is not a number, so neither is merged, the handler does not see
    // floor 3, and the waiting begun by callWait ends all the same.
    screen->callback(fake::answer(R"({"type":"getTower","floor":3,"info":{"exp":"many","gold":"25"}})"));
    EXPECT_EQ(session.user->getGold(), "125");
    EXPECT_THAT(screen->floors, ElementsAre(2));
    ASSERT_EQ(screen->failures.size(), 1u);
    EXPECT_EQ(screen->failures[0].reason, Reason::Dropped);
    EXPECT_FALSE(session.isWaiting());

    screen->callback(fake::answer(R"({"type":"getTower","floor":4,"notice":"40100","info":{"gold":"25"}})"));
    EXPECT_EQ(session.user->getGold(), "125") << "a notice leaves the reward unmerged";
    EXPECT_THAT(screen->floors, ElementsAre(2, 4));
    EXPECT_THAT(shown.words, ElementsAre("40100"));
}

TEST_F(Screens, AScreenThatCannotBeMadeIsLoggedAndNothingIsPushed) {
    auto& director = Director::instance();
    director.runWithScene(screen);
    director.step(0);
    fake::CapturedLog log;
    EXPECT_FALSE(pushScreen(ScreenId::Tower));
    EXPECT_FALSE(replaceScreen(ScreenId::Town));
    // Gives a scene change, had one been queued, a frame to take effect before the running scene
    // is compared.
    director.step(0);
    EXPECT_EQ(director.getRunningScene(), screen.get());
    EXPECT_EQ(director.sceneCount(), 1);
    EXPECT_TRUE(log.contains("TowerScene"));
    EXPECT_TRUE(log.contains("GameScene"));

    // The opening cannot be made without its tables.
    EXPECT_FALSE(pushScreen(ScreenId::Open));
    EXPECT_TRUE(log.contains("OpenScene"));
    EXPECT_EQ(director.sceneCount(), 1);
}

}  // namespace
}  // namespace rpg
