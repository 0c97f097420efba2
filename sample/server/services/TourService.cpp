// The tour: five places, each a board of eight cards that a tour turns over from the top-left corner, one card
// beside or below a turned one at a time, each for silver. After four cards the treasure opens; taking it ends the
// tour and gives a tour of the next place. Places 2 to 5 need tours left, refilled each day; a VIP buys more.
//
// A place's parameter row (200 to 204) gives: param_1 the drop row that lists its cards' rewards, param_2 its tours
// a day, param_3 its treasure's reward, param_8 to param_12 the silver of a flip after 0 to 4 cards. Row 205 gives
// the gold price of a tour of places 2 to 5 in param_2 to param_5.

#include <random>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr int kFirstPlace = 200;
constexpr int kPlaces = 5;
constexpr int kCards = 8;
constexpr int kTreasure = 9;
constexpr int kTreasureAfter = 4;  // cards turned
constexpr int kColumns = 3;        // the board is three by three, the treasure last
constexpr int kPriceRow = 205;
constexpr int kMinVip = 1;
constexpr std::int64_t kDay = 24 * 3600;

constexpr const char* kNoTours = "49801";   // no tours left at this place
constexpr const char* kNotOpen = "49802";   // the card is not beside a turned one, or the treasure is shut
constexpr const char* kNoSilver = "49803";  // not enough silver for the flip
constexpr const char* kVipOnly = "49804";   // only a VIP buys tours

rpg::Row placeRow(const World& world, int place) {
    return world.tables().param.find(std::to_string(kFirstPlace + place - 1));
}

/// Tours left are filled again each day.
void newDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.tourDay == day) return;
    player.tourDay = day;
    for (int place = 1; place <= kPlaces; ++place)
        player.tours[static_cast<std::size_t>(place - 1)].count = placeRow(world, place).integer("param_2");
}

/// 1 to 5 for a place id, 0 for another value.
int placeOf(std::string_view mid) {
    const int id = engine::toInt(mid);
    return id >= kFirstPlace && id < kFirstPlace + kPlaces ? id - kFirstPlace + 1 : 0;
}

bool turned(const Player::TourPlace& state, int card) {
    return state.boxes[static_cast<std::size_t>(card - 1)] != "0";
}

/// A face-down card that the first card, or a turned card to its left or above, leads to.
bool flippable(const Player::TourPlace& state, int card) {
    if (turned(state, card)) return false;
    if (card == 1) return true;
    const bool left = (card - 1) % kColumns != 0 && turned(state, card - 1);
    const bool above = card > kColumns && turned(state, card - kColumns);
    return left || above;
}

void writePlace(JsonOut& out, const World& world, const Player& player, int place) {
    const Player::TourPlace& state = player.tours[static_cast<std::size_t>(place - 1)];
    out.set("mid", std::to_string(kFirstPlace + place - 1))
        .set("count", std::to_string(state.count))
        .set("dropID", placeRow(world, place).text("param_1"))
        .set("number", std::to_string(state.number));
    for (int card = 1; card <= kCards; ++card)
        out.set("box" + std::to_string(card), state.boxes[static_cast<std::size_t>(card - 1)]);
}

void getTourInfo(Exchange& ex) {
    newDay(ex.world, ex.me());
    ex.out().array("tours", [&](JsonOut& tours) {
        for (int place = 1; place <= kPlaces; ++place)
            tours.pushObject([&](JsonOut& one) { writePlace(one, ex.world, ex.me(), place); });
    });
}

void flipCard(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const int place = placeOf(ex.value(1));
    const int card = engine::toInt(ex.value(2));
    if (place == 0 || card < 1 || card > kTreasure) return ex.refuse(text::kBadRequest);
    Player::TourPlace& state = me.tours[static_cast<std::size_t>(place - 1)];
    const rpg::Row row = placeRow(ex.world, place);

    if (card == kTreasure) {
        if (state.number < kTreasureAfter) return ex.refuse(kNotOpen);
        const std::string prize = row.text("param_3");
        state = Player::TourPlace{.count = state.count};
        ex.out().object("tour", [&](JsonOut& out) { writePlace(out, ex.world, me, place); });
        if (place < kPlaces) {
            ++me.tours[static_cast<std::size_t>(place)].count;
            ex.out().object("next", [&](JsonOut& out) { writePlace(out, ex.world, me, place + 1); });
        }
        ex.out().set("dropID", prize);
        ex.out().object("drop",
                        [&](JsonOut& drop) { grant(ex.world.tables(), me, rewardOf(ex.world.tables(), prize), drop); });
        return;
    }

    if (state.number >= kTreasureAfter || !flippable(state, card)) return ex.refuse(kNotOpen);
    if (state.number == 0 && place > 1 && state.count <= 0) return ex.refuse(kNoTours);
    const std::int64_t price = row.integer("param_" + std::to_string(state.number + 8));
    if (me.silver < price) return ex.refuse(kNoSilver);

    const std::string list = ex.world.tables().drop.find(row.text("param_1")).text("drop");
    const auto rewards = engine::split(list, '|');
    if (rewards.empty()) return ex.refuse(text::kBadRequest);
    if (state.number == 0 && place > 1) --state.count;
    me.silver -= price;
    std::uniform_int_distribution<std::size_t> pick(0, rewards.size() - 1);
    const std::string reward(rewards[pick(ex.world.random())]);
    state.boxes[static_cast<std::size_t>(card - 1)] = reward;
    ++state.number;

    ex.out().object("tour", [&](JsonOut& out) { writePlace(out, ex.world, me, place); });
    ex.out().object("drop",
                    [&](JsonOut& drop) { grant(ex.world.tables(), me, rewardOf(ex.world.tables(), reward), drop); });
    if (price > 0) ex.out().object("info", [&](JsonOut& info) { info.set("silver", -price); });
}

void buyTourCount(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const int place = placeOf(ex.value(1));
    if (place < 2) return ex.refuse(text::kBadRequest);
    if (me.vip < kMinVip) return ex.refuse(kVipOnly);
    const std::int64_t price =
        ex.world.tables().param.find(std::to_string(kPriceRow)).integer("param_" + std::to_string(place));
    if (me.gold < price) return ex.refuse(text::kNoGold);
    me.gold -= price;
    ++me.tours[static_cast<std::size_t>(place - 1)].count;
    ex.out().object("tour", [&](JsonOut& out) { writePlace(out, ex.world, me, place); });
    ex.out().set("seat", std::to_string(kFirstPlace + place - 1));
    ex.out().object("info", [&](JsonOut& info) { info.set("gold", std::to_string(-price)); });
}

const Registration kTour("TourService",
                         {{"getTourInfo", getTourInfo}, {"flipCard", flipCard}, {"buyTourCount", buyTourCount}});

}  // namespace

}  // namespace server
