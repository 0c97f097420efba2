/*
 * Checks the tour rules without a screen or server: a place's texts go in, and card states, place
 * numbers, label columns and text ids come out. Boards are built from places filled in by hand,
 * while the reading test starts from JSON and goes on to query the place it got.
 */
#include <gtest/gtest.h>

#include "core/JsonReader.h"
#include "side/TourRules.h"

namespace rpg {
namespace {

using tour::Card;

// Give all eight boxes: a shorter list would leave null pointers at its end.
tour::Place placeWith(std::array<const char*, 8> boxes, const char* number = "1") {
    tour::Place place;
    place.mid = "201";
    place.number = number;
    for (std::size_t i = 0; i < boxes.size(); ++i) place.boxes[i] = boxes[i];
    return place;
}

// The cards lie three to a row with the treasure ninth, so flipped card 2 opens 3 and 5, while 3
// has no right neighbour.
TEST(TourRules, FlippedCardsOpenTheirRightAndLowerNeighbours) {
    struct Case {
        std::array<const char*, 8> boxes;
        const char* number;
        std::array<Card, 8> cards;
        bool treasure;
    };
    constexpr Card C = Card::Closed, O = Card::Open, F = Card::Flipped;
    const Case cases[] = {
        // A new tour: only the first card.
        {{"0", "0", "0", "0", "0", "0", "0", "0"}, "0", {O, C, C, C, C, C, C, C}, false},
        // Cards 1, 2 and 4 flipped: 3, 5 and 7 open, 6 and 8 stay closed.
        {{"6001", "6002", "0", "6003", "0", "0", "0", "0"}, "3", {F, F, O, F, O, C, O, C}, false},
        // A flipped card that nothing reaches stays closed.
        {{"0", "0", "0", "0", "0", "0", "0", "6004"}, "1", {O, C, C, C, C, C, C, C}, false},
        // Gone far enough: the cards close, the flipped ones stay shown, the treasure opens.
        {{"6001", "6002", "0", "6003", "0", "0", "0", "0"}, "4", {F, F, C, F, C, C, C, C}, true},
        // Text that is no number reads as 0.
        {{"x", "", "0", "0", "0", "0", "0", "0"}, "", {O, C, C, C, C, C, C, C}, false},
    };
    for (const Case& c : cases) {
        const auto board = tour::boardOf(placeWith(c.boxes, c.number));
        EXPECT_EQ(board.cards, c.cards) << c.number << " " << c.boxes[0];
        EXPECT_EQ(board.treasure, c.treasure) << c.number;
    }
}

// Ids 200 to 204 give places 1 to 5; 0 means no place, also for text that only begins with digits.
TEST(TourRules, PlacesAreFiledUnderTheirOwnId) {
    EXPECT_EQ(tour::placeOf("200"), 1);
    EXPECT_EQ(tour::placeOf("204"), 5);
    for (const char* other : {"199", "205", "", "20x", "0"}) EXPECT_EQ(tour::placeOf(other), 0) << other;
}

TEST(TourRules, APlaceReadsWholeOrNotAtAll) {
    const auto good = JsonReader::parse(R"({"mid":"202","count":"3","dropID":"9001","number":"2","box1":"6001",
        "box2":"0","box3":"0","box4":"6002","box5":"0","box6":"0","box7":"0","box8":"0"})");
    const auto place = tour::readPlace(good);
    ASSERT_TRUE(place) << good.error();
    EXPECT_EQ(place->tours(), 3);
    EXPECT_TRUE(place->has(6002));
    EXPECT_FALSE(place->has(6003));
    // The column follows the flips already made: number 2 gives 8 + 2, the price of the third
    // flip.
    EXPECT_EQ(tour::flipLabelColumn(*place), "param_10");

    // Well-formed JSON, but count is a number instead of text, which alone fails the whole place
    // and marks the reader.
    const auto bad = JsonReader::parse(R"({"mid":"202","count":3,"dropID":"9001","number":"2","box1":"0",
        "box2":"0","box3":"0","box4":"0","box5":"0","box6":"0","box7":"0","box8":"0"})");
    EXPECT_FALSE(tour::readPlace(bad));
    EXPECT_FALSE(bad.ok());
}

// Grade 4 is told up to level 49 and no longer at 50; 0 means nothing is told.
TEST(TourRules, RareItemsAreToldByGradeAndLevel) {
    EXPECT_EQ(tour::rareItemText(4, 49), 42109);
    EXPECT_EQ(tour::rareItemText(4, 50), 0);
    EXPECT_EQ(tour::rareItemText(5, 80), 42110);
    EXPECT_EQ(tour::rareItemText(3, 10), 0);
}

}  // namespace
}  // namespace rpg
