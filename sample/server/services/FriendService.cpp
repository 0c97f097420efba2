// The friends list: the sample world's friends of every player are the wandering rivals of the town, whom anyone
// may look up.

#include <algorithm>
#include <string>

#include "server/Services.h"
#include "server/Texts.h"

namespace server {

namespace {

constexpr std::size_t kMaxFriends = 12;
// Text ids of a friend request's outcome.
constexpr const char* kRequestSent = "49621";
constexpr const char* kAskedAlready = "49622";
constexpr const char* kNotYourself = "49623";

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

/// A friend request from a profile: the values are the player and the other player. Each player is asked once.
void addFirend(Exchange& ex) {
    Player& me = ex.me();
    const std::string& other = ex.value(1);
    const Player* asked = ex.world.find(other);
    if (asked == nullptr || !asked->hasRole()) return ex.refuse(text::kNoPlayer);
    if (asked->uid == me.uid) return ex.refuse(kNotYourself);
    if (std::ranges::find(me.friendRequests, other) != me.friendRequests.end()) return ex.refuse(kAskedAlready);
    me.friendRequests.push_back(other);
    ex.out().set("notice", kRequestSent);
}

const Registration kFriend("FriendService", {{"getFriendList", getFriendList}, {"addFirend", addFirend}});

}  // namespace

}  // namespace server
