/*
 * Sorts stones into six lists by kind; a change finds its list from the tens digit of the id, then
 * searches that list for the id itself. Counts are held as decimal text and turned into numbers
 * for each sum. The changing calls return the kind they touched, so a caller can tell which list
 * to draw again.
 */
#include "growth/StoneStock.h"

#include <algorithm>
#include <cstdint>

#include "core/ConfigTable.h"
#include "core/Tables.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

const std::vector<Stone> kNone;

}  // namespace

int Stone::count() const {
    return engine::toInt(number);
}

int stoneType(std::string_view mid) {
    // Id 40035 gives 4003, then 3, so kind 3; a tens digit of 0, 7, 8 or 9 gives 0, as does an id
    // that is not positive.
    const int id = engine::toInt(mid);
    const int type = id > 0 ? (id / 10) % 10 : 0;
    return type >= 1 && type <= StoneStock::kTypes ? type : 0;
}

const std::vector<Stone>& StoneStock::list(int type) const {
    return type >= 1 && type <= kTypes ? lists_[static_cast<std::size_t>(type - 1)] : kNone;
}

void StoneStock::clear() {
    for (auto& list : lists_) list.clear();
}

void StoneStock::load(Stone stone) {
    if (stone.type < 1 || stone.type > kTypes) return;
    lists_[static_cast<std::size_t>(stone.type - 1)].push_back(std::move(stone));
}

Stone StoneStock::describe(std::string_view mid, const Tables& tables) {
    const Row row = tables.getConfig(Table::Stone, mid);
    return {std::string(mid), {}, row.text("icon"), row.text("level"), row.integer("type")};
}

int StoneStock::addOne(std::string_view mid, const Tables& tables) {
    const int type = stoneType(mid);
    if (type == 0) return 0;
    auto& list = lists_[static_cast<std::size_t>(type - 1)];
    auto found = std::ranges::find(list, mid, &Stone::mid);
    if (found == list.end()) found = list.insert(list.end(), describe(mid, tables));  // none held yet
    // Summed in 64 bits, so adding one to the largest int cannot overflow.
    found->number = std::to_string(std::int64_t{found->count()} + 1);
    return type;
}

int StoneStock::takeThree(std::string_view mid) {
    return take(mid, 3);
}

int StoneStock::takeOne(std::string_view mid) {
    return take(mid, 1);
}

int StoneStock::take(std::string_view mid, int how) {
    const int type = stoneType(mid);
    if (type == 0) return 0;
    auto& list = lists_[static_cast<std::size_t>(type - 1)];
    const auto found = std::ranges::find(list, mid, &Stone::mid);
    if (found == list.end()) return 0;
    // With how = 3, a count of 4 leaves "1", while 3 or fewer removes the record.
    if (found->count() <= how) {
        list.erase(found);
    } else {
        found->number = std::to_string(found->count() - how);
    }
    return type;
}

}  // namespace rpg
