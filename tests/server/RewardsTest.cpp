#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

TEST(Rewards, ABranchRunIsSpedUpWithGoldAndCollectedOnce) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    EXPECT_EQ(text(served.call(role, "BranchService.finish", role.uid), "msg"), "41012");

    // 400 seconds left cost 400 / 40 + 1 gold.
    served.change(role, [&](server::Player& player) { player.branchEnd = 1000 + 400; });
    EXPECT_EQ(served.call(role, "LoginService.login", role.uid)["zhixian"].GetInt(), 400);
    EXPECT_EQ(text(served.call(role, "BranchService.getGift", role.uid), "msg"), "41012");
    EXPECT_EQ(text(served.call(role, "BranchService.finish", role.uid), "msg"), "41002");
    served.change(role, [](server::Player& player) { player.gold = 11; });
    const auto finished = served.call(role, "BranchService.finish", role.uid);
    EXPECT_EQ(text(finished["info"], "gold"), "-11");
    EXPECT_EQ(served.call(role, "GoldService.getGoldNumber", role.uid)["gold"].GetInt(), 0);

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
    EXPECT_EQ(text(served.call(role, "LoginService.getHighGift", role.uid), "msg"), "49017");
}

}  // namespace servertest
