#pragma once

// The masters screen's rules, apart from any scene: which skills count as learned, the relation that a master shows
// and its skills' learn gates, the text of a gain, and which row of the list a touch hits.

#include <optional>
#include <set>
#include <string_view>

#include "engine/base/Geometry.h"

namespace rpg {

/// The skills the player has learned, as families: a skill id without its last digit, so that every level of a skill
/// counts as one. A family matches only itself: learning 5121 marks 5120 to 5129, never 1210.
class LearnedSkills {
public:
    /// Forgets every skill.
    void clear() { families_.clear(); }
    /// A skill id as the server writes it; one that is not a number is ignored.
    void add(std::string_view skillId);
    bool has(std::string_view skillId) const;
    std::size_t size() const { return families_.size(); }

private:
    std::set<long long> families_;
};

/// The relation shown: the relation held within the cap, each truncated. Text that is not a number reads as 0.
int shownRelation(double relation, double cap);

/// What a master's skill page offers.
enum class LearnGate {
    Learned,   // text 40038, the button disabled
    TooLow,    // text 40039, the button disabled
    Learnable  // the button enabled, no status text
};

LearnGate learnGate(const LearnedSkills& learned, std::string_view skillId, int need, int shown);

/// The text id that leads a gain's notice: a plain gain for a kind of 1 or less, a lucky one above.
int gainText(int kind);

/// The rows of the master list: six a page, 60 apart from (30, 460) down.
struct MasterListShape {
    static constexpr int kRows = 6;
    static constexpr engine::Point kFirstRow{30, 460};
    static constexpr float kRowStep = 60;
    static constexpr float kRowWidth = 200;
    static constexpr float kRowHeight = 57;

    /// The lower-left corner of row `slot` (0 to 5).
    static engine::Point rowAt(int slot);
    /// The row of `count` shown ones that a touch hits, strictly inside its 200 x 57 area.
    static std::optional<int> hit(engine::Point touch, int count);
};

}  // namespace rpg
