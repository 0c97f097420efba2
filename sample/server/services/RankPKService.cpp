// Duels between players. In the town any other player can be challenged to a friendly duel.

#include "server/Battle.h"
#include "server/Services.h"
#include "server/Texts.h"

namespace server {

namespace {

void meetPk(Exchange& ex) {
    Player& me = ex.me();
    const Player* other = ex.world.find(ex.value(1));
    if (other == nullptr || other == &me || !other->hasRole()) return ex.refuse(text::kNoPlayer);
    Reward prize;
    prize.silver = 20 * other->level;
    fightAgainst(ex.world, me, lineUp(ex.world.tables(), *other), other->car, prize, ex.out());
}

const Registration kRankPk("RankPKService", {{"meetPk", meetPk}});

}  // namespace

}  // namespace server
