#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

namespace {

using rapidjson::Value;

const Value* prisoner(const Value& answer, const std::string& id) {
    for (const Value& one : answer["outside"].GetArray()) {
        if (text(one, "id") == id) return &one;
    }
    return nullptr;
}

}  // namespace

TEST(Estate, TheBoatWorksAsOftenAsTheVipLevelAllowsAndRestsBetweenTrips) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto before = served.call(role, "BoatService.getBoatInfo", role.uid);
    EXPECT_EQ(before["boat"]["count"].GetInt(), 0);
    EXPECT_EQ(before["boat"]["cold"].GetInt(), 0);

    const auto trip = served.call(role, "BoatService.boatWork", role.uid);
    EXPECT_EQ(trip["count"].GetInt(), 1);
    EXPECT_EQ(trip["cold"].GetInt(), 1800);
    EXPECT_GT(trip["info"]["silver"].GetInt(), 0);

    const auto resting = served.call(role, "BoatService.boatWork", role.uid);
    EXPECT_EQ(text(resting, "type"), "boatWork");
    EXPECT_EQ(text(resting, "msg"), "49011");
    EXPECT_FALSE(resting.HasMember("info"));

    served.wait(600);
    const auto later = served.call(role, "BoatService.getBoatInfo", role.uid);
    EXPECT_EQ(later["boat"]["count"].GetInt(), 1);
    EXPECT_EQ(later["boat"]["cold"].GetInt(), 1200);
    EXPECT_GT(later["boat"]["coldState"].GetInt(), 0);

    // Parameter row 8100 allows a VIP-0 player two trips.
    served.wait(1200);
    EXPECT_EQ(served.call(role, "BoatService.boatWork", role.uid)["count"].GetInt(), 2);
    served.wait(1800);
    EXPECT_EQ(text(served.call(role, "BoatService.boatWork", role.uid), "msg"), "49010");
}

TEST(Estate, PrisonersWorkForTheHallWhoseStoresPayForItsNextLevel) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto hall = served.call(role, "HallService.getHallInfo", role.uid);
    EXPECT_EQ(text(hall["hall"], "hall"), "6001");
    EXPECT_EQ(text(hall["hall"], "mu"), "0");
    ASSERT_TRUE(hall["outside"].IsArray());
    ASSERT_GE(hall["outside"].Size(), 2u);
    const std::string first = text(hall["outside"][0], "id");
    const std::string second = text(hall["outside"][1], "id");
    for (const Value& one : hall["outside"].GetArray()) {
        for (const char* member : {"id", "uid", "name", "level", "mid", "work"}) EXPECT_TRUE(one[member].IsString());
        EXPECT_EQ(one["time"].GetInt(), 0);
    }

    // Level 6001 costs 300 wood, which the stores lack.
    EXPECT_EQ(text(served.call(role, "HallService.upgradeHall", role.uid), "msg"), "49012");

    EXPECT_EQ(text(served.call(role, "HallService.doWork", role.uid + "," + first + ",1"), "work"), "1");
    EXPECT_EQ(text(served.call(role, "HallService.doWork", role.uid + "," + first + ",2"), "msg"), "49014");
    EXPECT_EQ(text(served.call(role, "HallService.doWork", role.uid + "," + second + ",4"), "msg"), "49001");
    served.wait(3600);
    const auto working = served.call(role, "HallService.getHallInfo", role.uid);
    EXPECT_EQ(text(*prisoner(working, first), "work"), "1");
    EXPECT_EQ((*prisoner(working, first))["time"].GetInt(), 3 * 3600);
    EXPECT_EQ(text(served.call(role, "HallService.finishWork", role.uid + "," + first), "msg"), "49014");

    served.wait(3 * 3600);
    const auto done = served.call(role, "HallService.finishWork", role.uid + "," + first);
    EXPECT_EQ(text(done, "type"), "finishWork");
    EXPECT_EQ(done["info"]["mu"].GetInt(), 300);
    EXPECT_EQ(text(done["hall"], "mu"), "300");
    EXPECT_EQ(text(*prisoner(done, first), "work"), "0");

    const auto upgraded = served.call(role, "HallService.upgradeHall", role.uid);
    EXPECT_EQ(upgraded["info"]["mu"].GetInt(), -300);
    EXPECT_EQ(text(upgraded, "hall"), "6002");
    EXPECT_EQ(text(served.call(role, "HallService.getHallInfo", role.uid)["hall"], "mu"), "0");
    EXPECT_EQ(text(served.call(role, "HallService.upgradeHall", role.uid), "msg"), "49013");

    EXPECT_EQ(served.call(role, "HallService.freePrisoner", role.uid + "," + second)["result"].GetInt(), 1);
    EXPECT_EQ(prisoner(served.call(role, "HallService.getHallInfo", role.uid), second), nullptr);
    EXPECT_EQ(text(served.call(role, "HallService.freePrisoner", role.uid + "," + second), "msg"), "49015");
}

TEST(Estate, TheOnlineRewardWaitsForItsTime) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto player = served.call(role, "LoginService.login", role.uid);
    ASSERT_EQ(text(player, "seat"), "1");
    EXPECT_EQ(player["rcvTime"].GetInt(), 60);  // parameter row 7001
    EXPECT_EQ(text(player, "gmid"), "7001");

    EXPECT_EQ(text(served.call(role, "GiftService.onlinePrise", role.uid + ",1"), "msg"), "41012");
    served.wait(60);
    EXPECT_EQ(text(served.call(role, "GiftService.onlinePrise", role.uid + ",2"), "msg"), "49017");
    const auto taken = served.call(role, "GiftService.onlinePrise", role.uid + ",1");
    EXPECT_EQ(text(taken, "seat"), "2");
    EXPECT_EQ(text(taken["info"], "gold"), "20");  // reward set 7002
    EXPECT_EQ(text(taken, "gmid"), "7002");
    EXPECT_EQ(text(served.call(role, "GoldService.getGoldNumber", role.uid), "type"), "getGoldNumber");
    EXPECT_EQ(served.call(role, "GoldService.getGoldNumber", role.uid)["gold"].GetInt(), 20);
}

}  // namespace servertest
