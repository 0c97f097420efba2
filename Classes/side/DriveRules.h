#pragma once

// The mounts' list and lines that need no scene: the player's mounts with one entry for each kind not owned yet,
// the pages they stand on, and how an attribute of a mount reads.

#include <string>
#include <vector>

#include "core/ConfigTable.h"

namespace rpg {

class Tables;

namespace drive {

/// Mount kinds are lines of the car table, 3000 to 3070: a row's "node" names its line, and the line's first row,
/// shown for a kind not owned, is the line + 1.
inline constexpr int kFirstLine = 3000;
inline constexpr int kLineStep = 10;
inline constexpr int kLines = 8;
inline constexpr int kPerPage = 3;

/// One entry of the list: a mount the player owns, or a kind that the player does not own yet ("id" "0").
struct Car {
    std::string id;
    std::string mid;  // its car-table row
    std::string grade;
    std::string hall;  // how a kind not owned is won
    std::string tag;
    std::string level;
    std::string dengji;  // the player level needed to ride it
    std::string icon_id;
    std::string name;
    bool owned = false;
};

/// A mount of the server's list: its car-table row and the player's id of it.
struct Owned {
    std::string mid;
    std::string id;
};

/// The owned mounts in the server's order, those whose row the table lacks left out, then one entry for each kind
/// that none of them is of, in line order.
std::vector<Car> carList(const std::vector<Owned>& owned, const Tables& tables);

/// `car` moved on to the row `mid`: its look and level come from that row; what it needs to be ridden stays.
void upgrade(Car& car, const std::string& mid, const Tables& tables);

int pageCount(std::size_t cars);

/// Attribute n (1 to 3) of a car-table row: a raise reads as the text of 40155 + its kind, a cut (or nothing) as
/// that of 40158 + its kind, then the whole amount and 40212.
std::string attributeLine(const Row& row, int n, const Tables& tables);

}  // namespace drive
}  // namespace rpg
