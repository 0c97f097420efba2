/*
 * Turns the server's mounts and the configuration table into what the mount screen shows. carList
 * makes the entries, upgrade moves one to a new table row, and the rest work out pages and
 * attribute texts. Nothing is kept between calls.
 */
#include "side/DriveRules.h"

#include <algorithm>
#include <cmath>

#include "core/Saturating.h"
#include "core/Tables.h"

namespace rpg::drive {

namespace {

constexpr int kRaiseText = 40155;
constexpr int kCutText = 40158;
constexpr int kPercentText = 40212;

void lookOf(Car& car, const Row& row) {
    car.icon_id = row.text("icon_id");
    car.name = row.text("name");
    car.grade = row.text("grade");
    car.tag = row.text("tag");
}

}  // namespace

// Owned mounts come first in the order given; then each line that none of them belongs to adds one
// entry with id "0" and the line's hall text.
std::vector<Car> carList(const std::vector<Owned>& owned, const Tables& tables) {
    std::vector<Car> cars;
    std::vector<int> lines;
    for (const Owned& mount : owned) {
        const Row row = tables.getConfig(Table::Car, mount.mid);
        if (!row) continue;
        Car car;
        car.id = mount.id;
        car.mid = mount.mid;
        car.owned = true;
        lookOf(car, row);
        car.level = row.text("level");
        car.dengji = row.text("dengji");
        lines.push_back(row.integer("node"));
        cars.push_back(std::move(car));
    }
    for (int k = 0; k < kLines; ++k) {
        const int line = kFirstLine + kLineStep * k;
        if (std::ranges::find(lines, line) != lines.end()) continue;
        Car car;
        car.id = "0";
        car.mid = std::to_string(line + 1);
        const Row row = tables.getConfig(Table::Car, car.mid);
        lookOf(car, row);
        car.hall = row.text("hall");
        cars.push_back(std::move(car));
    }
    return cars;
}

// Keeps id, owned, dengji and hall; the other fields follow the new row.
void upgrade(Car& car, const std::string& mid, const Tables& tables) {
    const Row row = tables.getConfig(Table::Car, mid);
    car.mid = mid;
    lookOf(car, row);
    car.level = row.text("level");
}

int pageCount(std::size_t cars) {
    // Rounds up, so a part-filled page counts; no cars give 0 pages.
    return static_cast<int>((cars + kPerPage - 1) / kPerPage);
}

std::string attributeLine(const Row& row, int n, const Tables& tables) {
    const int kind = row.integer("type" + std::to_string(n));
    const double amount = row.number("value" + std::to_string(n));
    const bool raise = amount > 0;
    // The sign moves into the wording: -12.7 becomes the cut text with 12. The cap keeps the cast
    // within range.
    const auto whole = static_cast<long long>(std::min(std::trunc(raise ? amount : -amount), 1e18));
    // The kind is an offset from the base id: a raise of kind 2 reads text 40157.
    return tables.text(sat::add(raise ? kRaiseText : kCutText, kind)) + std::to_string(whole) +
           tables.text(kPercentText);
}

}  // namespace rpg::drive
