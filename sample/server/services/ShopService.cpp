// The shop: silver, martial soul and stamina for gold. Each row counts its sales for the day, and the price of
// silver and soul rises with them; what silver and soul give grows with the level and the count.

#include <cstdint>
#include <string>

#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kStamina = 5;

enum Kind { kSilver = 1, kSoul = 2, kStaminaRow = 3 };

/// The counts start again from 0 each day.
void newDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.shopDay == day) return;
    player.shopDay = day;
    player.shopSilver = player.shopSoul = player.shopStamina = 0;
}

std::int64_t risingPrice(std::int64_t sold) {
    return ((sold - 1) / 5) * ((sold - 1) / 15 + 3) + 2;
}

void getShopInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    ex.out()
        .set("silver", std::to_string(me.shopSilver))
        .set("power", std::to_string(me.shopSoul))
        .set("social", std::to_string(me.shopStamina));
}

void buy(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const std::string& kind = ex.value(1);
    int* count = nullptr;
    std::int64_t price = 0;
    if (kind == "1") {
        count = &me.shopSilver;
        price = risingPrice(*count);
    } else if (kind == "2") {
        count = &me.shopSoul;
        price = risingPrice(*count);
    } else if (kind == "3") {
        count = &me.shopStamina;
        price = std::int64_t{*count} * 5 + 5;
    } else {
        return ex.refuse(text::kBadRequest);
    }
    if (me.gold < price) return ex.refuse(text::kNoGold);

    me.gold -= price;
    const std::int64_t grows = (std::int64_t{me.level} + *count) * 50;
    ++*count;
    ex.out().set("kind", kind).set("count", *count);
    ex.out().object("info", [&](JsonOut& info) {
        info.set("gold", std::to_string(-price));
        if (kind == "1") {
            me.silver += grows + 4000;
            info.set("silver", grows + 4000);
        } else if (kind == "2") {
            me.power += grows + 3000;
            info.set("power", grows + 3000);
        } else {
            me.physical += kStamina;
            info.set("physical", kStamina);
        }
    });
}

const Registration kShop("ShopService", {{"getShopInfo", getShopInfo}, {"buy", buy}});

}  // namespace

}  // namespace server
