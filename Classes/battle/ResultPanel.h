#pragma once

// What the two result panels share: the panel's frame with its one exit button, and what a battle brought laid out
// on it: captioned amounts three to a row, and item icons with their names one under another.

#include <string>
#include <vector>

#include "engine/widgets/MenuItem.h"

namespace engine {
class Layer;
}

namespace rpg {

/// Held by the panel that builds it; the pointers are the panel's children.
class ResultPanel {
public:
    static constexpr engine::Point kExitButton{450, 144};
    static constexpr engine::Point kItems{215, 318};
    static constexpr engine::Point kResult{630, 135};

    /// One amount: the text id of its caption and the amount as text; an empty amount is not listed.
    struct Line {
        int caption;
        std::string value;
    };

    /// Adds to `panel` the background "pk_final_bg.png" at 1.28, the exit button at (450, 144), the lines layer at
    /// the origin and the items layer at (215, 318). False when the background or the button is missing.
    bool build(engine::Layer& panel, engine::MenuCallback onExit);

    /// Replaces the lines with those that have an amount, each reading its caption, one blank and the amount: three to
    /// a row from (216, 390), 160 apart, the rows 64 apart. How many were laid.
    int fillLines(const std::vector<Line>& lines) const;
    /// Replaces the items with those of the ids, an icon and its name a line, 40 apart downwards. An empty id is no
    /// item; an id the item table lacks is left out. The first id, when there is one, also goes to the town's reward
    /// panel. How many were listed.
    int fillItems(const std::vector<std::string>& ids) const;
    /// Adds the result picture of the battle sheet at (630, 135), at 1.4, among the lines.
    void showResult(const std::string& frame) const;

    engine::MenuItem* exit() const { return exit_; }
    engine::Node* lines() const { return lines_; }
    engine::Node* items() const { return items_; }

private:
    engine::MenuItem* exit_ = nullptr;
    engine::Node* lines_ = nullptr;
    engine::Node* items_ = nullptr;
};

}  // namespace rpg
