#pragma once

// The tower's arithmetic, apart from any scene: which floor boxes can be collected and under which id, the attempts
// left, which skills the shop offers, and how its pages are counted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rpg::tower {

inline constexpr int kFloors = 9;
inline constexpr int kAttemptsPerDay = 3;
/// Skills on one shop page: two rows of five.
inline constexpr int kPageSize = 10;

/// The item id of the box of `box` (floor − 1) that a player of `level` collects: the boxes of 910001 onwards, a
/// thousand further for each ten levels from 60 (levels 51 to 69 share the first set).
int boxId(int level, int box);

/// The box of `floor` can be collected once the floor was reached and while its box is not yet taken (state 0 or
/// below).
bool boxOpen(int maxFloor, int floor, int state);

/// "left/3" for `used` attacks of the day.
std::string attemptsText(int used);

/// The shop's offer, in order: each offered skill id (the parameter rows' values) unless its tenth, as decimal text,
/// occurs anywhere in the owned ids joined each with a "," behind it. The search is on the plain text, so a tenth
/// also matches inside a longer owned id. Values of 0 or below are no skill.
std::vector<int> onSale(const std::vector<std::string>& owned, const std::vector<int>& offered);

/// Pages of `count` skills, the last one part-filled; 0 for none.
int pageCount(std::size_t count);

/// "page/pages", the page counted from 1.
std::string pageText(int page, int pages);

/// The page to show of `count` skills: `page` kept, lowered to the last page, and never below 0.
int clampPage(int page, std::size_t count);

/// A name cut into consecutive 3-byte pieces, one a line when written from top to bottom (a character of the game's
/// script takes three bytes); a remainder shorter than three bytes is dropped.
std::vector<std::string> verticalPieces(std::string_view name);

}  // namespace rpg::tower
