// The friends list: the sample world's friends of every player are the wandering rivals of the town, whom anyone
// may look up.

#include <algorithm>
#include <string>

#include "server/Services.h"

namespace server {

namespace {

constexpr std::size_t kMaxFriends = 12;

void getFriendList(Exchange& ex) {
    const auto& rivals = ex.world.rivals();
    const std::size_t count = std::min(rivals.size(), kMaxFriends);
    ex.out().array("friends", [&](JsonOut& list) {
        for (std::size_t i = 0; i < count; ++i) {
            const Player& rival = *rivals[i];
            if (rival.uid == ex.me().uid) continue;
            list.pushObject([&](JsonOut& one) {
                one.set("frienduid", rival.uid).set("name", rival.name).set("level", std::to_string(rival.level));
            });
        }
    });
}

const Registration kFriend("FriendService", {{"getFriendList", getFriendList}});

}  // namespace

}  // namespace server
