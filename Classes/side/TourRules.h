#pragma once

// The rules of the tour's boards that need no scene: a place's state as the server sends it, which cards of its
// board are flipped, open or closed, and which answer a place belongs to.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rpg {

class JsonReader;

namespace tour {

inline constexpr int kPlaces = 5;
inline constexpr int kCards = 8;
/// The places' ids, 200 to 204, are their rows of the parameter table too.
inline constexpr int kFirstPlaceId = 200;
/// Beyond this progress the cards close and the treasure opens.
inline constexpr int kTreasureAbove = 3;

/// One place's state; every member is the decimal text that the server sends, empty reading as 0.
struct Place {
    std::string mid;
    std::string count;                      // tours left
    std::string dropID;                     // the drop row whose "drop" lists what the place can give
    std::string number;                     // progress in the tour under way; 0 when none is
    std::array<std::string, kCards> boxes;  // per card, the reward row it gave, "0" while face down

    int tours() const;
    int progress() const;
    int box(int card) const;  // card 1 to 8
    /// Whether a tour can be made or continued here.
    bool open() const { return tours() > 0 || progress() > 0; }
    /// Whether one of the cards gave this reward row.
    bool has(int rewardId) const;
};

/// A place object of an answer, whose members must all be strings; nothing, with the reader failed, otherwise.
std::optional<Place> readPlace(const JsonReader& object);

/// The place, 1 to 5, of a place id; 0 for any other id or text.
int placeOf(std::string_view mid);

enum class Card {
    Closed,   // not reached, or the treasure is open
    Open,     // may be flipped, and carries the flip label
    Flipped,  // shows its reward in place of the button
};

struct Board {
    std::array<Card, kCards> cards{};
    bool treasure = false;
};

/// The board of a place: from card 1, a flipped card opens its right and lower neighbours.
Board boardOf(const Place& place);

/// The parameter column of a place's row that the flip label shows.
std::string flipLabelColumn(const Place& place);

/// The text id that tells everyone of a won item of `grade`, for a player of `level`; 0 for none.
int rareItemText(int grade, int level);

}  // namespace tour
}  // namespace rpg
