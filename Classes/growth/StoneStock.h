#pragma once

// The player's stones as the stone workshop keeps them: one list for each of the six kinds, each kind of stone once
// with its count.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rpg {

class Tables;

/// One kind of stone the player owns.
struct Stone {
    /// The stone table's row.
    std::string mid;
    /// How many, in decimal.
    std::string number;
    /// The picture is "matter/" + icon + ".png".
    std::string icon;
    std::string level;
    int type = 0;

    int count() const;
};

/// The kind of a stone id: its tens digit, 1 to 6; 0 for an id of no kind.
int stoneType(std::string_view mid);

class StoneStock {
public:
    static constexpr int kTypes = 6;

    /// The stones of a kind, in the order they came; none for a kind outside 1 to 6.
    const std::vector<Stone>& list(int type) const;
    void clear();

    /// A stone of a list answer, placed by its table "type"; one of no kind is dropped.
    void load(Stone stone);
    /// The record of a stone id as the stone table describes it, with no count.
    static Stone describe(std::string_view mid, const Tables& tables);

    // Each change says the kind of the list it changed, or 0 when none changed.
    /// One more of the stone; a stone not listed joins the end of its list with a count of 1.
    int addOne(std::string_view mid, const Tables& tables);
    /// Three fewer: the record goes when it has three or fewer.
    int takeThree(std::string_view mid);
    /// One fewer: the record goes when none would be left.
    int takeOne(std::string_view mid);

private:
    int take(std::string_view mid, int how);
    std::array<std::vector<Stone>, kTypes> lists_;
};

}  // namespace rpg
