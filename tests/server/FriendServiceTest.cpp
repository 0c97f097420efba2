#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

TEST(FriendService, EveryFriendHasAnIdANameAndALevelAsText) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto answer = served.call(role, "FriendService.getFriendList", role.uid);
    EXPECT_EQ(text(answer, "type"), "getFriendList");
    ASSERT_TRUE(answer["friends"].IsArray());
    ASSERT_GT(answer["friends"].Size(), 0u);
    for (const auto& one : answer["friends"].GetArray()) {
        EXPECT_NE(text(one, "frienduid"), role.uid);
        EXPECT_NE(text(one, "name"), "<missing>");
        EXPECT_GT(std::stoi(text(one, "level")), 0);
    }
}

}  // namespace servertest
