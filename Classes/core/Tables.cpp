/*
 * Maps table numbers to files, adds their rows to tables in memory and answers lookups from there.
 * Loading goes through `target`, so second story and guide rows land in the first tables, while
 * lookups use the number as given: their rows must be asked for under `Story` and `Guide`. Text
 * lookups also remember which absent ids have been logged.
 */
#include "core/Tables.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace rpg {

std::string_view Tables::getPath(Table number) {
    switch (number) {
        case Table::Story: return "config/story.txt";
        case Table::Guide: return "config/guide.txt";
        case Table::Scene: return "config/scene.txt";
        case Table::Npc: return "config/npc.txt";
        case Table::Target: return "config/target.txt";
        case Table::Skill: return "config/skill.txt";
        case Table::Drop: return "config/drop.txt";
        case Table::Level: return "config/level.txt";
        case Table::Text: return "config/text.txt";
        case Table::Matter: return "config/matter.txt";
        case Table::Refine: return "config/refine.txt";
        case Table::Param: return "config/param.txt";
        case Table::Master: return "config/master.txt";
        case Table::Book: return "config/book.txt";
        case Table::Stone: return "config/stone.txt";
        case Table::Car: return "config/car.txt";
        case Table::Branch: return "config/branch.txt";
        case Table::Task: return "config/task.txt";
        case Table::Story2: return "config/story2.txt";
        case Table::Guide2: return "config/guide2.txt";
        case Table::Buff: return "config/buff.txt";
    }
    // Reached by values with no case, such as 16 and 19, which the numbering leaves out.
    return "config/story.txt";
}

Tables::Tables(std::string root) : root_(std::move(root)) {}

// Example: `Story2` (20) gives `Story` (0), so both files fill the entry under key 0; `Text` (8)
// gives itself.
Table Tables::target(Table number) {
    switch (number) {
        case Table::Story2: return Table::Story;
        case Table::Guide2: return Table::Guide;
        default: return number;
    }
}

bool Tables::loadConfig(Table number) {
    const Table into = target(number);
    auto& table = tables_[static_cast<int>(into)];
    // The story and guide tables gather two files each; every other file stands for its table alone.
    if (into != Table::Story && into != Table::Guide) table = ConfigTable();

    // Plain joining, hence the rule that the root ends in "/": "res/" and `Table::Text` give
    // "res/config/text.txt".
    const std::string path = root_ + std::string(getPath(number));
    auto content = engine::readFile(path);
    if (!content) {
        engine::logMissing("table", path);
        return false;
    }
    table.addRows(std::move(*content));
    return true;
}

void Tables::loadText(Table number, std::string content) {
    const Table into = target(number);
    auto& table = tables_[static_cast<int>(into)];
    if (into != Table::Story && into != Table::Guide) table = ConfigTable();
    table.addRows(std::move(content));
}

bool Tables::loadSecondStory() {
    // Both loads run before their results are combined; joining the calls with && would skip the
    // guide file whenever the story file could not be read.
    const bool story = loadConfig(Table::Story2);
    const bool guide = loadConfig(Table::Guide2);
    return story && guide;
}

Row Tables::getConfig(Table number, std::string_view id) const {
    // Uses `find` because a lookup must not create an entry: `text` takes the presence of the text
    // table's entry as a sign that it was loaded.
    const auto found = tables_.find(static_cast<int>(number));
    return found == tables_.end() ? Row() : found->second.find(id);
}

Row Tables::getConfig(Table number, int id) const {
    return getConfig(number, std::to_string(id));
}

int Tables::getLevelLock(int key) const {
    return getConfig(Table::Param, key).integer("param_2");
}

std::string Tables::text(int id) const {
    // The temporary string lives until the call returns, so the view into it stays valid
    // throughout.
    return text(std::string_view(std::to_string(id)));
}

std::string Tables::text(std::string_view id) const {
    // The order of the tests counts: an id asked for before the table has an entry is not
    // recorded, so it can still be logged later. `emplace` reports true only for the first
    // insertion, which limits each id to one log line.
    const Row row = getConfig(Table::Text, id);
    // Once a table has loaded, an id it lacks is a fault of the pack or the server; say so once.
    if (!row && tables_.contains(static_cast<int>(Table::Text)) && reportedTexts_.emplace(id).second) {
        engine::logMissing("text", id);
    }
    return row.text("content");
}

}  // namespace rpg
