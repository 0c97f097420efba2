/*
 * Builds an item either from an answer's object or from a model id, and fills its derived values
 * from the item and refine tables. The model must be set before the refine level, because the
 * model sets the cost and the refine level adds to it.
 */
#include "core/VMatter.h"

#include "core/JsonReader.h"
#include "core/Tables.h"
#include "engine/base/Strings.h"

namespace rpg {

std::unique_ptr<VMatter> VMatter::creat(const JsonReader& value, const Tables& tables) {
    if (!value.isObject()) value.fail("not an object");
    auto matter = std::make_unique<VMatter>();
    if (auto id = value.optionalText("id")) matter->id = std::move(*id);
    if (auto position = value.optionalText("position")) matter->position = std::move(*position);
    if (auto heroId = value.optionalText("hid")) matter->heroId = std::move(*heroId);
    // Reads the model ahead of "rid" whatever the order in the object; the other way round,
    // `setModel` would overwrite the cost with the bare model price.
    if (const auto mid = value.optionalText("mid")) matter->setModel(*mid, tables);
    if (const auto refineId = value.optionalText("rid")) matter->setRefineId(*refineId, tables);
    if (auto stone = value.optionalText("stone1")) matter->stone1 = std::move(*stone);
    if (auto stone = value.optionalText("stone2")) matter->stone2 = std::move(*stone);
    if (auto stone = value.optionalText("stone3")) matter->stone3 = std::move(*stone);
    if (!value.ok()) return nullptr;
    return matter;
}

std::unique_ptr<VMatter> VMatter::newMatter(std::string_view mid, std::string_view id, const Tables& tables) {
    auto matter = std::make_unique<VMatter>();
    matter->id = std::string(id);
    matter->setModel(mid, tables);
    // The starting refine level comes from the model's own row, in the column "refineID".
    matter->setRefineId(tables.getConfig(Table::Matter, mid).text("refineID"), tables);
    return matter;
}

void VMatter::setModel(std::string_view model, const Tables& tables) {
    mid = std::string(model);
    const Row row = tables.getConfig(Table::Matter, mid);
    // An unknown model keeps its id in `mid`, while the values taken from the row stay as they
    // were.
    if (!row) return;
    iconId = row.text("icon_id");
    name = row.text("name");
    type = row.integer("type");
    grade = row.integer("grade");
    baseAttack = row.integer("attack");
    baseDefense = row.integer("defense");
    baseHp = row.integer("hp");
    cost = row.integer("price");
}

void VMatter::setRefineId(std::string_view value, const Tables& tables) {
    if (engine::toInt(value) <= 0) return;
    // Stored before the lookup, so `getRefineId` returns the new id even when the refine table has
    // no such row and the other values stay unchanged.
    refineId = std::string(value);
    const Row row = tables.getConfig(Table::Refine, refineId);
    if (!row) return;
    process = static_cast<float>(row.number("progress"));
    price = row.text("silver");
    // Added as doubles, since an `int` sum could overflow, and then brought back to `int`. With a
    // model price of 100, a level priced 50 gives 150, and a later call with a level priced 30
    // gives 180.
    cost = engine::clampToInt(static_cast<double>(cost) + row.number("price"));
    duanMax = row.text("duan_max");
    duan = row.text("duan");
    addAttack = row.integer("attack");
    addDefense = row.integer("defense");
    addHp = row.integer("hp");
}

}  // namespace rpg
