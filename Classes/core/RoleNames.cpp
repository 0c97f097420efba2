/*
 * Splits the name text into three lists by line position, then builds a name from one random
 * surname and one random given name.
 */
#include "core/RoleNames.h"

#include "engine/base/Random.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

std::string pick(const std::vector<std::string>& names, engine::Random& random) {
    // An empty list has no valid index to draw, so it returns before `random` is used.
    if (names.empty()) return {};
    return names[static_cast<std::size_t>(random.index(static_cast<int>(names.size())))];
}

}  // namespace

RoleNames RoleNames::parse(std::string_view text) {
    RoleNames names;
    std::vector<std::string>* const lists[] = {&names.surnames, &names.male, &names.female};
    const auto lines = engine::split(text, '\n');
    // Both bounds matter: a text with fewer lines leaves the later lists empty, and lines past the
    // third are ignored.
    for (std::size_t i = 0; i < lines.size() && i < std::size(lists); ++i) {
        for (const auto name : engine::split(lines[i], '^')) lists[i]->emplace_back(name);
    }
    return names;
}

std::string RoleNames::draw(bool isFemale, engine::Random& random) const {
    std::string name = pick(surnames, random);
    name += pick(isFemale ? female : male, random);
    return name;
}

}  // namespace rpg
