/*
 * Turns one answer into linked records and keeps them consistent while heroes, skills and items
 * move. read fills the heroes first, because putting on equipment looks up wearers among them.
 * Whether something is in use is not stored apart: its position and hero id say so, and the list
 * methods filter by them on each call. An item's values are also added to its wearer, so a move
 * must pair dropMatter on the old hero with addMatter on the new one. The pointers handed out are
 * borrowed, and a hero's pointer ends with removeHero.
 */
#include "heroes/HeroRoster.h"

#include <algorithm>

#include "core/JsonReader.h"
#include "core/Tables.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

/// Items of a higher kind (pills, mounts) are not equipment and stay off this roster.
constexpr int kLastEquipmentKind = 3;
/// What a skill or an item in the bag names as its holder.
constexpr const char* kNobody = "0";
/// The members of a "book" object, each a row of the book table.
constexpr const char* kBooks[] = {"b1000", "b2000", "b3000", "b4000", "b5000", "b6000"};

// Searches from the front, so with duplicate ids the first record wins. The result points at the
// record, not into the vector, and so survives the vector growing.
template <class T>
T* byId(const std::vector<std::unique_ptr<T>>& list, std::string_view id) {
    const auto found = std::ranges::find_if(list, [&](const auto& one) { return one->getID() == id; });
    return found == list.end() ? nullptr : found->get();
}

/// Every element of an array, which must be an object, made into a record; none at all when one fails.
template <class T, class Make>
bool readAll(const JsonReader& list, std::vector<std::unique_ptr<T>>& into, Make make) {
    // Records made before a failing element remain in the target vector, so the caller has to
    // discard the whole roster on false.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader element = list[i];
        if (!element.isObject()) {
            element.fail("not an object");
            return false;
        }
        auto record = make(element);
        if (!record) return false;
        into.push_back(std::move(record));
    }
    // A maker can return a record although a field failed to read; the reader remembers that, and
    // it is caught here.
    return list.ok();
}

}  // namespace

int positionOf(std::string_view position) {
    return engine::toInt(position);
}

std::unique_ptr<HeroRoster> HeroRoster::read(const JsonReader& answer, const Tables& tables, const VUser* player) {
    const JsonReader heroes = answer.requiredArray("heros");
    const JsonReader book = answer.requiredObject("book");
    const JsonReader skills = answer.requiredArray("skills");
    const JsonReader matters = answer.requiredArray("matters");
    // The books are checked before any hero is made, so an answer without one of them fails even
    // when its hero list is empty.
    for (const char* shelf : kBooks) book.requiredText(shelf);
    if (!answer.ok()) return nullptr;

    auto roster = std::make_unique<HeroRoster>();
    const std::string mount = player != nullptr ? player->getCar() : std::string();
    // The three lists are read in this order and the first failure stops the rest.
    const bool readable =
        readAll(heroes, roster->heroes_,
                [&](const JsonReader& value) -> std::unique_ptr<VUser> {
                    auto hero = VUser::creat(value, tables, player);
                    if (!hero || !hero->addBook(book, tables)) return nullptr;
                    // A hero outside the line-up keeps its books but gets neither the mount nor a
                    // books-only copy.
                    if (positionOf(hero->getPosition()) <= 0) return hero;
                    // The copy must be taken here, after the books and before the mount. Equipment
                    // is added only after all lists are read, so it is not in the copy either.
                    roster->booksOnly_.push_back(std::make_unique<VUser>(*hero));
                    if (positionOf(mount) > 0) hero->addCar(mount, tables);
                    return hero;
                }) &&
        readAll(skills, roster->skills_, [&](const JsonReader& value) { return VSkill::creat(value, tables); }) &&
        readAll(matters, roster->matters_, [&](const JsonReader& value) { return VMatter::creat(value, tables); });
    if (!readable || !answer.ok()) return nullptr;

    // Must come before the loop below, or items of a higher kind would add their values to a hero
    // and then vanish from the roster. Kind 3 stays and kind 4 goes.
    std::erase_if(roster->matters_, [](const auto& item) { return item->getType() > kLastEquipmentKind; });
    for (const auto& item : roster->matters_) {
        if (VUser* wearer = roster->wearerOf(*item)) wearer->addMatter(*item, tables);
    }
    return roster;
}

// An element with none of the three keys passes, and applyChanges skips it. The keys are tested in
// the same order in both methods, so an element is checked as the kind it is later applied as.
bool HeroRoster::checkChanges(const JsonReader& content) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        const JsonReader change = content[i];
        if (!change.isObject()) {
            change.fail("not an object");
            return false;
        }
        if (change.has("id")) {
            change.requiredText("id");
            change.requiredText("pos");
        } else if (change.has("sid") || change.has("mid")) {
            change.requiredText(change.has("sid") ? "sid" : "mid");
            change.requiredText("hid");
            change.requiredText("pos");
        }
    }
    return content.ok();
}

HeroRoster::Change HeroRoster::applyChanges(const JsonReader& content, const Tables& tables) {
    Change last = Change::None;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const JsonReader change = content[i];
        if (change.has("id")) {
            last = Change::Heroes;
            if (VUser* one = hero(change.requiredText("id"))) one->setPosition(change.requiredText("pos"));
        } else if (change.has("sid")) {
            last = Change::Skills;
            if (VSkill* one = skill(change.requiredText("sid"))) {
                one->setPosition(change.requiredText("pos"));
                one->setHeroId(change.requiredText("hid"));
            }
        } else if (change.has("mid")) {
            last = Change::Matters;
            VMatter* item = matter(change.requiredText("mid"));
            if (item == nullptr) continue;
            // The old wearer has to be found before the position and hero id are overwritten,
            // since wearerOf reads both. For an item at position "2" of hero "7" that moves to
            // position "0", hero "7" loses the values here and the second lookup finds nobody to
            // give them to.
            if (VUser* before = wearerOf(*item)) before->dropMatter(*item, tables);
            item->setPosition(change.requiredText("pos"));
            item->setHeroId(change.requiredText("hid"));
            if (VUser* after = wearerOf(*item)) after->addMatter(*item, tables);
        }
    }
    return last;
}

void HeroRoster::removeHero(std::string_view id, const Tables& tables) {
    const auto found = std::ranges::find_if(heroes_, [&](const auto& one) { return one->getID() == id; });
    if (found == heroes_.end()) return;
    // wornBy returns a list of its own, so resetting positions inside the loop does not disturb
    // the walk.
    for (VMatter* item : wornBy(id)) {
        (*found)->dropMatter(*item, tables);
        item->setPosition(kNobody);
        item->setHeroId(kNobody);
    }
    for (VSkill* held : heldBy(id)) {
        held->setPosition(kNobody);
        held->setHeroId(kNobody);
    }
    // Erased last, because the loop over the items still works on this hero. This destroys the
    // record and ends every pointer to it.
    heroes_.erase(found);
}

VUser* HeroRoster::hero(std::string_view id) const {
    return byId(heroes_, id);
}

VSkill* HeroRoster::skill(std::string_view id) const {
    return byId(skills_, id);
}

VMatter* HeroRoster::matter(std::string_view id) const {
    return byId(matters_, id);
}

VUser* HeroRoster::wearerOf(const VMatter& item) const {
    // The position decides first: an item at "0" has no wearer even if its hero id still names
    // one. An item in a slot whose hero is not in the roster gives null too, so callers test the
    // result.
    return positionOf(item.getPosition()) > 0 ? hero(item.getHeroId()) : nullptr;
}

// The copies date from read and are not updated by later moves, so a hero that joins the line-up
// afterwards has none.
const VUser* HeroRoster::withBooksOnly(std::string_view heroId) const {
    return byId(booksOnly_, heroId);
}

std::vector<VUser*> HeroRoster::lineUp() const {
    std::vector<VUser*> found;
    for (const auto& one : heroes_)
        if (positionOf(one->getPosition()) > 0) found.push_back(one.get());
    return found;
}

// The exact opposite of the test in lineUp, so each hero is in one of the two lists. A position
// that is not a number reads as 0 and lands here.
std::vector<VUser*> HeroRoster::reserve() const {
    std::vector<VUser*> found;
    for (const auto& one : heroes_)
        if (positionOf(one->getPosition()) <= 0) found.push_back(one.get());
    return found;
}

std::vector<VMatter*> HeroRoster::bagMatters() const {
    std::vector<VMatter*> found;
    for (const auto& one : matters_)
        if (positionOf(one->getPosition()) <= 0) found.push_back(one.get());
    return found;
}

std::vector<VSkill*> HeroRoster::bagSkills() const {
    std::vector<VSkill*> found;
    for (const auto& one : skills_)
        if (positionOf(one->getPosition()) <= 0) found.push_back(one.get());
    return found;
}

std::vector<VMatter*> HeroRoster::wornBy(std::string_view heroId) const {
    std::vector<VMatter*> found;
    for (const auto& one : matters_)
        if (positionOf(one->getPosition()) > 0 && one->getHeroId() == heroId) found.push_back(one.get());
    return found;
}

// Only position and hero id tie a skill to its hero. Unlike items, skills add no values to the
// hero here, so moving one needs no drop and add.
std::vector<VSkill*> HeroRoster::heldBy(std::string_view heroId) const {
    std::vector<VSkill*> found;
    for (const auto& one : skills_)
        if (positionOf(one->getPosition()) > 0 && one->getHeroId() == heroId) found.push_back(one.get());
    return found;
}

}  // namespace rpg
