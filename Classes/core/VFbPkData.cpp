/*
 * Fills the reward by walking a list that pairs each member name with the string it sets.
 */
#include "core/VFbPkData.h"

#include "core/JsonReader.h"

namespace rpg {

bool VFbPkData::setDrop(const JsonReader& value) {
    // Starting from an empty reward keeps an absent member from showing the previous battle's
    // value.
    drop = FBDrop();
    const std::pair<std::string_view, std::string FBDrop::*> kFields[] = {
        {"oriexp", &FBDrop::oriexp},   {"power", &FBDrop::power},     {"silver", &FBDrop::silver},
        {"matter1", &FBDrop::matter1}, {"matter2", &FBDrop::matter2}, {"matter3", &FBDrop::matter3},
    };
    for (const auto& [name, field] : kFields) {
        if (auto text = value.optionalText(name)) drop.*field = std::move(*text);
    }
    return value.ok();
}

}  // namespace rpg
