// The hero screen's requests: the whole roster, the line-up, skills and equipment moved by drag and drop, training,
// stars and dismissal; and the bag's use and sale of an item.
//
// A hero's skill list (`Hero::skills`, what its battles use) stays the truth of what it knows; the player's skill
// cards give each skill an id and a slot, and are brought in step with those lists before every request here.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// Refusals, as text ids.
constexpr const char* kLastFighter = "49601";  // the line-up cannot be left empty
constexpr const char* kNoSilver = "49602";
constexpr const char* kLevelCap = "49603";  // a hero cannot pass the player's level
constexpr const char* kOwnLevel = "49604";  // the role's own level rises with the player only
constexpr const char* kNoInsight = "49605";
constexpr const char* kTopStar = "49606";
constexpr const char* kKeepRole = "49607";     // the role itself cannot be dismissed
constexpr const char* kNotWearable = "49608";  // only equipment is worn
constexpr const char* kNotUsable = "49609";    // the item cannot be opened
constexpr const char* kSkillSlot2 = "41022";   // the second skill slot opens at level 20
constexpr const char* kSkillSlot3 = "41023";   // the third opens at the tower's level

constexpr int kLineUpPlaces = 3;
constexpr int kEquipmentSlots = 4;
constexpr int kSkillSlots = 3;
constexpr int kSecondSkillSlotLevel = 20;
constexpr int kThirdSkillSlotLock = 819;
constexpr int kFirstGear = 1, kLastGear = 3;  // item types that a hero wears: weapon, armour, trinket
constexpr int kFullStar = 100;                // star experience that raises the rank
constexpr int kTopStarRank = 6;
/// Parameter row of the star growth: "param_2" to "param_6" the star experience a press gives a hero of grade 1
/// to 5, "param_7" the insight it costs.
constexpr const char* kStarRow = "900";
/// A training gives this share of what the hero's level needs.
constexpr int kTrainingShare = 5;
constexpr const char* kBooks[] = {"b1000", "b2000", "b3000", "b4000", "b5000", "b6000"};

Hero* heroOf(Player& player, std::string_view id) {
    const auto found = std::ranges::find(player.heroes, id, &Hero::id);
    return found == player.heroes.end() ? nullptr : &*found;
}

Item* itemOf(Player& player, std::string_view id) {
    const auto found = std::ranges::find(player.items, id, &Item::id);
    return found == player.items.end() ? nullptr : &*found;
}

SkillCard* skillOf(Player& player, std::string_view id) {
    const auto found = std::ranges::find(player.skills, id, &SkillCard::id);
    return found == player.skills.end() ? nullptr : &*found;
}

/// A slot number of a request: 0 to `top`, written plainly; -1 otherwise.
int slotOf(const std::string& value, int top) {
    const int slot = engine::toInt(value);
    return value == std::to_string(slot) && slot >= 0 && slot <= top ? slot : -1;
}

template <class List, class Taken>
int freeSlot(int top, const List& list, Taken taken) {
    for (int slot = 1; slot <= top; ++slot) {
        if (std::ranges::none_of(list, [&](const auto& one) { return taken(one, slot); })) return slot;
    }
    return 0;
}

/// Rewrites each hero's skill list from its cards, in slot order.
void writeSkillLists(Player& player) {
    for (Hero& hero : player.heroes) {
        std::vector<const SkillCard*> held;
        for (const SkillCard& card : player.skills)
            if (card.heroId == hero.id && card.slot > 0) held.push_back(&card);
        std::ranges::sort(held, {}, &SkillCard::slot);
        hero.skills.clear();
        for (const SkillCard* card : held) hero.skills.push_back(card->mid);
    }
}

/// Gives every worn item a slot and every known skill a card, as heroes joined, left or learned elsewhere.
void settle(Player& player) {
    for (Hero& hero : player.heroes)
        if (hero.position > kLineUpPlaces) hero.position = 0;

    for (Item& item : player.items) {
        if (item.heroId.empty()) continue;
        if (heroOf(player, item.heroId) == nullptr) {
            item = {item.id, item.mid, {}, 0};
            continue;
        }
        if (item.slot > 0) continue;
        item.slot = freeSlot(kEquipmentSlots, player.items, [&](const Item& other, int slot) {
            return other.heroId == item.heroId && other.slot == slot;
        });
        if (item.slot == 0) item.heroId.clear();
    }

    // Cards of heroes that are gone go to the bag; each skill a hero knows keeps the card that holds it.
    for (SkillCard& card : player.skills) {
        if (!card.heroId.empty() && heroOf(player, card.heroId) == nullptr) card = {card.id, card.mid, {}, 0};
    }
    std::vector<bool> matched(player.skills.size(), false);
    for (Hero& hero : player.heroes) {
        for (const std::string& mid : hero.skills) {
            bool found = false;
            for (std::size_t i = 0; i < player.skills.size() && !found; ++i) {
                const SkillCard& card = player.skills[i];
                if (!matched[i] && card.heroId == hero.id && card.mid == mid) matched[i] = found = true;
            }
            if (found) continue;
            const int slot = freeSlot(kSkillSlots, player.skills, [&](const SkillCard& card, int place) {
                return card.heroId == hero.id && card.slot == place;
            });
            player.skills.push_back({player.newId(), mid, slot > 0 ? hero.id : std::string(), slot});
            matched.push_back(true);
        }
    }
    // A held card whose skill its hero no longer knows (a skill changed into another) is let go.
    for (std::size_t i = player.skills.size(); i-- > 0;) {
        if (!matched[i] && !player.skills[i].heroId.empty()) player.skills.erase(player.skills.begin() + i);
    }
    writeSkillLists(player);
}

std::string wearer(const std::string& heroId) {
    return heroId.empty() ? "0" : heroId;
}

/// `levelShown`: the role's level is written out, for a reader other than the player; otherwise it is "0", which
/// tells the player's own client that the role's level is the player's.
void writeHero(const World& world, const Player& player, const Hero& hero, JsonOut& out, bool levelShown = false) {
    const rpg::Row model = world.tables().npc.find(hero.mid);
    const bool own = &hero == player.lead();
    const Stats stats = statsOf(world.tables(), hero.mid, own ? player.level : hero.level, hero.star);
    out.set("id", hero.id)
        .set("name", heroName(world.tables(), player, hero))
        .set("iconId", model.text("iconId"))
        .set("mid", hero.mid)
        // The role's level is the player's: a level of 0 says so.
        .set("level", own && !levelShown ? std::string("0") : std::to_string(own ? player.level : hero.level))
        .set("exp", std::to_string(own ? player.exp : hero.exp))
        .set("star", std::to_string(hero.star))
        .set("starexp", std::to_string(hero.starExp))
        .set("position", std::to_string(hero.position))
        .set("hp", std::to_string(stats.hp))
        .set("hp_all", std::to_string(stats.hp))
        .array("skill", [&](JsonOut& skills) {
            for (const std::string& skill : hero.skills) skills.push(skill);
        });
}

/// The whole roster: heroes, books, skill cards and items. For a profile (`levelShown`) the role's level is written
/// out.
void writeRoster(const World& world, Player& me, JsonOut& out, bool levelShown) {
    settle(me);
    out.array("heros", [&](JsonOut& list) {
        for (const Hero& hero : me.heroes)
            list.pushObject([&](JsonOut& one) { writeHero(world, me, hero, one, levelShown); });
    });
    // The first six books, each the book-table row of its level, raise every hero's values.
    out.object("book", [&](JsonOut& books) {
        for (std::size_t slot = 0; slot < std::size(kBooks); ++slot)
            books.set(kBooks[slot], std::to_string(1000 * (slot + 1) + me.bookLevels[slot]));
    });
    out.array("skills", [&](JsonOut& list) {
        for (const SkillCard& card : me.skills) {
            list.pushObject([&](JsonOut& one) {
                one.set("id", card.id)
                    .set("mid", card.mid)
                    .set("position", std::to_string(card.slot))
                    .set("process", "0")
                    .set("hid", wearer(card.heroId));
            });
        }
    });
    out.array("matters", [&](JsonOut& list) {
        for (const Item& item : me.items) {
            list.pushObject([&](JsonOut& one) {
                one.set("id", item.id)
                    .set("mid", item.mid)
                    .set("rid", refineOf(world.tables(), me, item))
                    .set("position", std::to_string(item.heroId.empty() ? 0 : item.slot))
                    .set("hid", wearer(item.heroId));
                const auto set = me.sockets.find(item.id);
                for (std::size_t socket = 0; socket < 3; ++socket) {
                    one.set("stone" + std::to_string(socket + 1),
                            set == me.sockets.end() ? std::string("0") : set->second[socket]);
                }
            });
        }
    });
}

void getHeroInfo(Exchange& ex) {
    writeRoster(ex.world, ex.me(), ex.out(), false);
}

/// Another player's roster, for a profile; the value is that player's id alone.
void getOtherHeroInfo(Exchange& ex) {
    Player* other = ex.world.find(ex.value(0));
    if (other == nullptr || !other->hasRole()) return ex.refuse(text::kNoPlayer);
    writeRoster(ex.world, *other, ex.out(), true);
}

void setHeroPosition(Exchange& ex) {
    Player& me = ex.me();
    settle(me);
    Hero* hero = heroOf(me, ex.value(1));
    const int place = slotOf(ex.value(2), kLineUpPlaces);
    if (hero == nullptr || place < 0) return ex.refuse(text::kBadRequest);
    const auto fighters = std::ranges::count_if(me.heroes, [](const Hero& one) { return one.position > 0; });
    if (place == 0 && hero->position > 0 && fighters == 1) return ex.refuse(kLastFighter);

    std::vector<const Hero*> changed{hero};
    if (place > 0 && place != hero->position) {
        // The hero in that place takes the mover's old one, on the bench if the mover came from there.
        for (Hero& other : me.heroes) {
            if (&other == hero || other.position != place) continue;
            other.position = hero->position;
            changed.push_back(&other);
        }
    }
    hero->position = place;
    ex.out().array("content", [&](JsonOut& list) {
        for (const Hero* one : changed)
            list.pushObject(
                [&](JsonOut& change) { change.set("id", one->id).set("pos", std::to_string(one->position)); });
    });
}

/// Puts a skill card or an item into a hero's slot, and what held that slot into the bag; slot 0 puts it into the
/// bag. What moved, the mover last.
template <class Thing>
std::vector<const Thing*> putInSlot(std::vector<Thing>& all, Thing& mover, const std::string& heroId, int slot) {
    std::vector<const Thing*> changed;
    for (Thing& other : all) {
        if (slot == 0 || &other == &mover || other.heroId != heroId || other.slot != slot) continue;
        other.heroId.clear();
        other.slot = 0;
        changed.push_back(&other);
    }
    mover.heroId = slot > 0 ? heroId : std::string();
    mover.slot = slot;
    changed.push_back(&mover);
    return changed;
}

/// The "content" of a slot answer: one {idKey, hid, pos} for each thing moved.
template <class Thing>
void writeChanges(JsonOut& out, const char* idKey, const std::vector<const Thing*>& changed) {
    out.array("content", [&](JsonOut& list) {
        for (const Thing* one : changed) {
            list.pushObject([&](JsonOut& change) {
                change.set(idKey, one->id).set("hid", wearer(one->heroId)).set("pos", std::to_string(one->slot));
            });
        }
    });
}

void setSkillPosition(Exchange& ex) {
    Player& me = ex.me();
    settle(me);
    const Hero* hero = heroOf(me, ex.value(1));
    SkillCard* card = skillOf(me, ex.value(2));
    const int slot = slotOf(ex.value(3), kSkillSlots);
    if (hero == nullptr || card == nullptr || slot < 0) return ex.refuse(text::kBadRequest);
    if (slot == 2 && me.level < kSecondSkillSlotLevel) return ex.refuse(kSkillSlot2);
    const int thirdSlotLevel = ex.world.tables().param.find(std::to_string(kThirdSkillSlotLock)).integer("param_2");
    if (slot == 3 && me.level < thirdSlotLevel) return ex.refuse(kSkillSlot3);

    const auto changed = putInSlot(me.skills, *card, hero->id, slot);
    writeSkillLists(me);
    writeChanges(ex.out(), "sid", changed);
}

void setMatterPosition(Exchange& ex) {
    Player& me = ex.me();
    settle(me);
    const Hero* hero = heroOf(me, ex.value(1));
    Item* item = itemOf(me, ex.value(2));
    const int slot = slotOf(ex.value(3), kEquipmentSlots);
    if (hero == nullptr || item == nullptr || slot < 0) return ex.refuse(text::kBadRequest);
    const int type = ex.world.tables().matter.find(item->mid).integer("type");
    if (slot > 0 && (type < kFirstGear || type > kLastGear)) return ex.refuse(kNotWearable);

    writeChanges(ex.out(), "mid", putInSlot(me.items, *item, hero->id, slot));
}

void addExp(Exchange& ex) {
    Player& me = ex.me();
    Hero* hero = heroOf(me, ex.value(1));
    if (hero == nullptr) return ex.refuse(text::kBadRequest);
    if (hero == me.lead()) return ex.refuse(kOwnLevel);
    if (hero->level >= me.level) return ex.refuse(kLevelCap);
    const Tables& tables = ex.world.tables();
    const std::int64_t price = tables.level.find(std::to_string(hero->level)).integer("silver");
    if (me.silver < price) return ex.refuse(kNoSilver);

    me.silver -= price;
    hero->exp += std::max(1, (experienceNeeded(tables, hero->level) + kTrainingShare - 1) / kTrainingShare);
    for (int need = experienceNeeded(tables, hero->level); need > 0 && hero->exp >= need && hero->level < me.level;
         need = experienceNeeded(tables, hero->level)) {
        hero->exp -= need;
        ++hero->level;
    }
    if (hero->level >= me.level) hero->exp = std::min(hero->exp, experienceNeeded(tables, hero->level));
    ex.out().set("level", hero->level).set("exp", hero->exp);
    if (price > 0) ex.out().object("info", [&](JsonOut& info) { info.set("silver", -price); });
}

void addStar(Exchange& ex) {
    Player& me = ex.me();
    Hero* hero = heroOf(me, ex.value(1));
    if (hero == nullptr) return ex.refuse(text::kBadRequest);
    if (hero->star >= kTopStarRank) return ex.refuse(kTopStar);
    const Tables& tables = ex.world.tables();
    const rpg::Row growth = tables.param.find(kStarRow);
    const int grade = tables.npc.find(hero->mid).integer("grade");
    const std::int64_t cost = growth.integer("param_7");
    if (me.ganwu < cost) return ex.refuse(kNoInsight);

    me.ganwu -= cost;
    hero->starExp += std::max(1, growth.integer("param_" + std::to_string(grade + 1)));
    while (hero->starExp >= kFullStar && hero->star < kTopStarRank) {
        hero->starExp -= kFullStar;
        ++hero->star;
    }
    if (hero->star >= kTopStarRank) hero->starExp = 0;
    ex.out().set("star", hero->star).set("starexp", hero->starExp);
    ex.out().object("info", [&](JsonOut& info) { info.set("ganwu", -cost); });
}

void removeHero(Exchange& ex) {
    Player& me = ex.me();
    const Hero* hero = heroOf(me, ex.value(1));
    if (hero == nullptr) return ex.refuse(text::kBadRequest);
    if (hero == me.lead()) return ex.refuse(kKeepRole);
    const auto fighters = std::ranges::count_if(me.heroes, [](const Hero& one) { return one.position > 0; });
    if (hero->position > 0 && fighters == 1) return ex.refuse(kLastFighter);

    const std::string id = hero->id;
    std::erase_if(me.heroes, [&](const Hero& one) { return one.id == id; });
    // What the hero wore and knew goes back to the bag.
    settle(me);
}

// The bag's actions. What the bag lists comes with the refine screen's info request.

/// An item of this kind is opened, not sold: it gives the reward set of its own id.
constexpr int kUsableKind = 99;
/// A sale brings back this share of the item's price.
constexpr double kSaleShare = 0.7;

Item* bagItem(Exchange& ex) {
    Item* item = itemOf(ex.me(), ex.value(1));
    return item != nullptr && item->heroId.empty() ? item : nullptr;
}

void useMatter(Exchange& ex) {
    Player& me = ex.me();
    const Item* item = bagItem(ex);
    if (item == nullptr) return ex.refuse(text::kBadRequest);
    const Tables& tables = ex.world.tables();
    if (tables.matter.find(item->mid).integer("type") != kUsableKind) return ex.refuse(kNotUsable);

    const Reward reward = rewardOf(tables, item->mid);
    std::erase_if(me.items, [id = item->id](const Item& one) { return one.id == id; });
    ex.out().object("drop", [&](JsonOut& drop) {
        grant(tables, me, reward, drop);
        // The gained item's own id, so that the bag can show it at once.
        if (!reward.matter1.empty()) drop.set("mid1", me.items.back().id);
    });
}

void sellMatter(Exchange& ex) {
    Player& me = ex.me();
    const Item* item = bagItem(ex);
    if (item == nullptr) return ex.refuse(text::kBadRequest);
    // What the item cost: its model's price and its refine level's.
    const Tables& tables = ex.world.tables();
    const double cost =
        tables.matter.find(item->mid).number("price") + tables.refine.find(refineOf(tables, me, *item)).number("price");
    const auto price = static_cast<std::int64_t>(cost * kSaleShare);
    std::erase_if(me.items, [id = item->id](const Item& one) { return one.id == id; });
    me.silver += price;
    ex.out().object("info", [&](JsonOut& info) { info.set("silver", price); });
}

const Registration kBag("RepairService", {{"useMatter", useMatter}, {"sellMatter", sellMatter}});

const Registration kHeroScreen("HeroService", {
                                                  {"getHeroInfo", getHeroInfo},
                                                  {"getOtherHeroInfo", {getOtherHeroInfo, Access::Session}},
                                                  {"setHeroPosition", setHeroPosition},
                                                  {"setSkillPosition", setSkillPosition},
                                                  {"setMatterPosition", setMatterPosition},
                                                  {"addExp", addExp},
                                                  {"addStar", addStar},
                                                  {"removeHero", removeHero},
                                              });

}  // namespace

}  // namespace server
