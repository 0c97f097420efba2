#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

TEST(ServerThreads, SeveralPlayersPlayAtOnceEachWithTheirOwnState) {
    Served served;
    constexpr int kPlayers = 4;
    std::vector<std::string> stories(kPlayers), silver(kPlayers);
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back([&, i] {
            const Role role = served.newRole("phone-" + std::to_string(i), "Player" + std::to_string(i));
            served.call(role, "StoryService.playStory", role.uid + ",30001");
            for (int trip = 0; trip < 3; ++trip) served.call(role, "BoatService.boatWork", role.uid);
            const auto player = served.call(role, "LoginService.login", role.uid);
            stories[i] = text(player, "story");
            silver[i] = text(player, "silver");
        });
    }
    for (std::thread& player : players) player.join();
    // Each moved on one step and had the boat out once: the rest of its trips waited for the rest.
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(stories[i], "30002") << i;
        EXPECT_EQ(silver[i], "1550") << i;
    }
}

}  // namespace servertest
