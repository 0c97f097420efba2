#include <cstdio>
#include <random>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Served.h"

namespace servertest {

namespace {

using rapidjson::Value;

void expectStrings(const Value& object, std::initializer_list<const char*> members) {
    for (const char* member : members) EXPECT_TRUE(object.HasMember(member) && object[member].IsString()) << member;
}

void expectIntegers(const Value& object, std::initializer_list<const char*> members) {
    for (const char* member : members) EXPECT_TRUE(object.HasMember(member) && object[member].IsInt()) << member;
}

/// The state word behind one output of a 64-bit Mersenne twister: its tempering undone, step by step from the last.
std::uint64_t untemper(std::uint64_t y) {
    y ^= y >> 43;
    y ^= (y << 37) & 0xfff7eee000000000ull;
    std::uint64_t x = y;
    for (int i = 0; i < 4; ++i) x = y ^ ((x << 17) & 0x71d67fffeda60000ull);
    y = x;
    for (int i = 0; i < 3; ++i) x = y ^ ((x >> 29) & 0x5555555555555555ull);
    return x;
}

std::string hex(std::uint64_t bits) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string serialized(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

std::string sessionOf(Served& served, const std::string& uin) {
    return text(served.post("type=LoginService.checkUser&value=" + uin + ",947"), "sessionid");
}

}  // namespace

TEST(Login, ANewUserCreatesARoleAndLogsInWithTheWholePlayer) {
    Served served;
    const auto first = served.post("type=LoginService.checkUser&value=phone-1,947");
    EXPECT_STREQ(first["type"].GetString(), "checkUser");
    EXPECT_EQ(first["has"].GetInt(), 0);
    const Role role{text(first, "uid"), text(first, "sessionid")};
    EXPECT_EQ(role.sid.size(), 32u);

    // A space, an ampersand and a non-ASCII name survive the form encoding.
    EXPECT_FALSE(served.call(role, "LoginService.createUser", role.uid + ",40002,A+%26+%E6%B1%9F").HasMember("msg"));

    // The next start finds the role, under a new session.
    const auto again = served.post("type=LoginService.checkUser&value=phone-1,947");
    EXPECT_EQ(again["has"].GetInt(), 1);
    EXPECT_EQ(text(again, "uid"), role.uid);
    EXPECT_NE(text(again, "sessionid"), role.sid);
    EXPECT_EQ(text(served.call(role, "LoginService.login", role.uid), "msg"), "49003");

    const Role current{role.uid, text(again, "sessionid")};
    const auto player = served.call(current, "LoginService.login", current.uid);
    EXPECT_EQ(text(player, "type"), "login");
    EXPECT_EQ(text(player, "name"), "A & 江");
    EXPECT_EQ(text(player, "mid"), "40002");
    EXPECT_EQ(text(player, "level"), "1");
    EXPECT_EQ(text(player, "story"), "30001");
    EXPECT_EQ(text(player, "gold"), "0");  // a brand-new role, whom the opening talk waits for
    expectStrings(player, {"id", "exp", "silver", "physical", "power", "social", "ganwu", "vip", "car", "server",
                           "seat", "gmid"});
    expectIntegers(player, {"zhanli", "first", "gift", "rcvTime"});
    EXPECT_FALSE(player.HasMember("zhixian"));
    EXPECT_FALSE(player.HasMember("xiulian"));
    ASSERT_TRUE(player["activitis"].IsArray());
    ASSERT_FALSE(player["activitis"].Empty());
    expectStrings(player["activitis"][0], {"title", "content"});
}

TEST(Login, ASessionCannotBeForeseenFromTheSessionsBeforeIt) {
    Served served;
    // A generator seeded once gives itself away: 312 outputs of a 64-bit twister are its whole state. An attacker
    // logs in under throwaway names, rebuilds it from their sessions and tries the next player's.
    std::vector<std::uint64_t> words;
    std::set<std::string> sessions;
    for (int i = 0; i < 156; ++i) {
        const std::string sid = sessionOf(served, "throwaway-" + std::to_string(i));
        ASSERT_THAT(sid, testing::MatchesRegex("[0-9a-f]{32}"));  // 128 bits
        sessions.insert(sid);
        words.push_back(std::stoull(sid.substr(0, 16), nullptr, 16));
        words.push_back(std::stoull(sid.substr(16), nullptr, 16));
    }
    EXPECT_EQ(sessions.size(), 156u);
    std::stringstream state;
    for (const std::uint64_t word : words) state << untemper(word) << ' ';
    std::mt19937_64 clone;
    state >> clone;
    std::string foreseen = hex(clone());
    foreseen += hex(clone());
    EXPECT_NE(sessionOf(served, "victim"), foreseen);

    // Nor does the seed of the battles tell the sessions: two servers of one seed give different ones.
    server::Settings seeded;
    seeded.seed = 7;
    Served first(seeded), second(seeded);
    EXPECT_NE(sessionOf(first, "phone-1"), sessionOf(second, "phone-1"));
}

TEST(Login, LoggingInAgainLeavesTheSeededBattlesAsTheyWere) {
    server::Settings seeded;
    seeded.seed = 7;
    const auto fight = [&](int logins) {
        Served served(seeded);
        Role role = served.newRole("phone-1", "Hero");
        for (int i = 0; i < logins; ++i) role.sid = sessionOf(served, "phone-1");
        const auto answer = served.call(role, "RankPKService.meetPk", role.uid + ",10001");
        EXPECT_TRUE(answer.HasMember("pk"));
        return answer.HasMember("pk") ? serialized(answer["pk"]) : std::string();
    };
    EXPECT_EQ(fight(0), fight(20));
}

TEST(Login, ARefusedNameIsANoticeAndLeavesTheAccountWithoutARole) {
    Served served;
    served.newRole("phone-1", "Taken");
    const auto check = served.post("type=LoginService.checkUser&value=phone-2,947");
    const Role role{text(check, "uid"), text(check, "sessionid")};

    const std::pair<const char*, const char*> cases[] = {
        {"Taken", "41007"},
        {"", "49006"},
        // The comma is escaped, so the name is one value that holds a comma, which names may not.
        {"Li%2CBai", "49006"},
        {"Li%0ABai", "49006"},
        {"Li%E6%B1", "49006"},  // a character cut short
        {"Twenty-five+bytes+is+long", "41011"},
    };
    for (const auto& [name, notice] : cases) {
        const auto answer = served.call(role, "LoginService.createUser", role.uid + ",40001," + name);
        EXPECT_EQ(text(answer, "type"), "createUser") << name;
        EXPECT_EQ(text(answer, "notice"), notice) << name;
    }
    EXPECT_EQ(text(served.call(role, "LoginService.login", role.uid), "msg"), "49004");
    EXPECT_EQ(text(served.call(role, "LoginService.createUser", role.uid + ",40007,Fine"), "msg"), "49001");
}

TEST(Login, AClosedServerAnswersTheCheckWithItsNotice) {
    server::Settings settings;
    settings.closedNotice = "Back at noon";
    Served served(settings);
    const auto answer = served.post("type=LoginService.checkUser&value=phone-1,947");
    EXPECT_EQ(text(answer, "type"), "checkUser");
    EXPECT_TRUE(answer.HasMember("flagopen"));
    EXPECT_EQ(text(answer, "remind"), "Back at noon");
    EXPECT_FALSE(answer.HasMember("sessionid"));
}

TEST(Login, ARoleMadeAtAHigherLevelHasTheGearAndMoneyOfThatLevel) {
    server::Settings settings;
    settings.startLevel = 20;
    Served served(settings);
    const Role role = served.newRole("phone-1", "Veteran");
    const auto player = served.call(role, "LoginService.login", role.uid);
    EXPECT_EQ(text(player, "level"), "20");
    EXPECT_NE(text(player, "gold"), "0");
    EXPECT_NE(text(player, "story"), "30001");
    // The role and both recruits of the tables stand in the line-up.
    const auto fight = served.call(role, "RankPKService.meetPk", role.uid + ",10001");
    EXPECT_EQ(fight["pk"]["left"].Size(), 3u);
}

TEST(Login, AnAreaAnswerNamesAtMostTheWalkersATownKeepsTheLatestFirst) {
    Served served;
    std::vector<Role> walkers;
    for (int i = 0; i < 60; ++i) {
        walkers.push_back(served.newRole("phone-" + std::to_string(i), "Walker" + std::to_string(i)));
        served.call(walkers.back(), "LoginService.getUserRound", walkers.back().uid + ",10000");
    }
    const Role newcomer = served.newRole("phone-new", "Newcomer");
    const auto answer = served.call(newcomer, "LoginService.getUserRound", newcomer.uid + ",10000");
    ASSERT_TRUE(answer.HasMember("user") && answer["user"].IsArray());
    const auto& users = answer["user"].GetArray();
    EXPECT_EQ(users.Size(), 50u);
    std::set<std::string> ids;
    for (const auto& user : users) ids.insert(text(user, "id"));
    EXPECT_EQ(ids.size(), users.Size()) << "nobody twice";
    EXPECT_TRUE(ids.contains(walkers.back().uid)) << "the last to come is there";
    EXPECT_FALSE(ids.contains(walkers.front().uid)) << "the first to come made way";
    EXPECT_FALSE(ids.contains(newcomer.uid));
}

TEST(Requests, EveryRequestButTheCheckNeedsTheSessionOfItsPlayer) {
    Served served;
    const Role mine = served.newRole("phone-1", "Mine");
    const Role theirs = served.newRole("phone-2", "Theirs");
    const std::string cases[] = {
        "type=HeroService.getFight&value=" + mine.uid,
        "type=HeroService.getFight&value=" + mine.uid + "&sid=",
        "type=HeroService.getFight&value=" + mine.uid + "&sid=0123456789abcdef0123456789abcdef",
        "type=HeroService.getFight&value=" + mine.uid + "&sid=" + theirs.sid,
        "type=HeroService.getFight&value=&sid=" + mine.sid,
    };
    for (const std::string& body : cases) {
        const auto answer = served.post(body);
        EXPECT_EQ(text(answer, "msg"), "49003") << body;
        EXPECT_FALSE(answer.HasMember("info")) << body;
    }
    const auto mineAnswer = served.call(mine, "HeroService.getFight", mine.uid);
    EXPECT_EQ(text(mineAnswer, "type"), "getFight");
    EXPECT_GT(mineAnswer["info"]["zhanli"].GetInt(), 0);
}

TEST(Requests, WhatCannotBeReadGetsAnErrorAnswer) {
    Served served;
    const std::string cases[] = {
        "",
        "garbage",
        "value=1",
        "type=LoginService",
        "type=.checkUser",
        "type=Login%Service.checkUser",
        "type=LoginService.checkUser&type=LoginService.login",
        "type=LoginService.checkUser&value=%G1,947",
        "type=LoginService.checkUser&value=%4",
        "type=Nobody.nothing&value=1",
        std::string("type=LoginService.check\0User&value=1,947", 40),
        "type=LoginService.checkUser&value=" + std::string(100000, 'x') + ",947",
    };
    for (const std::string& body : cases) {
        const auto answer = served.post(body);
        EXPECT_EQ(text(answer, "type"), "error") << body;
        EXPECT_THAT(text(answer, "msg"), testing::AnyOf("49001", "49002")) << body;
    }
    // A wrong client code is refused; the right one still works after all that.
    EXPECT_EQ(text(served.post("type=LoginService.checkUser&value=phone-1,946"), "msg"), "49021");
    EXPECT_EQ(served.post("type=LoginService.checkUser&value=phone-1,947")["has"].GetInt(), 0);
}

}  // namespace servertest
