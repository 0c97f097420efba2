/*
 * Builds character records from server answers, merges rewards into them and works out their
 * stats. Both factories read the answer, take model columns from the Npc table and give null if
 * the reader has failed by the end. Equipment, books and mounts change the base stats in place,
 * while stones add up as shares of those bases. The stone bonuses are recomputed only when a stone
 * is set or taken out, so they reflect the bases at that moment and the order of the calls
 * matters.
 */
#include "core/VUser.h"

#include <algorithm>
#include <cmath>

#include "core/JsonReader.h"
#include "core/PlayerNotices.h"
#include "core/Saturating.h"
#include "core/Tables.h"
#include "core/VMatter.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

/// A new record's combat power when the login answer gives none.
constexpr int kDefaultZhanli = 10;

/// a + b, stopped at the 32-bit limits.
int sum(int a, std::int64_t b) {
    // With a at 2000000000 and b at 500000000 the result is 2147483647.
    return sat::toInt(sat::add64(a, b));
}

/// Adds to a resource kept as decimal text. The sum stops at the 32-bit limits rather than wrapping or vanishing.
void addTo(std::string& resource, std::int64_t amount) {
    // Text that does not read as a number counts as 0, so an empty resource plus 50 becomes "50".
    resource = std::to_string(sum(engine::toInt(resource), amount));
}

float floatColumn(const Row& row, std::string_view column) {
    return static_cast<float>(row.number(column));
}

}  // namespace

std::unique_ptr<VUser> VUser::init(const JsonReader& value, const Tables& tables) {
    // The failure is recorded and reading goes on; the check at the end turns it into null.
    if (!value.isObject()) value.fail("not an object");
    auto user = std::make_unique<VUser>();
    user->name = value.requiredText("name");
    if (auto id = value.optionalText("id")) user->id = std::move(*id);
    user->mid = value.requiredText("mid");
    if (const Row model = tables.getConfig(Table::Npc, user->mid)) {
        user->icon = model.text("iconId");
        user->grade = model.integer("grade");
    }
    if (const auto zhanli = value.optionalInt("zhanli")) {
        // A new record holds 0, which setZhanli takes as unknown, so the first value raises no
        // notice.
        user->setZhanli(*zhanli);
    } else {
        user->zhanli = kDefaultZhanli;
    }
    user->level = engine::toInt(value.requiredText("level"));
    if (const auto exp = value.optionalText("exp")) user->exp = engine::toInt(*exp);

    // Pairs each optional member with the field it fills; an absent one leaves its field empty.
    const std::pair<std::string_view, std::string VUser::*> texts[] = {
        {"gold", &VUser::gold},     {"physical", &VUser::physical}, {"silver", &VUser::silver},
        {"vip", &VUser::vip},       {"ganwu", &VUser::ganwu},       {"power", &VUser::power},
        {"social", &VUser::social}, {"story", &VUser::story},       {"car", &VUser::car},
    };
    for (const auto& [member, field] : texts) {
        if (auto text = value.optionalText(member)) (*user).*field = std::move(*text);
    }
    if (!value.ok()) return nullptr;
    return user;
}

std::unique_ptr<VUser> VUser::creat(const JsonReader& value, const Tables& tables, const VUser* player) {
    if (!value.isObject()) value.fail("not an object");
    auto user = std::make_unique<VUser>();
    if (auto id = value.optionalText("id")) user->id = std::move(*id);
    if (auto name = value.optionalText("name")) user->name = std::move(*name);
    if (auto icon = value.optionalText("iconId")) user->icon = std::move(*icon);
    if (auto mid = value.optionalText("mid")) {
        user->mid = std::move(*mid);
        if (const Row model = tables.getConfig(Table::Npc, user->mid)) {
            // The model's icon wins over an "iconId" in the answer, which stays only when the
            // model has no row.
            user->icon = model.text("iconId");
            user->body = model.integer("body");
            user->force = model.integer("force");
            user->sword = model.integer("sword");
            user->attack = model.integer("attack");
            user->defense = model.integer("defense");
            user->grade = model.integer("grade");
            user->hp = model.integer("hp");
            user->type = model.text("type");
        }
    }
    // Read before the level, because a followed level replaces it with the player's experience.
    if (const auto exp = value.optionalText("exp")) user->exp = engine::toInt(*exp);
    const auto star = value.optionalText("star");
    // A missing star counts as one star, but the optional is still tested below: only a star given
    // by the answer makes the stats grow.
    user->star = star ? engine::toInt(*star) : 1;
    if (const auto text = value.optionalText("level")) {
        int level = engine::toInt(*text);
        if (level > 0) {
            user->followLevel = false;
        } else {
            user->followLevel = true;
            // Without a player to follow, level and experience both become 0.
            level = player != nullptr ? player->getLevel() : 0;
            user->exp = player != nullptr ? player->getExp() : 0;
        }
        user->level = level;
        // Growth adds to the model's base stats and depends on grade, type and star, so it runs
        // after all of them are set, and once per record.
        if (star) user->growWithLevel(level, tables);
    }
    if (auto position = value.optionalText("position")) user->position = std::move(*position);
    // Read after the growth, so hit points given by the answer replace the computed ones.
    if (const auto hp = value.optionalIntOrText("hp")) user->hp = *hp;
    if (const auto starexp = value.optionalText("starexp")) user->starexp = engine::toInt(*starexp);
    if (const auto hpAll = value.optionalIntOrText("hp_all")) user->hp_all = *hpAll;
    if (const JsonReader skills = value.member("skill"); skills.isArray()) {
        for (std::size_t i = 0; i < skills.size(); ++i) {
            const JsonReader skill = skills[i];
            // A skipped entry still uses up its index: "a", 5, "c" fills skill1 and skill3 and
            // leaves skill2 empty. From the third entry on, the texts share skill3 and the last
            // one stays.
            if (!skill.isText()) continue;
            std::string& slot = i == 0 ? user->skill1 : i == 1 ? user->skill2 : user->skill3;
            slot = skill.asText();
        }
    }
    if (!value.ok()) return nullptr;
    return user;
}

void VUser::growWithLevel(int toLevel, const Tables& tables) {
    // Grade 2 at three stars reads row 922. Summed in 64 bits, as both come from outside.
    const std::int64_t s = star > 0 ? star - 1 : star;
    const Row row = tables.getConfig(Table::Param, std::to_string(900 + 10 * std::int64_t{grade} + s));
    if (!row) return;
    // p[i] holds the column "param_i", so indices 0 and 1 are unused.
    float p[14] = {};
    for (int i = 2; i <= 13; ++i) p[i] = floatColumn(row, engine::concat("param_", i));

    // Single precision throughout, the growth formula of the level tables.
    const float n = static_cast<float>(toLevel) - 1.0f;
    // The gain is floored before it is added. At level 10, n is 9; with p[3] = 2 and p[2] = 0.5
    // the gain is (2 + 4.5) * 9 = 58.5, so an attack of 100 becomes 158. At level 1, n is 0 and
    // nothing grows.
    const auto grow = [](int stat, float gain) {
        return engine::clampToInt(static_cast<double>(stat) + std::floor(gain));
    };
    attack = grow(attack, (p[3] + n * p[2]) * n);
    defense = grow(defense, (p[5] + n * p[4]) * n);
    hp = grow(hp, (p[7] + n * p[6]) * n);

    const int main = engine::toInt(type);
    const auto statGain = [&](int which) {
        // Types 1, 2 and 3 favour body, force and sword in that order. Any other type, or text
        // that is not a number, favours all three.
        const bool favoured = main < 1 || main > 3 || main == which;
        const float a = favoured ? p[13] : p[11];
        const float b = favoured ? p[12] : p[10];
        return n * a + n * b * n;
    };
    body = grow(body, statGain(1));
    force = grow(force, statGain(2));
    sword = grow(sword, statGain(3));
}

bool VUser::checkDrop(const JsonReader& drop) {
    if (!drop.isObject()) {
        drop.fail("not an object");
        return false;
    }
    for (const std::string_view name : {"exp", "level", "ganwu", "zhanli"}) {
        const JsonReader member = drop.member(name);
        // An absent member passes, since a reward may carry just some of them.
        if (member.present() && !member.isInteger()) member.fail("not an integer");
    }
    if (const JsonReader physical = drop.member("physical");
        physical.present() && !physical.isInteger() && !physical.isText()) {
        physical.fail("not an integer or text");
    }
    // These pass over values of other kinds, but a number must be whole.
    for (const std::string_view name : {"silver", "power", "gold", "social", "iron"}) {
        const JsonReader member = drop.member(name);
        if (member.isNumber() && !member.isInteger()) member.fail("not an integer");
    }
    return drop.ok();
}

bool VUser::addDrop(const JsonReader& drop) {
    // The whole object is checked first because the merges below are applied one by one and have
    // no way back.
    if (!checkDrop(drop)) return false;

    // Experience, level and combat power come as new values that replace the old ones, whereas
    // "ganwu" is an amount to add.
    if (const auto value = drop.optionalInt("exp")) exp = *value;
    // An integer is a change, a text the new total: with "100" held, 20 gives "120" but "20" gives
    // "20". "social" works the same way.
    if (const JsonReader value = drop.member("physical"); value.isInteger()) {
        addTo(physical, value.asInt64());
    } else if (value.isText()) {
        physical = value.asText();
    }
    if (const auto value = drop.optionalInt("level")) level = *value;
    if (const auto value = drop.optionalInt64("ganwu")) addTo(ganwu, *value);
    if (const auto value = drop.optionalInt("zhanli")) setZhanli(*value);
    if (const JsonReader value = drop.member("social"); value.isInteger()) {
        addTo(social, value.asInt64());
    } else if (value.isText()) {
        social = value.asText();
    }
    // Here a text is an amount too, unlike for "physical" and "social": with "100" held, both 20
    // and "20" give "120".
    const auto addAmount = [&](std::string_view name, std::string& resource) {
        const JsonReader value = drop.member(name);
        if (value.isInteger()) addTo(resource, value.asInt64());
        if (value.isText()) addTo(resource, engine::toInt64(value.asText()));
    };
    addAmount("silver", silver);
    // Iron is kept as an int and takes integers only; a text is passed over.
    if (const JsonReader value = drop.member("iron"); value.isInteger()) iron = sum(iron, value.asInt64());
    addAmount("power", power);
    addAmount("gold", gold);
    return true;
}

void VUser::setZhanli(int value) {
    // Going from 100 to 130 passes 100 and 30; an equal or lower value is silent. This must come
    // before the assignment, which loses the old value.
    if (zhanli > 0 && zhanli < value) playerNotices().showZhanli(zhanli, value - zhanli);
    zhanli = value;
}

void VUser::setModelID(std::string value, const Tables& tables) {
    mid = std::move(value);
    // Only the icon follows the model here; grade and stats stay as they were. A model without a
    // row keeps the old icon.
    if (const Row model = tables.getConfig(Table::Npc, mid)) icon = model.text("iconId");
}

std::string VUser::getGJ() const {
    // Added in 64 bits, as base and bonus can each reach the int limit. The other text getters do
    // the same.
    return std::to_string(std::int64_t{attack} + addAttack);
}

std::string VUser::getFY() const {
    return std::to_string(std::int64_t{defense} + addDefense);
}

std::string VUser::getSF() const {
    return std::to_string(std::int64_t{body} + addBody);
}

std::string VUser::getNL() const {
    return std::to_string(std::int64_t{force} + addForce);
}

std::string VUser::getBQ() const {
    return std::to_string(std::int64_t{sword} + addSword);
}

void VUser::addMatter(const VMatter& matter, const Tables& tables) {
    // The bases change before the stones, so the stone bonuses count the piece itself: attack 100,
    // a piece of 60 and a share of 0.25 give a bonus of 40, not 25.
    attack = sum(attack, std::int64_t{matter.getAddAttack()} + matter.getBaseAttack());
    defense = sum(defense, std::int64_t{matter.getAddDefense()} + matter.getBaseDefense());
    hp = sum(hp, std::int64_t{matter.getAddHp()} + matter.getBaseHp());
    for (const auto& stone : {matter.getStone1(), matter.getStone2(), matter.getStone3()}) addStone(stone, tables);
}

void VUser::dropMatter(const VMatter& matter, const Tables& tables) {
    // The bases fall first here as well, so taking out each stone recomputes the bonuses from the
    // lowered values.
    attack = sum(attack, -(std::int64_t{matter.getAddAttack()} + matter.getBaseAttack()));
    defense = sum(defense, -(std::int64_t{matter.getAddDefense()} + matter.getBaseDefense()));
    hp = sum(hp, -(std::int64_t{matter.getAddHp()} + matter.getBaseHp()));
    for (const auto& stone : {matter.getStone1(), matter.getStone2(), matter.getStone3()}) dropStone(stone, tables);
}

void VUser::addStone(std::string_view stoneId, const Tables& tables) {
    changeStones(stoneId, 1.0f, tables);
}

void VUser::dropStone(std::string_view stoneId, const Tables& tables) {
    changeStones(stoneId, -1.0f, tables);
}

void VUser::changeStones(std::string_view stoneId, float sign, const Tables& tables) {
    // An empty slot reads as 0 and ends here, before the recompute, leaving the bonuses untouched.
    if (engine::toInt(stoneId) < 1) return;
    const Row stone = tables.getConfig(Table::Stone, stoneId);
    if (!stone) return;
    // These fields hold the summed shares of all stones set; a sign of -1 takes one stone's share
    // out again.
    stoneAttack += sign * floatColumn(stone, "attack");
    stoneDefense += sign * floatColumn(stone, "defense");
    stoneHp += sign * floatColumn(stone, "hp");
    stoneBody += sign * floatColumn(stone, "body");
    stoneForce += sign * floatColumn(stone, "force");
    stoneSword += sign * floatColumn(stone, "sword");

    // The stone values are fractions of the base itself.
    const auto bonus = [](int base, float share) { return engine::clampToInt(static_cast<float>(base) * share); };
    // Each bonus replaces the earlier one and is made from the total share: 0.25 and 0.5 on a base
    // of 200 give 150.
    addAttack = bonus(attack, stoneAttack);
    addDefense = bonus(defense, stoneDefense);
    addHp = bonus(hp, stoneHp);
    addBody = bonus(body, stoneBody);
    addForce = bonus(force, stoneForce);
    addSword = bonus(sword, stoneSword);
}

bool VUser::addBook(const JsonReader& books, const Tables& tables) {
    const std::pair<std::string_view, int VUser::*> kBooks[] = {
        {"b1000", &VUser::hp},    {"b2000", &VUser::defense}, {"b3000", &VUser::body},
        {"b4000", &VUser::sword}, {"b5000", &VUser::attack},  {"b6000", &VUser::force},
    };
    std::string ids[std::size(kBooks)];
    // All six ids are read before any stat changes, so a bad one cannot leave the books half
    // applied.
    for (std::size_t i = 0; i < std::size(kBooks); ++i) ids[i] = books.requiredText(kBooks[i].first);
    if (!books.ok()) return false;

    for (std::size_t i = 0; i < std::size(kBooks); ++i) {
        int& stat = this->*kBooks[i].second;
        // The effect goes into the base itself, so a second call on the same record adds it again.
        stat = engine::clampToInt(static_cast<double>(stat) + tables.getConfig(Table::Book, ids[i]).number("effect"));
    }
    return true;
}

void VUser::addCar(std::string_view carId, const Tables& tables) {
    const Row mount = tables.getConfig(Table::Car, carId);
    if (!mount) return;
    // The position is part of the column name: "3" reads "type3" and "value3". It must therefore
    // be set before this call.
    const int stat = mount.integer(engine::concat("type", position));
    const float share = floatColumn(mount, engine::concat("value", position));
    int VUser::*field = nullptr;
    switch (stat) {
        case 1: field = &VUser::attack; break;
        case 2: field = &VUser::defense; break;
        case 3: field = &VUser::hp; break;
        case 4: field = &VUser::body; break;
        case 5: field = &VUser::force; break;
        case 6: field = &VUser::sword; break;
        default: return;
    }
    // The value is a percentage on top of the base: 25 turns an attack of 200 into 250. Whatever
    // was already added to the base is scaled with it, and a repeated call compounds.
    this->*field = engine::clampToInt(static_cast<float>(this->*field) * (share / 100.0f + 1.0f));
}

}  // namespace rpg
