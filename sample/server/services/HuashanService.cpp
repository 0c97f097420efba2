// The tournament: the forty best of the arena's ladder in five groups of eight, the best eight in the fifth. Each
// group plays a knock-out of first matches, semi-finals and a final; the fifth group's finalists meet three times. A
// match is decided by a duel that the match's own seed makes the same every time, so that a replay shows what was
// fought.

#include <array>
#include <optional>
#include <random>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Ladder.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kGroups = 5;
constexpr int kPlaces = 8;
constexpr int kFinalsGroup = 4;
constexpr const char* kNoMatch = "49103";  // the match was not fought

using Group = std::array<Player*, kPlaces>;

/// Who fought a match and who won it; the seats are null when a place stood empty.
struct Match {
    Player* left = nullptr;
    Player* right = nullptr;
    Player* winner = nullptr;
    unsigned seed = 0;
};

/// A group's matches, numbered from 1: four first matches, two semi-finals, the final, and in the fifth group two
/// more finals.
struct Bracket {
    std::array<Match, 10> matches{};
    std::array<unsigned, kPlaces> wins{};
};

unsigned seedOf(const World& world, int group, int match) {
    return world.settings().seed * 1000 + static_cast<unsigned>(10 * group + match);
}

/// Fights one match into `out` (when not null) and gives its winner.
Player* fight(World& world, const Match& match, JsonOut* out) {
    if (match.left == nullptr || match.right == nullptr) return match.left != nullptr ? match.left : match.right;
    std::mt19937 random(match.seed);
    rapidjson::Document scratch;
    rapidjson::Value value(rapidjson::kObjectType);
    JsonOut discard(value, scratch.GetAllocator());
    const int result = duel(world.tables(), lineUp(world.tables(), *match.left), lineUp(world.tables(), *match.right),
                            random, out != nullptr ? *out : discard);
    return result <= kLostAbove ? match.left : match.right;
}

Bracket play(World& world, const Group& group, int g) {
    Bracket bracket;
    const auto winCount = [&](Player* player) {
        for (int j = 0; j < kPlaces; ++j)
            if (player != nullptr && group[j] == player) ++bracket.wins[j];
    };
    const auto playOne = [&](int number, Player* left, Player* right) {
        Match& match = bracket.matches[number];
        match = {left, right, nullptr, seedOf(world, g, number)};
        match.winner = fight(world, match, nullptr);
        if (left != nullptr && right != nullptr) winCount(match.winner);
        return match.winner;
    };
    for (int m = 1; m <= 4; ++m) playOne(m, group[2 * (m - 1)], group[2 * m - 1]);
    playOne(5, bracket.matches[1].winner, bracket.matches[2].winner);
    playOne(6, bracket.matches[3].winner, bracket.matches[4].winner);
    playOne(7, bracket.matches[5].winner, bracket.matches[6].winner);
    if (g == kFinalsGroup) {
        playOne(8, bracket.matches[5].winner, bracket.matches[6].winner);
        playOne(9, bracket.matches[5].winner, bracket.matches[6].winner);
    }
    return bracket;
}

std::array<Group, kGroups> groupsOf(World& world) {
    std::array<Group, kGroups> groups{};
    const auto ranked = ladder(world);
    // The ladder's best eight play the finals; the next thirty-two fill the first four groups.
    for (std::size_t i = 0; i < ranked.size() && i < kGroups * kPlaces; ++i) {
        const std::size_t group = i < kPlaces ? kFinalsGroup : i / kPlaces - 1;
        groups[group][i % kPlaces] = ranked[i];
    }
    return groups;
}

/// The champion: who won more of the fifth group's three finals.
Player* championOf(const Bracket& finals) {
    const Match& first = finals.matches[7];
    if (first.left == nullptr || first.right == nullptr) return first.winner;
    int left = 0;
    for (int m = 7; m <= 9; ++m) left += finals.matches[m].winner == first.left ? 1 : 0;
    return left >= 2 ? first.left : first.right;
}

void getHuashanGroup(Exchange& ex) {
    const auto groups = groupsOf(ex.world);
    Player* champion = nullptr;
    ex.out().array("group", [&](JsonOut& list) {
        for (int g = 0; g < kGroups; ++g) {
            const Bracket bracket = play(ex.world, groups[g], g);
            if (g == kFinalsGroup) champion = championOf(bracket);
            list.pushArray([&](JsonOut& places) {
                for (int j = 0; j < kPlaces; ++j) {
                    const Player* player = groups[g][j];
                    if (player == nullptr) continue;
                    const Hero* lead = player->lead();
                    places.pushObject([&](JsonOut& one) {
                        one.set("uid", player->uid)
                            .set("mid", lead != nullptr ? lead->mid : player->mid)
                            .set("name", player->name)
                            .set("level", std::to_string(player->level))
                            .set("win", static_cast<int>(bracket.wins[j]));
                    });
                }
            });
        }
    });
    if (champion != nullptr)
        ex.out().object("lastchampion",
                        [&](JsonOut& one) { one.set("uid", champion->uid).set("name", champion->name); });
}

void getHuashanInfo(Exchange& ex) {
    const int g = engine::toInt(ex.value(1)) - 1;
    const int m = engine::toInt(ex.value(2));
    const int lastMatch = g == kFinalsGroup ? 9 : 7;
    if (g < 0 || g >= kGroups || m < 1 || m > lastMatch) return ex.refuse(kNoMatch);
    const Bracket bracket = play(ex.world, groupsOf(ex.world)[g], g);
    const Match& match = bracket.matches[m];
    if (match.left == nullptr || match.right == nullptr) return ex.refuse(kNoMatch);
    // The report stands at the top of the answer.
    fight(ex.world, match, &ex.out());
}

const Registration kHuashan("HuashanljService",
                            {{"getHuashanGroup", getHuashanGroup}, {"getHuashanInfo", getHuashanInfo}});

}  // namespace

}  // namespace server
