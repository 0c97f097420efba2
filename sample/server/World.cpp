#include "sample/server/World.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>

#include <sys/random.h>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "sample/server/Rules.h"

namespace server {

namespace {

constexpr int kStoresAbove = 40;
constexpr int kStoresPerLevel = 50;

// Heroes that join a role made above the first level, when the NPC table has them.
constexpr const char* kRecruits[] = {"41001", "41002", "41003", "41004"};
constexpr const char* kFemaleRecruit = "41001";
// The skill that every lead hero learns in the tutorial.
constexpr const char* kFirstSkill = "5001";
// The skills that a role made above the first level has taught its heroes beside their own, filling the slots that
// its level opens in this order with those they do not know.
constexpr const char* kTaughtSkills[] = {"5003", "5004", "5006", "5008"};
// The hero screen opens a hero's second skill slot at level 20 and its third with the tower, at 28.
constexpr int kSecondSlotLevel = 20, kThirdSlotLevel = 28;
// Parameter rows: the hall's first level, and the online reward steps 1 to 8 (7001 to 7008).
constexpr const char* kFirstHall = "6001";
constexpr int kOnlineRows = 7000;
constexpr int kRivals = 8;
constexpr std::int64_t kStaminaSeconds = 300;  // a point of stamina comes back in this time
constexpr std::int64_t kStaminaLimit = 100;    // up to this much
constexpr int kFirstGear = 1, kLastGear = 3;   // item types that a hero wears: weapon, armour, trinket
constexpr int kOpenedKind = 99;                // the item type that the bag opens for what it gives
constexpr int kSecondStoryAbove = 51;          // the level above which the client reads the second story table
constexpr const char* kFallbackNames[] = {"Lin", "Yue", "Chen", "Feng", "Bai", "Qing", "Mo", "Han"};

/// The wall clock, which the days of the sign-ins and the shop follow and the sign-in page shows as a date.
std::int64_t epochSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string pick(const std::vector<std::string>& list, std::mt19937& random) {
    if (list.empty()) return {};
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
}

/// 128 bits from the system's cryptographic source, in hexadecimal: a session id that no earlier one, nor the seed
/// of the battles, tells anything of.
std::string unguessableId() {
    unsigned char bytes[16];
    for (std::size_t got = 0; got < sizeof bytes;) {
        const ssize_t drawn = getrandom(bytes + got, sizeof bytes - got, 0);
        if (drawn > 0) {
            got += static_cast<std::size_t>(drawn);
        } else if (errno != EINTR) {
            // Without it every session could be guessed: better no server at all.
            engine::logLine("the game server cannot draw session ids from the system");
            std::abort();
        }
    }
    std::string id;
    for (const unsigned char byte : bytes) {
        id += "0123456789abcdef"[byte >> 4];
        id += "0123456789abcdef"[byte & 15];
    }
    return id;
}

}  // namespace

World::World(Tables tables, Settings settings)
    : tables_(std::move(tables)), settings_(std::move(settings)), random_(settings_.seed), clock_(epochSeconds) {
    makeRivals();
}

Player& World::add(Player player) {
    player.uid = std::to_string(++lastUid_);
    players_.push_back(std::move(player));
    Player& added = players_.back();
    byUid_[added.uid] = &added;
    if (!added.uin.empty()) byUin_[added.uin] = &added;
    return added;
}

Player& World::account(const std::string& uin) {
    if (const auto found = byUin_.find(uin); found != byUin_.end()) return *found->second;
    Player player;
    player.uin = uin;
    return add(std::move(player));
}

Player* World::find(std::string_view uid) {
    const auto found = byUid_.find(uid);
    return found == byUid_.end() ? nullptr : found->second;
}

std::string World::openSession(const Player& player) {
    std::string& current = sessionOf_[player.uid];
    if (!current.empty()) sessions_.erase(current);
    std::string sid;
    do {
        sid = unguessableId();
    } while (sessions_.contains(sid));
    sessions_[sid] = player.uid;
    current = sid;
    return sid;
}

Player* World::bySession(std::string_view sid) {
    const auto found = sessions_.find(sid);
    return found == sessions_.end() ? nullptr : find(found->second);
}

void World::catchUp(Player& player) const {
    const std::int64_t points = (now() - player.staminaSince) / kStaminaSeconds;
    if (points <= 0) return;
    player.staminaSince += points * kStaminaSeconds;
    if (player.physical < kStaminaLimit) player.physical = std::min(kStaminaLimit, player.physical + points);
}

bool World::nameTaken(std::string_view name) const {
    return std::ranges::any_of(players_, [name](const Player& player) { return player.name == name; });
}

std::string World::nextStory(std::string_view story) const {
    const rpg::Row step = tables_.storyStep(story);
    if (step.integer("next") > 0) return step.text("next");
    if (step && !step.text("next").empty()) return std::string(story);  // "0": the end of the story
    const auto& ids = tables_.story.ids();
    const auto at = std::ranges::find(ids, story);
    if (at == ids.end() || at + 1 == ids.end()) return std::string(story);
    return std::string(*(at + 1));
}

std::int64_t World::onlineWait(int step) const {
    const int wait = tables_.param.find(onlineRow(step)).integer("param_2");
    return wait > 0 ? wait : 300 * step;
}

std::string World::onlineRow(int step) const {
    return std::to_string(kOnlineRows + step);
}

void World::createRole(Player& player, std::string mid, std::string name) {
    const int level = std::max(1, settings_.startLevel);
    player.mid = std::move(mid);
    player.name = std::move(name);
    player.level = level;
    player.vip = std::max(0, settings_.startVip);
    player.exp = 0;
    // A brand-new role has no gold: the client's opening talk waits for exactly that.
    player.gold = 50 * (level - 1);
    player.silver = 1000 + 3000 * (level - 1);
    player.physical = 50 + level;
    player.staminaSince = now();
    player.power = 100 * (level - 1);
    player.hall = kFirstHall;
    recruit(player, player.mid);

    const auto& story = tables_.story.ids();
    if (!story.empty()) player.story = std::string(story.front());
    if (level > 1) {
        // The tutorial lies behind a role that starts higher: its story goes on at the first NPC above its level,
        // in the steps that the client has at that level.
        std::vector<std::string_view> steps = story;
        if (level > kSecondStoryAbove)
            steps.insert(steps.end(), tables_.story2.ids().begin(), tables_.story2.ids().end());
        if (!steps.empty()) player.story = std::string(steps.back());
        for (const std::string_view id : steps) {
            const rpg::Row target = tables_.target.find(tables_.storyStep(id).text("target"));
            if (target.integer("level") > level) {
                player.story = std::string(id);
                break;
            }
        }
        equip(player);
    }
    // A role that starts past level 40 has kept its hall busy: its stores pay for a few upgrades of its mount. It has
    // been on the road too, and its bag shows it.
    if (level > kStoresAbove) {
        player.wood = player.stone = player.hallIron = kStoresPerLevel * level;
        fillBag(player);
    }
    player.onlineStep = 1;
    player.onlineReadyAt = now() + onlineWait(1);

    // A few rivals wait in the new hall as prisoners.
    for (std::size_t i = 0; i < rivals_.size() && i < 3; ++i) {
        const Player& rival = *rivals_[(i * 3 + static_cast<std::size_t>(engine::toInt(player.uid))) % rivals_.size()];
        player.prisoners.push_back({player.newId(), rival.uid, rival.name, rival.level, rival.mid, 0, 0});
    }
}

void World::equip(Player& player) {
    const std::size_t recruits = std::min<std::size_t>(std::size(kRecruits), player.level / 10 + 1);
    for (std::size_t i = 0; i < recruits; ++i) {
        if (tables_.npc.find(kRecruits[i])) recruit(player, kRecruits[i]);
    }
    // Each hero knows its model's skill; the lead at least the one of the tutorial.
    for (Hero& hero : player.heroes) {
        const std::string skill = tables_.npc.find(hero.mid).text("skill");
        if (engine::toInt(skill) > 0) hero.skills.push_back(skill);
    }
    Hero& lead = player.heroes.front();
    if (lead.skills.empty() && tables_.skill.find(kFirstSkill)) lead.skills.push_back(kFirstSkill);
    const std::size_t slots = player.level >= kThirdSlotLevel ? 3 : player.level >= kSecondSlotLevel ? 2 : 1;
    for (Hero& hero : player.heroes) {
        for (const char* skill : kTaughtSkills) {
            if (hero.skills.size() >= slots) break;
            if (tables_.skill.find(skill) && std::ranges::find(hero.skills, skill) == hero.skills.end())
                hero.skills.emplace_back(skill);
        }
    }
    // One piece of each kind of equipment that the level allows, worn by the lead hero.
    std::map<int, std::string> pieces;
    for (const std::string_view id : tables_.matter.ids()) {
        const rpg::Row item = tables_.matter.find(id);
        const int type = item.integer("type");
        if (type < kFirstGear || type > kLastGear || item.integer("level") > player.level) continue;
        pieces.try_emplace(type, id);
    }
    for (const auto& [type, mid] : pieces) player.items.push_back({player.newId(), mid, lead.id});
    // A few of the first stones, in the bag.
    const auto& stones = tables_.stone.ids();
    if (player.level >= 15) {
        for (std::size_t i = 0; i < stones.size() && i < 3; ++i) player.stones.emplace_back(stones[i]);
    }
    if (player.level >= 10 && !tables_.car.ids().empty()) player.car = std::string(tables_.car.ids().front());
}

void World::fillBag(Player& player) {
    // The spare pieces of gear that the role has come by, of the kinds and levels that it could wear, and one of each
    // item that is opened rather than worn.
    std::set<std::string, std::less<>> worn;
    for (const Item& item : player.items) worn.insert(item.mid);
    for (const std::string_view id : tables_.matter.ids()) {
        const rpg::Row item = tables_.matter.find(id);
        const int type = item.integer("type");
        const bool gear = type >= kFirstGear && type <= kLastGear && item.integer("level") <= player.level;
        if ((gear && !worn.contains(id)) || type == kOpenedKind)
            player.items.push_back({player.newId(), std::string(id), ""});
    }
}

std::string World::randomName(bool female) {
    const std::string name =
        pick(tables_.surnames, random_) + pick(female ? tables_.femaleNames : tables_.maleNames, random_);
    return name.empty() ? std::string(kFallbackNames[rivals_.size() % std::size(kFallbackNames)]) : name;
}

void World::makeRivals() {
    // The helpers' names come from a generator of their own, so that naming them leaves the rest of the seeded world
    // as it was.
    std::mt19937 helperNames(settings_.seed + 1);
    for (int i = 0; i < kRivals; ++i) {
        const int look = std::uniform_int_distribution<int>(1, 6)(random_);
        Player rival;
        rival.rival = true;
        rival.mid = std::to_string(40000 + look);
        rival.name = randomName(look % 2 == 0);
        while (nameTaken(rival.name)) rival.name += std::to_string(i);
        rival.level = std::uniform_int_distribution<int>(3, 30)(random_);
        rival.silver = 1000 * rival.level;
        rival.story = tables_.story.ids().empty() ? std::string() : std::string(tables_.story.ids().front());
        Player& added = add(std::move(rival));
        recruit(added, added.mid);
        if (added.level >= 10) equip(added);
        // A rival's helpers are people of their own, not the player's companions of the story.
        for (Hero& hero : added.heroes) {
            if (&hero == added.lead()) continue;
            const auto& given = hero.mid == kFemaleRecruit ? tables_.femaleNames : tables_.maleNames;
            hero.name = pick(tables_.surnames, helperNames) + pick(given, helperNames);
        }
        rivals_.push_back(&added);
    }
}

void World::enter(Player& player, std::string_view area) {
    player.area = area;
    player.enteredAt = ++entries_;
    if (moved_) {
        moved_(player.uid,
               engine::concat(player.uid, '|', player.mid, '|', player.level, '|', player.car, '|', player.name), area);
    }
}

std::vector<const Player*> World::walkersIn(std::string_view area, const Player& except) const {
    std::vector<const Player*> walkers;
    for (const Player& player : players_) {
        if (!player.rival && player.hasRole() && player.uid != except.uid && player.area == area)
            walkers.push_back(&player);
    }
    const auto latest = [](const Player* a, const Player* b) { return a->enteredAt > b->enteredAt; };
    if (walkers.size() > kMostWalkers) {
        std::ranges::partial_sort(walkers, walkers.begin() + kMostWalkers, latest);
        walkers.resize(kMostWalkers);
    } else {
        std::ranges::sort(walkers, latest);
    }
    // Each area has its own few of the rivals.
    const std::size_t salt = std::hash<std::string_view>{}(area);
    for (std::size_t i = 0; i < rivals_.size() && walkers.size() < kMostWalkers; ++i) {
        if ((i + salt) % 3 == 0) walkers.push_back(rivals_[i]);
    }
    return walkers;
}

}  // namespace server
