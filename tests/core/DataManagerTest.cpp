/*
 * Checks how a session sends requests and what it makes of the answers. Requests leave through
 * call(), callWait() or callFight(), and parserCallback() sorts what comes back into usable,
 * refused, dropped or failed. Two gates hold requests back: a waiting slot, which an answer to
 * another request can free as well, and canFight, which opens again when a battle request leads to
 * no battle. Fakes record the requests sent, the messages shown and the lines logged.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "core/DataManager.h"

namespace rpg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Outcome = Answer::Outcome;

class Session : public ::testing::Test {
protected:
    Session() {
        session.setHttpClient(&http);
        session.setServerBase("http://127.0.0.1:8080");
    }

    fake::RecordingHttp http;
    fake::ShownMessages shown;
    DataManager session;
};

TEST_F(Session, RequestsGoToTheServiceAndCarryTheSessionOnceThereIsOne) {
    session.call(Request::of("LoginService.checkUser", "uin", "947"));
    // Set between the two calls to show that the id is looked up per request: the first body has
    // no sid part at all, the second ends with it.
    session.setSessionId("s3cr3t");
    session.call(Request::of("LoginService.login", "1001"));

    const auto sent = http.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:8080/php/game/index.php");
    EXPECT_EQ(sent[0].body, "type=LoginService.checkUser&value=uin,947");
    EXPECT_EQ(sent[1].body, "type=LoginService.login&value=1001&sid=s3cr3t");
}

TEST_F(Session, OnlyOneWaitingRequestIsOutAndAnyAnswerEndsIt) {
    EXPECT_TRUE(session.callWait(Request::of("A.first")));
    // A request held back is discarded, not queued: A.second is absent from the bodies compared at
    // the end.
    EXPECT_FALSE(session.callWait(Request::of("A.second")));
    session.call(Request::of("A.plain"));
    EXPECT_TRUE(session.isWaiting());

    // This answers A.plain, not the A.first that took the slot, and frees the slot nevertheless.
    session.parserCallback(fake::answer(R"({"type":"plain"})", "type=A.plain&value="));
    EXPECT_FALSE(session.isWaiting());
    EXPECT_TRUE(session.callWait(Request::of("A.third")));
    session.parserCallback(fake::failure());
    EXPECT_TRUE(session.callWait(Request::of("A.fourth")));

    EXPECT_THAT(
        http.bodies(),
        ElementsAre("type=A.first&value=", "type=A.plain&value=", "type=A.third&value=", "type=A.fourth&value="));
}

TEST_F(Session, PreParseShowsMessagesAndSaysWhatTheScreenGets) {
    struct Case {
        const char* data;
        Outcome outcome;
        std::vector<std::string> words;
        const char* textId = "";
    };
    // A "msg" refuses the answer even when usable data comes with it, while a "notice" is shown
    // and lets the answer through. A field of the wrong type, a top level that is no object, or
    // text that is no JSON drops the answer, and then nothing is shown.
    const Case cases[] = {
        {R"({"type":"x","msg":"41002","info":{"gold":5}})", Outcome::Refused, {"41002"}, "41002"},
        {R"({"type":"x","notice":"40100","info":{"gold":5}})", Outcome::Usable, {"40100"}},
        {R"({"type":"x"})", Outcome::Usable, {}},
        {R"({"type":"x","msg":41002})", Outcome::Dropped, {}},
        {R"({"type":"x","notice":["40100"]})", Outcome::Dropped, {}},
        {R"({"type":"x","info":"gold"})", Outcome::Dropped, {}},
        {R"([{"msg":"41002"}])", Outcome::Dropped, {}},
        {"<html>502</html>", Outcome::Dropped, {}},
        {"", Outcome::Dropped, {}},
    };
    for (const auto& c : cases) {
        shown.words.clear();
        session.callWait(Request::of("A.b"));
        const Answer answer = session.parserCallback(fake::answer(c.data, "type=A.b&value="));
        EXPECT_EQ(answer.outcome, c.outcome) << c.data;
        // Only a usable answer keeps its body, so a screen cannot read the gold out of a refused
        // one.
        EXPECT_EQ(answer.body, c.outcome == Outcome::Usable ? c.data : "") << c.data;
        EXPECT_EQ(answer.textId, c.textId) << c.data;
        EXPECT_EQ(answer.request, "type=A.b&value=") << c.data;
        EXPECT_EQ(shown.words, c.words) << c.data;
        EXPECT_FALSE(session.isWaiting()) << c.data;
    }
}

TEST_F(Session, AFailedRequestIsLoggedAndShowsNothing) {
    fake::CapturedLog log;
    session.setSessionId("s3cr3t");
    session.callWait(Request::of("A.b"));
    // The failed request carries the session id, which must not reach the log along with the
    // failure.
    const Answer answer = session.parserCallback(fake::failure("type=A.b&value=&sid=s3cr3t"));
    EXPECT_EQ(answer.outcome, Outcome::Failed);
    EXPECT_THAT(log.lines(), ElementsAre("response failed"));
    EXPECT_THAT(shown.words, IsEmpty());
    EXPECT_FALSE(session.isWaiting());
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST_F(Session, DeepNestingIsDroppedWithoutExhaustingTheStack) {
    // A parser that calls itself for each bracket would run out of stack here. The first text
    // never closes its brackets; the second is balanced, so its syntax alone would not stop a
    // parser early.
    const std::string deep(2'000'000, '[');
    EXPECT_EQ(session.parserCallback(fake::answer(deep)).outcome, Outcome::Dropped);
    const std::string closed = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_EQ(session.parserCallback(fake::answer(closed)).outcome, Outcome::Dropped);
}

TEST_F(Session, BattleRequestGoesOutOnlyWhenItMayAndComesBackOnEveryDeadEnd) {
    session.setSessionId("S1");
    const auto fight = Request::fromBody("type=StoryService.fightStory&value=1001,7&sid=S1");  // as answers carry it
    const auto sent = Request::of("StoryService.fightStory", "1001", 7);
    // Runs one battle request to a dead end. Each round starts with a callFight() that must
    // succeed, so it also proves that the round before left both gates open. A failed ASSERT
    // leaves only this lambda, not the test.
    const auto endsWithoutBattle = [&](auto&& end) {
        ASSERT_TRUE(session.callFight(sent));
        EXPECT_FALSE(session.canFight);
        EXPECT_FALSE(session.callFight(sent)) << "a second battle while one is out";
        end();
        EXPECT_TRUE(session.canFight);
    };
    endsWithoutBattle([&] { session.parserCallback(fake::failure(fight.body())); });
    endsWithoutBattle([&] { session.parserCallback(fake::answer(R"({"msg":"41001"})", fight.body())); });
    endsWithoutBattle([&] { session.parserCallback(fake::answer("{", fight.body())); });
    // Here the answer itself is good, and settleFight() with false reports that no battle came of
    // it.
    endsWithoutBattle([&] {
        ASSERT_TRUE(session.parserCallback(fake::answer(R"({"type":"fightStory"})", fight.body())).usable());
        session.settleFight(fight.body(), false);
    });

    // An answer to another request leaves the battle outstanding; a battle that starts keeps the gate shut.
    ASSERT_TRUE(session.callFight(sent));
    // The failure frees the waiting slot, but its request is not the battle's, so canFight stays
    // false.
    session.parserCallback(fake::failure("type=HeroService.getFight&value="));
    session.settleFight("type=HeroService.getFight&value=", false);
    EXPECT_FALSE(session.canFight);
    session.callWait(Request::of("A.b"));  // the gate is open again after the failure above
    session.settleFight(fight.body(), true);
    EXPECT_FALSE(session.canFight);

    // A battle request held back by another waiting request does not close the gate.
    session.canFight = true;
    // A.b still holds the waiting slot, because settleFight() does not count as an answer. The
    // refusal therefore comes from that slot alone, and canFight must keep the value set above.
    EXPECT_FALSE(session.callFight(sent));
    EXPECT_TRUE(session.canFight);
}

}  // namespace
}  // namespace rpg
