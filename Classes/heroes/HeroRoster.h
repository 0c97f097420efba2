#pragma once

// The player's heroes, skills and equipment as one answer of the hero service gives them: the hero screen, the
// combat-power overview and the profile all read their heroes from one of these.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/VMatter.h"
#include "core/VSkill.h"
#include "core/VUser.h"

namespace rpg {

class JsonReader;
class Tables;

/// Owns its records. A hero wears an item while the item's position is above 0 and its hero id is the hero's; the
/// item's values are then on the hero, and they move with the item.
class HeroRoster {
public:
    /// What a list of position changes changed last: it decides what is redrawn.
    enum class Change { None = 0, Heroes = 1, Skills = 2, Matters = 3 };

    /// From the "heros", "book", "skills" and "matters" of an answer: heroes with their books (and, in the line-up,
    /// the player's mount), skills, and the items of kind 3 or less, each worn item's values put on its hero. Null,
    /// with the reader failed, when a member is missing or of another kind; nothing is half read.
    static std::unique_ptr<HeroRoster> read(const JsonReader& answer, const Tables& tables, const VUser* player);

    /// Whether every element of a "content" list of position changes is readable: an object, whose hero change
    /// ("id") has the text "pos", and whose skill ("sid") or item ("mid") change has the texts "hid" and "pos".
    /// Fails the reader when not.
    static bool checkChanges(const JsonReader& content);
    /// Applies a checked list in order. An id not in the roster changes nothing, but counts as a change of its kind.
    /// An item that moves takes its values off the hero that wore it and onto the hero that wears it now.
    Change applyChanges(const JsonReader& content, const Tables& tables);

    /// Takes the hero out; what it wore and the skills it held go back to the bag.
    void removeHero(std::string_view id, const Tables& tables);

    const std::vector<std::unique_ptr<VUser>>& heroes() const { return heroes_; }
    const std::vector<std::unique_ptr<VSkill>>& skills() const { return skills_; }
    const std::vector<std::unique_ptr<VMatter>>& matters() const { return matters_; }

    /// The first record with this id, or null.
    VUser* hero(std::string_view id) const;
    VSkill* skill(std::string_view id) const;
    VMatter* matter(std::string_view id) const;

    /// Heroes with a line-up position above 0, and the others, each in answer order.
    std::vector<VUser*> lineUp() const;
    std::vector<VUser*> reserve() const;
    /// Items and skills in the bag (position 0 or less), in answer order.
    std::vector<VMatter*> bagMatters() const;
    std::vector<VSkill*> bagSkills() const;
    /// The items a hero wears and the skills it holds in a slot.
    std::vector<VMatter*> wornBy(std::string_view heroId) const;
    std::vector<VSkill*> heldBy(std::string_view heroId) const;

    /// A hero of the line-up as the answer had it, with its books but before the mount and what it wears, so that
    /// each source of power can be told apart. Null for a hero that was not in the line-up.
    const VUser* withBooksOnly(std::string_view heroId) const;

private:
    /// The hero that wears the item, or null when it is in the bag.
    VUser* wearerOf(const VMatter& item) const;

    std::vector<std::unique_ptr<VUser>> heroes_;
    std::vector<std::unique_ptr<VSkill>> skills_;
    std::vector<std::unique_ptr<VMatter>> matters_;
    std::vector<std::unique_ptr<VUser>> booksOnly_;
};

/// A position held as decimal text, as a number; what does not read as one is 0.
int positionOf(std::string_view position);

}  // namespace rpg
