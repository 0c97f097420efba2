/*
 * Turns a place object of an answer into a Place and derives from it what the scene draws. The
 * members stay text, and the accessors parse them on each call, so a string that is no number
 * passes readPlace and later counts as 0. boardOf rebuilds the whole board from the rewards and
 * the progress, keeping nothing between calls.
 */
#include "side/TourRules.h"

#include <charconv>
#include <cstdint>

#include "core/JsonReader.h"

namespace rpg::tour {

namespace {

/// Decimal text as the server sends it; empty or unreadable text reads as 0.
int numberOf(std::string_view text) {
    // The whole text must be a number that fits an int: "12" gives 12, while "12a", " 12" and an
    // overflowing value give 0. A minus sign is accepted, so results can be negative.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

/// The right and lower neighbours of each card, 0 for none: the board is three by three, the treasure last.
constexpr std::array<std::array<int, 2>, kCards> kNeighbours{{
    {2, 4},
    {3, 5},
    {6, 0},
    {7, 5},
    {6, 8},
    {0, 0},
    {8, 0},
    {0, 0},
}};

constexpr int kRareGrade = 4;
constexpr int kRareUpToLevel = 49;
constexpr int kRareText = 42109;
constexpr int kLegendText = 42110;

}  // namespace

int Place::tours() const {
    return numberOf(count);
}

int Place::progress() const {
    return numberOf(number);
}

int Place::box(int card) const {
    return card >= 1 && card <= kCards ? numberOf(boxes[static_cast<std::size_t>(card - 1)]) : 0;
}

// An unflipped card reads as 0, so asking for reward 0 is true while one is left.
bool Place::has(int rewardId) const {
    for (int card = 1; card <= kCards; ++card)
        if (box(card) == rewardId) return true;
    return false;
}

std::optional<Place> readPlace(const JsonReader& object) {
    Place place;
    place.mid = object.requiredText("mid");
    place.count = object.requiredText("count");
    place.dropID = object.requiredText("dropID");
    place.number = object.requiredText("number");
    for (int card = 1; card <= kCards; ++card)
        place.boxes[static_cast<std::size_t>(card - 1)] = object.requiredText("box" + std::to_string(card));
    // Checked once after all the reads: one bad member discards the whole place.
    if (!object.ok()) return std::nullopt;
    return place;
}

int placeOf(std::string_view mid) {
    if (mid.empty()) return 0;
    const int id = numberOf(mid);
    return id >= kFirstPlaceId && id < kFirstPlaceId + kPlaces ? id - kFirstPlaceId + 1 : 0;
}

Board boardOf(const Place& place) {
    Board board;
    // Each card is looked at once: one reached twice would only be drawn twice.
    std::array<bool, kCards> reached{};
    // Eight slots suffice because `reached` lets a card in once. Card 5 follows both 2 and 4;
    // queued by each, it and its neighbours would overrun the array.
    std::array<int, kCards> queue{};
    std::size_t head = 0, tail = 0;
    queue[tail++] = 1;
    reached[0] = true;
    while (head < tail) {
        const int card = queue[head++];
        const auto index = static_cast<std::size_t>(card - 1);
        // An unflipped card ends its path. With only 1 and 2 flipped, cards 3, 4 and 5 are open,
        // and 6 to 8 stay closed.
        if (place.box(card) <= 0) {
            board.cards[index] = Card::Open;
            continue;
        }
        board.cards[index] = Card::Flipped;
        for (const int next : kNeighbours[index]) {
            if (next == 0 || reached[static_cast<std::size_t>(next - 1)]) continue;
            reached[static_cast<std::size_t>(next - 1)] = true;
            queue[tail++] = next;
        }
    }
    // Runs after the walk, since it closes what the walk opened; flipped cards keep showing their
    // rewards.
    if (place.progress() > kTreasureAbove) {
        for (Card& card : board.cards)
            if (card == Card::Open) card = Card::Closed;
        board.treasure = true;
    }
    return board;
}

std::string flipLabelColumn(const Place& place) {
    // Progress 0 gives "param_8" and 3 gives "param_11". The sum is 64-bit because progress is
    // server text and may be near the int limit.
    return "param_" + std::to_string(std::int64_t{place.progress()} + 8);
}

int rareItemText(int grade, int level) {
    if (grade == kRareGrade) return level <= kRareUpToLevel ? kRareText : 0;
    return grade > kRareGrade ? kLegendText : 0;
}

}  // namespace rpg::tour
