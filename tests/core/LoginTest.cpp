/*
 * Runs the opening scene through its exchanges with a scripted server: the user check, role
 * creation when the player has none, then login, which fills the session. Each test sets the
 * server's answers, starts the scene and runs it until a condition holds, then looks at the
 * request bodies, the session and the widgets. The session, the scene director and the caches are
 * shared by the whole process, so SetUp gives the session known values and TearDown empties what a
 * test leaves behind. Other tests cover refusals, retries, the closed notice and the role screen's
 * portraits and name field.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "GameServerFixture.h"
#include "core/DataManager.h"
#include "core/OpenScene.h"
#include "core/VUser.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"

namespace rpg {
namespace {

using engine::Director;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Stands in for the platform and counts requests to close the game, so a test can press the quit
// button without ending the process.
class ClosingHost final : public engine::Host {
public:
    void closeGame() override { ++closed; }
    void buyGold(int) override {}
    int closed = 0;
};

// The "has" member decides the road after the check: 1 goes straight to login, 0 opens the role
// screen.
constexpr const char* kCheckHas = R"({"type":"checkUser","sessionid":"S1","uid":"1001","has":1})";
constexpr const char* kCheckNew = R"({"type":"checkUser","sessionid":"S1","uid":"1001","has":0})";
// The level comes as text, and the "activitis" list becomes the session's msgs. The members
// "zhixian", "xiulian" and "seat" are left out, so tests can see what their absence does.
constexpr const char* kLogin =
    R"({"type":"login","name":"Li","mid":"40001","level":"12","server":"East",)"
    R"("activitis":[{"title":"Feast","content":"Tonight"},{"title":"Duel","content":"Sunday"}]})";

/// The opening scene against a real server on loopback, on the real scene stack, with game time stepped by hand.
class Login : public ::testing::Test {
protected:
    void SetUp() override {
        fake::writeOpeningResources(resources);
        resources.write(std::string(Tables::getPath(Table::Text)), "c^id^content\nx^41001^Taken\n");
        resources.write(std::string(Tables::getPath(Table::Npc)), "c^id^name\nx^40001^Hero\n");
        // These ids are written to the second story and guide tables, so finding one under
        // Table::Story or Table::Guide shows that the second set was loaded.
        resources.write(std::string(Tables::getPath(Table::Story2)), "c^id^name\nx^900001^Second\n");
        resources.write(std::string(Tables::getPath(Table::Guide2)), "c^id^name\nx^900002^Second\n");
        resources.write("config/name.txt", "Li\nBai\nYue\n");
        auto& session = dataManager();
        session.setResRoot(resources.root());
        session.setServerBase(server.base());
        session.setHttpClient(http.get());
        // Holds a space and characters of several bytes, so the first request also exercises the
        // encoding.
        session.uin = "玩家 7";
        session.setUid("");
        session.setSessionId("");
        session.user.reset();
        // Old values on purpose: a test can tell whether a login answer replaced them, reset them
        // or left them alone.
        session.msgs = {{"Old", "Notice"}};
        session.zhixian = session.xiulian = 5;
        session.displayStart = {};
        engine::setHost(&host);
    }

    // The scene goes first, before the caches and the client it worked with. The client and host
    // belong to the fixture, so the global pointers to them are cleared before they are destroyed.
    void TearDown() override {
        Director::instance().reset();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        dataManager().setHttpClient(nullptr);
        dataManager().tables = Tables();
        engine::setHost(nullptr);
    }

    void start() {
        auto scene = OpenScene::create();
        ASSERT_TRUE(scene);
        // A plain pointer, good only while the director holds the scene; after a reset of the
        // director it must not be used until start() runs again.
        opening = scene.get();
        Director::instance().runWithScene(scene);
        // A step of zero seconds lets the scene run a frame without moving game time.
        Director::instance().step(0);
    }

    template <class Done>
    bool runUntil(Done done) {
        return fake::runUntil(*http, done);
    }
    bool sent(std::string_view method, std::size_t count = 1) {
        // Counting bodies alone would return as soon as the server had the request. Waiting for
        // nothing outstanding as well means the client has finished with the answer.
        return runUntil([&] { return server.bodiesOf(method).size() >= count && http->outstanding() == 0; });
    }
    static void frames(float seconds) { fake::frames(seconds); }
    static void tap(engine::Point at) { fake::tap(at); }
    // Looks at the opening's direct children only, so text inside the role screen is not listed.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& child : opening->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) out.push_back(label->getString());
        return out;
    }

    fake::GameServer server;
    fake::Resources resources;
    std::unique_ptr<engine::HttpClient> http = engine::HttpClient::create();
    ClosingHost host;
    OpenScene* opening = nullptr;
};

TEST_F(Login, AReturningPlayerGoesStraightToLogin) {
    for (const char* type : {"checkUser", "qvUser"}) {
        SCOPED_TRACE(type);
        std::string check = kCheckHas;
        // Swaps the nine letters of "checkUser" for the type under test; both types must lead down
        // the same road.
        check.replace(check.find("checkUser"), 9, type);
        server.answer("LoginService.checkUser", {check});
        server.answer("LoginService.login", {kLogin});
        fake::CapturedLog log;
        start();
        ASSERT_TRUE(runUntil([] { return dataManager().user != nullptr; }));

        // The space turns into a plus and each byte of the other characters into a percent code,
        // while the comma before the second value stays bare.
        EXPECT_EQ(server.bodies().front(), "type=LoginService.checkUser&value=%E7%8E%A9%E5%AE%B6+7,947");
        EXPECT_EQ(server.bodiesOf("LoginService.login").back(), "type=LoginService.login&value=1001&sid=S1");
        EXPECT_FALSE(opening->getCreateRole()->isVisible());
        auto& session = dataManager();
        EXPECT_EQ(session.sessionid(), "S1");
        EXPECT_EQ(session.uid(), "1001");
        EXPECT_EQ(session.server, "East");
        EXPECT_EQ(session.user->getLevel(), 12);
        ASSERT_THAT(session.msgs, SizeIs(2));
        EXPECT_EQ(session.msgs[1].title, "Duel");
        EXPECT_EQ(session.msgs[1].content, "Sunday");
        // SetUp left 5 here; an answer without these members sets both to -1.
        EXPECT_EQ(session.zhixian, -1);
        EXPECT_EQ(session.xiulian, -1);
        EXPECT_FALSE(session.displayStart.onlineReward);
        EXPECT_FALSE(session.getConfig(Table::Story, 900001)) << "a level-12 player keeps to the first story";
        // Without a town to go to, the opening stays and the log says why.
        EXPECT_EQ(Director::instance().getRunningScene(), opening);
        EXPECT_TRUE(log.contains("GameScene"));

        // The scene and the user are dropped before the next round, whose wait for a user would
        // otherwise end at once.
        Director::instance().reset();
        session.user.reset();
    }
}

TEST_F(Login, TheLoginAnswerFillsTheSession) {
    struct Case {
        const char* extra;
        std::function<void(DataManager&)> check;
    };
    // Level 52 is the first to take the second story, and 51 still keeps the first. A missing
    // server name gives "server_temp" even after "West", an empty list clears the notices while a
    // missing one keeps them, and a zero "xiulian" is kept as 0, apart from the -1 for absent. The
    // seat may come as text or as a number.
    const Case cases[] = {
        {R"("level":"52","zhixian":30,"xiulian":0)",
         [](DataManager& s) {
             EXPECT_TRUE(s.getConfig(Table::Story, 900001));
             EXPECT_TRUE(s.getConfig(Table::Guide, 900002));
             EXPECT_EQ(s.zhixian, 30);
             EXPECT_EQ(s.xiulian, 0);
         }},
        {R"("level":"51","server":"West")",
         [](DataManager& s) {
             EXPECT_FALSE(s.getConfig(Table::Story, 900001));
             EXPECT_EQ(s.server, "West");
         }},
        {R"("level":"3","activitis":[])",
         [](DataManager& s) {
             EXPECT_THAT(s.msgs, IsEmpty());
             EXPECT_EQ(s.server, "server_temp");
         }},
        {R"("level":"3","seat":"3","rcvTime":90,"gmid":"259013","first":1,"gift":0)",
         [](DataManager& s) {
             ASSERT_THAT(s.msgs, SizeIs(1)) << "no list keeps the old one";
             EXPECT_TRUE(s.displayStart.onlineReward);
             EXPECT_EQ(s.displayStart.onlineRewardCount, 3);
             EXPECT_EQ(s.displayStart.rcvTime, 90);
             EXPECT_EQ(s.displayStart.dropId, "259013");
             EXPECT_EQ(s.displayStart.first, 1);
             EXPECT_EQ(s.displayStart.gift, 0);
         }},
        {R"("level":"3","seat":3)", [](DataManager& s) { EXPECT_EQ(s.displayStart.onlineRewardCount, 3); }},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        auto& session = dataManager();
        session.msgs = {{"Old", "Notice"}};
        // Fresh tables for each case, or the second story loaded at level 52 would still be found
        // in the level 51 case.
        session.tables = Tables(session.resRoot);
        session.tables.loadConfig(Table::Text);
        session.displayStart = {};
        const std::string body = std::string(R"({"type":"login","name":"Li","mid":"40001",)") + c.extra + "}";
        // The answer is handed straight to the callback, without the server, together with the
        // request body it belongs to.
        opening->callback(fake::answer(body, "type=LoginService.login&value=1001"));
        ASSERT_TRUE(session.user);
        c.check(session);
    }
}

TEST_F(Login, ALoginAnswerWithABadMemberChangesNothing) {
    start();
    // Only the notice title is wrong, a number where text belongs, and it stands deep in the
    // answer. The good members before it must not reach the session either: no user, the old
    // notice, and still 5.
    opening->callback(
        fake::answer(R"({"type":"login","name":"Li","mid":"40001","level":"3","activitis":[{"title":1}]})",
                     "type=LoginService.login&value=1001"));
    EXPECT_FALSE(dataManager().user);
    EXPECT_THAT(dataManager().msgs, SizeIs(1));
    EXPECT_EQ(dataManager().zhixian, 5);
}

TEST_F(Login, ANewPlayerCreatesARoleAndARefusedNameCanBeTriedAgain) {
    server.answer("LoginService.checkUser", {kCheckNew});
    // Answers are used in order: the first create is refused with a notice, the second accepted.
    server.answer("LoginService.createUser", {R"({"type":"createUser","notice":"41001"})", R"({"type":"createUser"})"});
    server.answer("LoginService.login", {kLogin});
    fake::ShownMessages shown;
    start();
    CreateRole* role = opening->getCreateRole();
    ASSERT_TRUE(runUntil([&] { return role->isVisible(); }));
    EXPECT_THAT(server.bodiesOf("LoginService.login"), IsEmpty());

    // Portrait 5 becomes the id 40005 in the request below, and the name's space and ampersand are
    // encoded so that they cannot split the body.
    role->menuNpcCallback(5);
    role->getNameField()->setString("Li Bai&");
    role->menuEnterCallback();
    // The button is off while the request runs, which keeps a second press from creating twice;
    // the spinner marks the wait.
    EXPECT_FALSE(role->getEnterButton()->isEnabled());
    ASSERT_TRUE(role->getSpinner());
    EXPECT_EQ(role->getSpinner()->getPosition(), (engine::Point{512, 288}));
    ASSERT_TRUE(sent("LoginService.createUser"));
    EXPECT_EQ(server.bodiesOf("LoginService.createUser")[0],
              "type=LoginService.createUser&value=1001,40005,Li+Bai%26&sid=S1");

    // The refusal takes the spinner away, frees the button and leaves the typed name in place for
    // another try.
    ASSERT_TRUE(runUntil([&] { return role->getSpinner() == nullptr; }));
    EXPECT_TRUE(role->getEnterButton()->isEnabled());
    EXPECT_THAT(shown.words, ElementsAre("41001"));
    EXPECT_EQ(role->getName(), "Li Bai&");

    role->menuEnterCallback();
    ASSERT_TRUE(runUntil([] { return dataManager().user != nullptr; }));
    EXPECT_THAT(server.bodiesOf("LoginService.createUser"), SizeIs(2));
}

TEST_F(Login, ACreateRequestThatComesToNothingGivesTheButtonBack) {
    for (const char* refusal : {R"({"msg":"41001"})", ""}) {  // refused, then failed (status 500)
        SCOPED_TRACE(refusal);
        server.answer("LoginService.checkUser", {kCheckNew});
        // An empty list of answers makes the server reply with status 500, so the second round
        // covers a failed request.
        server.answer("LoginService.createUser",
                      *refusal ? std::vector<std::string>{refusal} : std::vector<std::string>{});
        start();
        CreateRole* role = opening->getCreateRole();
        ASSERT_TRUE(runUntil([&] { return role->isVisible(); }));
        role->menuEnterCallback();
        ASSERT_TRUE(runUntil([&] { return role->getEnterButton()->isEnabled(); }));
        EXPECT_EQ(role->getSpinner(), nullptr);
        role->returnState();  // safe a second time, without a spinner
        // Ends this round's scene, so the next start() begins with a new opening and role screen.
        Director::instance().reset();
    }
}

TEST_F(Login, AfterAFailedLoginTheRoleScreenTriesAgainWithAFreshSession) {
    struct Case {
        const char* what;
        std::vector<std::string> bad;  // none: the server says 500
    };
    // Each answer breaks the login in another way, by content, by form, by refusal or by failure,
    // and all must end in the same state: button back, no spinner, no user.
    const Case cases[] = {
        {"a float where an integer goes", {R"({"type":"login","name":"Li","mid":"40001","level":"12","first":1.5})"}},
        {"a member missing", {R"({"type":"login","mid":"40001","level":"12"})"}},
        {"a member of the wrong type", {R"({"type":"login","name":"Li","mid":40001,"level":"12"})"}},
        {"not JSON", {R"({"type":"login","name":)"}},
        {"a refusal: the session ended", {R"({"msg":"49003"})"}},
        {"no answer", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the bodies of the round before, so the counts further down hold for one round.
        server.reset();
        // The second check hands out session S2 and says the role exists, which is what the retry
        // must build on.
        server.answer("LoginService.checkUser",
                      {kCheckNew, R"({"type":"checkUser","sessionid":"S2","uid":"1001","has":1})"});
        server.answer("LoginService.createUser", {R"({"type":"createUser"})"});
        server.answer("LoginService.login", c.bad);
        fake::ShownMessages shown;
        start();
        CreateRole* role = opening->getCreateRole();
        ASSERT_TRUE(runUntil([&] { return role->isVisible(); }));
        role->menuEnterCallback();
        // The create request succeeds before the login fails, so from here on the role exists on
        // the server.
        ASSERT_TRUE(sent("LoginService.login"));
        ASSERT_TRUE(runUntil([&] { return role->getEnterButton()->isEnabled(); }));
        EXPECT_EQ(role->getSpinner(), nullptr);
        EXPECT_FALSE(dataManager().user);

        // The back key offers to quit, as on every screen; the player stays and tries again.
        engine::handleBackKey();
        EXPECT_EQ(shown.quits, 1);
        // Replaces the bad answer, so the next login gets through.
        server.answer("LoginService.login", {kLogin});
        role->menuEnterCallback();
        EXPECT_FALSE(role->getEnterButton()->isEnabled());
        ASSERT_TRUE(runUntil([] { return dataManager().user != nullptr; }));
        // The role stands: the try asks for a new session and logs in on it, and creates nothing more.
        EXPECT_THAT(server.bodiesOf("LoginService.checkUser"), SizeIs(2));
        EXPECT_THAT(server.bodiesOf("LoginService.createUser"), SizeIs(1));
        EXPECT_EQ(server.bodiesOf("LoginService.login").back(), "type=LoginService.login&value=1001&sid=S2");
        Director::instance().reset();
        // A user or session id left over would let the next round's checks pass or fail for the
        // wrong reason.
        dataManager().user.reset();
        dataManager().setSessionId("");
    }
}

TEST_F(Login, AReturningPlayerRefusedAtLoginStartsOverAfterAPause) {
    // Two checks, two sessions: S1 is the one refused at login, and the new try must use S2.
    server.answer("LoginService.checkUser",
                  {kCheckHas, R"({"type":"checkUser","sessionid":"S2","uid":"1001","has":1})"});
    server.answer("LoginService.login", {R"({"msg":"49003"})", kLogin});
    start();
    ASSERT_TRUE(sent("LoginService.login"));
    EXPECT_FALSE(dataManager().user);
    // Game time moves only by hand, so the retry waits until the frames pass the pause; the extra
    // tenth takes it safely beyond the limit.
    frames(OpenScene::kRetrySeconds + 0.1f);
    ASSERT_TRUE(runUntil([] { return dataManager().user != nullptr; }));
    EXPECT_THAT(server.bodiesOf("LoginService.checkUser"), SizeIs(2));
    EXPECT_EQ(server.bodiesOf("LoginService.login").back(), "type=LoginService.login&value=1001&sid=S2");
}

TEST_F(Login, AClosedServerShowsItsNoticeAndTheButtonQuits) {
    // The answer carries a session and a user id beside the closed flag; the session id must not
    // be kept, and no login may follow.
    server.answer("LoginService.checkUser",
                  {R"({"type":"checkUser","flagopen":1,"remind":"Closed until noon","sessionid":"S9","uid":"9"})"});
    start();
    ASSERT_TRUE(runUntil([&] { return !labels().empty(); }));
    EXPECT_THAT(labels(), ElementsAre("Closed until noon"));
    EXPECT_EQ(dataManager().sessionid(), "");
    EXPECT_THAT(server.bodiesOf("LoginService.login"), IsEmpty());

    // Lands 50 units right and up from (514, 160), inside the quit button. The press must both
    // tell the host to close and end the director.
    tap({514 + 50, 160 + 50});
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(Director::instance().hasEnded());
}

TEST_F(Login, ACheckThatGetsNoAnswerIsTriedAgain) {
    start();  // no answer set: the server says 500
    ASSERT_TRUE(sent("LoginService.checkUser"));
    // The failed check puts up a line of text; waiting for it makes sure the failure was handled
    // before the good answers are set.
    ASSERT_TRUE(runUntil([&] { return !labels().empty(); }));
    server.answer("LoginService.checkUser", {kCheckHas});
    server.answer("LoginService.login", {kLogin});
    frames(OpenScene::kRetrySeconds + 0.1f);
    ASSERT_TRUE(runUntil([] { return dataManager().user != nullptr; }));
    EXPECT_THAT(server.bodiesOf("LoginService.checkUser"), SizeIs(2));
    EXPECT_THAT(labels(), IsEmpty()) << "the retry line goes once an answer comes";
}

TEST_F(Login, PortraitsSlideToMakeRoomForTheChosenOne) {
    start();
    CreateRole* role = opening->getCreateRole();
    role->setVisible(true);
    const auto xs = [&] {
        std::vector<float> out;
        for (int n = 1; n <= 6; ++n) out.push_back(role->getItem(n)->getPositionX());
        return out;
    };
    // The tap is placed relative to where the portrait stands now, since portraits move with each
    // choice; 0.3 seconds lets the slide finish.
    const auto choose = [&](int n) {
        const engine::Point at = role->getItem(n)->getPosition();
        tap({at.x + 55, at.y + 150});
        frames(0.3f);
    };
    // Portraits up to the chosen one pack to the left, about 118 apart, and those after it stay at
    // the right, which leaves a gap of about 432 beside the chosen one. With 1 chosen the gap runs
    // from 0 to 432, with 4 from 354 to 787.
    EXPECT_THAT(xs(), ElementsAre(0, 432, 550, 669, 787, 906));
    EXPECT_FALSE(role->getItem(1)->isEnabled());
    EXPECT_EQ(role->getName(), "LiBai");

    choose(4);
    EXPECT_THAT(xs(), ElementsAre(0, 118, 236, 354, 787, 906));
    EXPECT_EQ(role->getChoose(), 4);
    EXPECT_TRUE(role->getItem(1)->isEnabled());
    EXPECT_FALSE(role->getItem(4)->isEnabled());
    // Portrait 4 is of the other sex than 1, so the name is drawn again from the other list:
    // "LiBai" becomes "LiYue".
    EXPECT_EQ(role->getName(), "LiYue");

    role->getNameField()->setString("Typed");
    choose(2);
    // Portraits 3 and 4 slide back to the right. The fourth now rests at 668, where it stood at
    // 669 before its first move.
    EXPECT_THAT(xs(), ElementsAre(0, 118, 550, 668, 787, 906));
    EXPECT_EQ(role->getName(), "Typed") << "the sex stays, so does the name";

    choose(2);  // the chosen portrait is disabled: nothing happens
    EXPECT_EQ(role->getChoose(), 2);
    // Portrait 3 changes the sex again, so even a typed name gives way to a drawn one.
    choose(3);
    EXPECT_EQ(role->getName(), "LiBai");
}

TEST_F(Login, OnlyTheNameBandOpensTheKeyboard) {
    start();
    CreateRole* role = opening->getCreateRole();
    role->setVisible(true);
    // 97 and 34 lie above and below the band. The hit at 50 comes last, so an attached field
    // cannot spoil the two misses.
    for (const float y : {97.f, 34.f, 50.f}) {
        tap({700, y});
        EXPECT_EQ(role->getNameField()->isAttached(), y == 50.f) << y;
    }
    // Gives up the keyboard, so the field is not still attached when the scene is torn down.
    role->getNameField()->detachWithIME();
}

TEST_F(Login, WithoutANameFileTheNameStartsEmpty) {
    std::filesystem::remove(resources.root() + "/config/name.txt");
    resources.picture("npc/icon/40001.png", 4, 4);  // the fallback icon is there, and must not be read as names
    start();
    EXPECT_EQ(opening->getCreateRole()->getName(), "");
    // A new draw with no lists must also give an empty name.
    opening->getCreateRole()->changeName();
    EXPECT_EQ(opening->getCreateRole()->getName(), "");
}

TEST_F(Login, TheOpeningNeedsItsTables) {
    std::filesystem::remove(resources.root() + "/" + std::string(Tables::getPath(Table::Npc)));
    fake::CapturedLog log;
    // Without the table create() returns null, logs the missing path and sends no request.
    EXPECT_FALSE(OpenScene::create());
    EXPECT_TRUE(log.contains(Tables::getPath(Table::Npc)));
    EXPECT_THAT(server.bodies(), IsEmpty());
}

}  // namespace
}  // namespace rpg
