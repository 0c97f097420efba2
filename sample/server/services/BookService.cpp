// The eight books: each press on a book costs martial soul and adds experience, and a full level moves the book to
// the next row of the book table (slot n's level L is row 1000 n + L). A book is read from the player level its row
// names; level 9 is the last.

#include "engine/base/Strings.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kBooks = 8;
constexpr int kTopLevel = 9;
constexpr int kExpAPress = 20;

// Refusals, as text ids.
constexpr const char* kNoSoul = "49701";
constexpr const char* kNoBook = "49731";
constexpr const char* kLevelTooLow = "49732";
constexpr const char* kBookTop = "49733";

std::string bookRow(const Player& player, int slot) {
    return std::to_string(1000 * slot + player.bookLevels[static_cast<std::size_t>(slot - 1)]);
}

void getBookInfo(Exchange& ex) {
    const Player& me = ex.me();
    ex.out().object("books", [&](JsonOut& books) {
        for (int slot = 1; slot <= kBooks; ++slot) {
            const std::string key = std::to_string(1000 * slot);
            books.set("b" + key, bookRow(me, slot))
                .set("exp" + key, std::to_string(me.bookExp[static_cast<std::size_t>(slot - 1)]));
        }
    });
}

void upgradeBook(Exchange& ex) {
    Player& me = ex.me();
    const int slot = engine::toInt(ex.value(1));
    if (slot < 1 || slot > kBooks) return ex.refuse(kNoBook);
    const auto index = static_cast<std::size_t>(slot - 1);
    const rpg::Row row = ex.world.tables().book.find(bookRow(me, slot));
    if (!row) return ex.refuse(kNoBook);
    if (me.bookLevels[index] >= kTopLevel) return ex.refuse(kBookTop);
    if (me.level < row.integer("need_user_level")) return ex.refuse(kLevelTooLow);
    const std::int64_t cost = row.integer("need_wuhun");
    if (me.power < cost) return ex.refuse(kNoSoul);

    me.power -= cost;
    ex.out().object("info", [&](JsonOut& info) { info.set("power", -cost); });
    int& exp = me.bookExp[index];
    exp += kExpAPress;
    if (exp < row.integer("need_exp")) {
        ex.out().set("exp", std::to_string(exp));
        return;
    }
    exp = 0;
    ++me.bookLevels[index];
    ex.out().set("next", bookRow(me, slot));
}

const Registration kBook("BookService", {{"getBookInfo", getBookInfo}, {"upgradeBook", upgradeBook}});

}  // namespace

}  // namespace server
