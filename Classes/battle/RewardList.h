#pragma once

// What a battle brought, as the result panels list it: captioned amounts three to a row, and item icons with their
// names one under another.

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace rpg::reward {

/// One amount: the text id of its caption and the amount as text; an empty amount is not listed.
struct Line {
    int caption;
    std::string value;
};

/// Replaces the children of `layer` with the lines that have an amount, each reading caption + " " + amount: three
/// to a row from (216, 390), 160 apart, the rows 64 apart. How many were laid.
int fillLines(engine::Node& layer, const std::vector<Line>& lines);

/// Replaces the children of `layer` with the items of the ids, an icon and its name a line, 40 apart downwards. An
/// empty id is no item; an id the item table lacks is left out. The first id, when there is one, also goes to the
/// town's reward panel. How many were listed.
int fillItems(engine::Node& layer, const std::vector<std::string>& ids);

}  // namespace rpg::reward
