/*
 * Builds a skill record from an answer's skill object and joins it to the skill table's
 * description of its model. Members are read straight through and one check of the reader at the
 * end decides between the record and null.
 */
#include "core/VSkill.h"

#include "core/JsonReader.h"
#include "core/Tables.h"

namespace rpg {

std::unique_ptr<VSkill> VSkill::creat(const JsonReader& value, const Tables& tables) {
    if (!value.isObject()) value.fail("not an object");
    auto skill = std::make_unique<VSkill>();
    if (auto id = value.optionalText("id")) skill->id = std::move(*id);
    if (auto mid = value.optionalText("mid")) skill->setModelId(std::move(*mid), tables);
    if (auto position = value.optionalText("position")) skill->position = std::move(*position);
    if (auto process = value.optionalText("process")) skill->process = std::move(*process);
    if (auto heroId = value.optionalText("hid")) skill->heroId = std::move(*heroId);
    if (!value.ok()) return nullptr;
    return skill;
}

void VSkill::setModelId(std::string value, const Tables& tables) {
    mid = std::move(value);
    const Row row = tables.getConfig(Table::Skill, mid);
    // The new id is already stored here. For a record fresh from creat, an unknown model therefore
    // leaves the name, icon and other columns empty.
    if (!row) return;
    icon = row.text("iconId");
    name = row.text("name");
    level = row.text("level");
    weili = row.text("weili");
    type = row.text("type");
    kind = row.text("kind");
    gas = row.text("gas");
}

}  // namespace rpg
