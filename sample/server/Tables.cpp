/*
 * Fills a set of tables from the text files of one folder, driven by a list that pairs each file
 * name with the member it feeds. Loading stops at the first required file that cannot be read and
 * passes over optional ones. The name lists come from a separate file, and story lookups later
 * search both story tables as one.
 */
#include "sample/server/Tables.h"

#include "engine/base/Files.h"
#include "engine/base/Strings.h"

namespace server {

namespace {

struct TableFile {
    const char* name;
    rpg::ConfigTable Tables::*table;
    bool required;
};

constexpr TableFile kFiles[] = {
    {"story", &Tables::story, true},    {"story2", &Tables::story2, false}, {"target", &Tables::target, true},
    {"npc", &Tables::npc, true},        {"level", &Tables::level, true},    {"param", &Tables::param, false},
    {"drop", &Tables::drop, false},     {"matter", &Tables::matter, false}, {"skill", &Tables::skill, false},
    {"scene", &Tables::scene, false},   {"car", &Tables::car, false},       {"stone", &Tables::stone, false},
    {"branch", &Tables::branch, false}, {"refine", &Tables::refine, false}, {"master", &Tables::master, false},
    {"book", &Tables::book, false},
};

// Cuts a line at each '^' into owned copies, since views would dangle once the file's content is
// gone. A trailing carriage return goes first, or it would stick to the last name.
std::vector<std::string> names(std::string_view line) {
    std::vector<std::string> out;
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const std::string_view name : engine::split(line, '^')) out.emplace_back(name);
    return out;
}

}  // namespace

// An id present in both tables resolves to the row in `story`.
rpg::Row Tables::storyStep(std::string_view id) const {
    const rpg::Row step = story.find(id);
    return step ? step : story2.find(id);
}

std::optional<Tables> Tables::load(const std::string& root, std::string& error) {
    Tables tables;
    const std::string folder = root + "/config/";
    for (const TableFile& file : kFiles) {
        const std::string path = folder + file.name + ".txt";
        auto content = engine::readFile(path);
        if (!content) {
            if (!file.required) continue;
            error = "cannot read the table " + path;
            return std::nullopt;
        }
        (tables.*file.table).addRows(std::move(*content));
    }
    if (const auto content = engine::readFile(folder + "name.txt")) {
        const auto lines = engine::split(*content, '\n');
        if (lines.size() > 0) tables.surnames = names(lines[0]);
        if (lines.size() > 1) tables.maleNames = names(lines[1]);
        if (lines.size() > 2) tables.femaleNames = names(lines[2]);
    }
    return tables;
}

}  // namespace server
