/*
 * Works out the tower's box ids, attempt text, shop offer and page numbers from the arguments
 * alone, with no state kept; clampPage builds on pageCount, so both round a part-filled page up
 * alike.
 */
#include "pve/TowerRules.h"

#include <algorithm>

#include "core/Saturating.h"

namespace rpg::tower {

namespace {

constexpr int kFirstBox = 910001;
constexpr int kBoxSetStep = 1000;
constexpr int kLevelBase = 60;
constexpr int kLevelsPerSet = 10;
constexpr std::size_t kPieceBytes = 3;

}  // namespace

// Level 75 with box 2 gives 15 / 10 = 1 set, so 1000 + 910001 + 2 = 911003.
int boxId(int level, int box) {
    // Integer division truncates toward zero, so levels 51 to 69 all give the first set.
    return sat::add(sat::add(sat::mul(sat::sub(level, kLevelBase) / kLevelsPerSet, kBoxSetStep), kFirstBox), box);
}

bool boxOpen(int maxFloor, int floor, int state) {
    return maxFloor >= floor && state <= 0;
}

std::string attemptsText(int used) {
    return std::to_string(sat::sub(kAttemptsPerDay, used)) + "/" + std::to_string(kAttemptsPerDay);
}

std::vector<int> onSale(const std::vector<std::string>& owned, const std::vector<int>& offered) {
    std::string ownedText;
    // The comma keeps a tenth from matching across two neighbouring ids: owned 12 and 34 do not
    // hide the tenth 23.
    for (const auto& id : owned) ownedText += id + ",";
    std::vector<int> sale;
    for (const int id : offered) {
        if (id <= 0) continue;
        if (ownedText.find(std::to_string(id / 10)) != std::string::npos) continue;
        sale.push_back(id);
    }
    return sale;
}

int pageCount(std::size_t count) {
    return static_cast<int>((count + kPageSize - 1) / kPageSize);
}

std::string pageText(int page, int pages) {
    return std::to_string(sat::add(page, 1)) + "/" + std::to_string(pages);
}

// Without skills the last page comes out as -1, so the max must be applied last; page 2 of 20
// skills becomes 1.
int clampPage(int page, std::size_t count) {
    return std::max(0, std::min(page, pageCount(count) - 1));
}

std::vector<std::string> verticalPieces(std::string_view name) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at + kPieceBytes <= name.size(); at += kPieceBytes)
        pieces.emplace_back(name.substr(at, kPieceBytes));
    return pieces;
}

}  // namespace rpg::tower
