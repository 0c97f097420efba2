// The leaderboards: every role by level, by combat power and by how far it has come in the story.

#include <algorithm>

#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

// Answers one request with three arrays, "level", "zhanli" and "story", all built from a single
// list of the players who have a role. The first two keep the order in which the world lists the
// players, while the third is written from a sorted copy. Nothing in the world is changed; combat
// power is worked out afresh for each row.
void getOrderInfo(Exchange& ex) {
    const Tables& tables = ex.world.tables();
    std::vector<const Player*> roles;
    // The reference matters: the address kept must be that of the world's own player, as a copy
    // would be gone after its turn of the loop.
    for (const Player& player : ex.world.players())
        if (player.hasRole()) roles.push_back(&player);
    const auto model = [](const Player& player) {
        const Hero* lead = player.lead();
        return lead != nullptr ? lead->mid : player.mid;
    };

    ex.out().array("level", [&](JsonOut& list) {
        for (const Player* player : roles) {
            list.pushObject([&](JsonOut& one) {
                one.set("uid", player->uid)
                    .set("level", std::to_string(player->level))
                    .set("name", player->name)
                    .set("mid", model(*player));
            });
        }
    });
    ex.out().array("zhanli", [&](JsonOut& list) {
        for (const Player* player : roles) {
            list.pushObject([&](JsonOut& one) {
                one.set("uid", player->uid)
                    .set("mid", model(*player))
                    .set("level", std::to_string(player->level))
                    .set("zhanli", std::to_string(combatPower(tables, *player)))
                    .set("name", player->name);
            });
        }
    });
    // The board shows the list from its end: the furthest in the story go last.
    std::vector<const Player*> byStory = roles;
    // The story ids are compared as numbers, so "90" comes before "100", which a text comparison
    // would reverse. Text that does not start with a number counts as 0 and goes first, and ties
    // keep the order of the roles.
    std::ranges::stable_sort(byStory, {}, [](const Player* player) { return std::atoi(player->story.c_str()); });
    ex.out().array("story", [&](JsonOut& list) {
        for (const Player* player : byStory) {
            list.pushObject([&](JsonOut& one) {
                one.set("uid", player->uid)
                    .set("mid", model(*player))
                    .set("name", player->name)
                    .set("level", std::to_string(player->level))
                    .set("tid", tables.storyStep(player->story).text("target"));
            });
        }
    });
}

const Registration kOrder("OrderService", {{"getOrderInfo", getOrderInfo}});

}  // namespace

}  // namespace server
