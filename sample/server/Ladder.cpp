#include "sample/server/Ladder.h"

#include <algorithm>
#include <cmath>

#include "sample/server/World.h"

namespace server {

int startingScore(const Player& player) {
    return 1000 + 20 * player.level;
}

std::vector<Player*> ladder(World& world) {
    std::vector<Player*> ranked, unranked;
    for (Player& player : world.players()) {
        if (!player.hasRole()) continue;
        (player.arenaRank > 0 ? ranked : unranked).push_back(&player);
    }
    std::ranges::sort(ranked, {}, &Player::arenaRank);
    // Newcomers join below everyone: the rivals first, the strongest on top, then players as they came.
    std::ranges::stable_sort(unranked, [](const Player* a, const Player* b) {
        if (a->rival != b->rival) return a->rival;
        return a->rival && a->level > b->level;
    });
    for (Player* player : unranked) {
        player->arenaRank = static_cast<int>(ranked.size()) + 1;
        player->arenaScore = startingScore(*player);
        player->giftRank = player->arenaRank;
        ranked.push_back(player);
    }
    return ranked;
}

int rankGift(int rank, int level) {
    // The gift falls with the rank's logarithm to the base 1.5 and grows 1.2% a level.
    const double steps = std::log(rank * 0.01) / 0.4054651081081644;
    const double gift = (1.0 - steps) * 15000.0 * std::pow(static_cast<double>(1.012f), level);
    return std::max(1000, static_cast<int>(gift));
}

}  // namespace server
