// Duels between players. In the town any other player can be challenged to a friendly duel.

#include "sample/server/Battle.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

void meetPk(Exchange& ex) {
    Player& me = ex.me();
    const Player* other = ex.world.find(ex.value(1));
    if (other == nullptr || other == &me || !other->hasRole()) return ex.refuse(text::kNoPlayer);
    const int silver = 20 * other->level;
    fightAgainst(
        ex.world, me, lineUp(ex.world.tables(), *other), other->car,
        [silver](int result) {
            Reward prize;
            if (result <= kLostAbove) prize.silver = silver;
            return prize;
        },
        ex.out());
}

const Registration kRankPk("RankPKService", {{"meetPk", meetPk}});

}  // namespace

}  // namespace server
