// The arena's score board: every role on the ladder with its score and combat power, best score first.

#include <algorithm>

#include "sample/server/Ladder.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

void getRankOrder(Exchange& ex) {
    auto ranked = ladder(ex.world);
    std::ranges::stable_sort(ranked, std::greater{}, &Player::arenaScore);
    ex.out().array("orders", [&](JsonOut& list) {
        for (const Player* player : ranked) {
            const Hero* lead = player->lead();
            list.pushObject([&](JsonOut& one) {
                one.set("id", player->uid)
                    .set("mid", lead != nullptr ? lead->mid : player->mid)
                    .set("name", player->name)
                    .set("level", std::to_string(player->level))
                    .set("score", std::to_string(player->arenaScore))
                    .set("zhanli", std::to_string(combatPower(ex.world.tables(), *player)));
            });
        }
    });
}

const Registration kRankOrder("RankPKService", {{"getRankOrder", getRankOrder}});

}  // namespace

}  // namespace server
