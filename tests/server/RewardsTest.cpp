/*
 * Plays reward and purchase requests against a server run inside the test and checks the codes,
 * prices and counters in its answers. Each test builds its own Served, so players and clock start
 * afresh, then makes a role and sends requests through call(). Where a request needs a level, gold
 * or a run under way, change() writes it straight into the player between requests. A refusal is
 * read as a code in "msg", a success from the members of the answer.
 */
#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

// The server's clock stands at 1000 until wait() moves it, so the 400 seconds left stay 400
// through all these requests.
TEST(Rewards, ABranchRunIsSpedUpWithGoldAndCollectedOnce) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    EXPECT_EQ(text(served.call(role, "BranchService.finish", role.uid), "msg"), "41012");

    // 400 seconds left cost 400 / 40 + 1 gold.
    served.change(role, [&](server::Player& player) { player.branchEnd = 1000 + 400; });
    EXPECT_EQ(served.call(role, "LoginService.login", role.uid)["zhixian"].GetInt(), 400);
    EXPECT_EQ(text(served.call(role, "BranchService.getGift", role.uid), "msg"), "41012");
    // Refused for want of gold, which must leave the run under way: the paid finish below acts on
    // the same one.
    EXPECT_EQ(text(served.call(role, "BranchService.finish", role.uid), "msg"), "41002");
    served.change(role, [](server::Player& player) { player.gold = 11; });
    const auto finished = served.call(role, "BranchService.finish", role.uid);
    EXPECT_EQ(text(finished["info"], "gold"), "-11");
    EXPECT_EQ(served.call(role, "GoldService.getGoldNumber", role.uid)["gold"].GetInt(), 0);

    // The clock has not moved since the gift was refused above, so it is the payment that makes it
    // collectable.
    const auto gift = served.call(role, "BranchService.getGift", role.uid);
    EXPECT_GT(gift["info"]["oriexp"].GetInt(), 0);
    EXPECT_GT(gift["info"]["silver"].GetInt(), 0);
    EXPECT_EQ(text(served.call(role, "BranchService.getGift", role.uid), "msg"), "41012");
    EXPECT_FALSE(served.call(role, "LoginService.login", role.uid).HasMember("zhixian"));
}

TEST(Rewards, TheLevelThirtyTwoGiftIsForThatLevelAndOnlyOnce) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    EXPECT_EQ(text(served.call(role, "LoginService.getHighGift", role.uid), "msg"), "41009");
    served.change(role, [](server::Player& player) { player.level = 32; });
    const auto gift = served.call(role, "LoginService.getHighGift", role.uid);
    EXPECT_TRUE(gift["info"].IsObject());
    EXPECT_EQ(served.call(role, "LoginService.login", role.uid)["gift"].GetInt(), 1);
    // A second try gets another code than a wrong level does, so the two refusals can be told
    // apart.
    EXPECT_EQ(text(served.call(role, "LoginService.getHighGift", role.uid), "msg"), "49017");
}

TEST(Rewards, TheShopCountsEachRowsSalesForTheDayAndRefusesWhatCannotBePaid) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    served.change(role, [](server::Player& player) { player.gold = 35; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text(served.call(role, "ShopService.buy", role.uid + ",3"), "kind"), "3");
    const auto info = served.call(role, "ShopService.getShopInfo", role.uid);
    EXPECT_EQ(text(info, "social"), "3");
    EXPECT_EQ(text(info, "silver"), "0");
    // Stamina cost 5, 10 and 15: the fourth would cost 20 and the player has 5 left.
    EXPECT_EQ(text(served.call(role, "ShopService.buy", role.uid + ",3"), "msg"), "41002");
    EXPECT_EQ(text(served.call(role, "ShopService.buy", role.uid + ",7"), "msg"), "49001");

    // The 5 gold left cover this row's price of 2, and its count starts at 1 although stamina was
    // bought three times: rows are counted apart.
    const auto silver = served.call(role, "ShopService.buy", role.uid + ",1");
    EXPECT_EQ(silver["count"].GetInt(), 1);
    EXPECT_EQ(text(silver["info"], "gold"), "-2");
    // A full 24 hours crosses a day boundary whatever the hour the clock started at.
    served.wait(24 * 3600);
    EXPECT_EQ(text(served.call(role, "ShopService.getShopInfo", role.uid), "social"), "0") << "a new day";
}

TEST(Rewards, OnlyARoleMadeAsAVipTakesTheVipGiftAndBuysTours) {
    Served plain;
    const Role player = plain.newRole("phone-1", "Hero");
    EXPECT_EQ(text(plain.call(player, "VipUserService.receiveDailyVipGift", player.uid), "msg"), "49044");
    EXPECT_EQ(text(plain.call(player, "TourService.buyTourCount", player.uid + ",201"), "msg"), "49804");

    // The VIP level is a setting of the server, so this half needs a second one; its world is
    // separate, which lets it use "phone-1" again.
    server::Settings settings;
    settings.startVip = 1;
    Served served(settings);
    const Role role = served.newRole("phone-1", "Hero");
    EXPECT_EQ(text(served.call(role, "LoginService.login", role.uid), "vip"), "1");
    EXPECT_EQ(served.call(role, "VipUserService.receiveDailyVipGift", role.uid)["flag"].GetInt(), 1);
    served.change(role, [](server::Player& me) { me.gold = 1000; });
    EXPECT_EQ(text(served.call(role, "TourService.buyTourCount", role.uid + ",201"), "seat"), "201");
}

}  // namespace servertest
