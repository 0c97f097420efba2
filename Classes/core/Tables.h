#pragma once

// The configuration tables of the game by their numbers, loaded from the resource root and kept for the process.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/ConfigTable.h"

namespace rpg {

/// The numbers of the tables. The second story and guide files add their rows to the first ones.
enum class Table : int {
    Story = 0,
    Guide = 1,
    Scene = 2,
    Npc = 3,
    Target = 4,
    Skill = 5,
    Drop = 6,
    Level = 7,
    Text = 8,
    Matter = 9,
    Refine = 10,
    Param = 11,
    Master = 12,
    Book = 13,
    Stone = 14,
    Car = 15,
    Branch = 17,
    Task = 18,
    Story2 = 20,
    Guide2 = 21,
    Buff = 22,
};

/// Every table of the session. Lookups never touch the files again; a row or column that is not there reads as empty
/// text and as 0.
class Tables {
public:
    /// Above this level the player plays the second story, whose rows join the story and guide tables.
    static constexpr int kFirstStoryLevels = 51;

    /// The file of a table under the resource root, such as "config/text.txt". A number without a file of its own
    /// names the story file.
    static std::string_view getPath(Table number);

    /// `root` ends in "/".
    explicit Tables(std::string root = {});

    const std::string& root() const { return root_; }
    void setRoot(std::string root) { root_ = std::move(root); }

    /// Reads the table's file. Whether it could be read; a table that could not stays as it was, a new one empty.
    /// Each file starts its table afresh, but for the second story and guide files, which add to the first.
    bool loadConfig(Table number);
    /// As `loadConfig`, from text in hand.
    void loadText(Table number, std::string content);

    /// Loads the second story and guide files. Whether both could be read.
    bool loadSecondStory();
    /// Whether a player who levels from `before` to `after` enters the second story now.
    static bool entersSecondStory(int before, int after) { return before == kFirstStoryLevels && after > before; }

    /// The row, or an empty one when the table or the row does not exist.
    Row getConfig(Table number, std::string_view id) const;
    Row getConfig(Table number, int id) const;

    /// The level at which a feature opens: "param_2" of the parameter table's row `key`.
    int getLevelLock(int key) const;

    /// An interface text: the "content" of the text table's row `id`, or empty.
    std::string text(int id) const;
    std::string text(std::string_view id) const;

private:
    /// The table that a file of `number` fills.
    static Table target(Table number);

    std::string root_;
    std::unordered_map<int, ConfigTable> tables_;
    mutable std::set<std::string, std::less<>> reportedTexts_;
};

}  // namespace rpg
