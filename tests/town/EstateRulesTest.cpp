/*
 * Pins the estate's arithmetic with plain values and no scene: the boat's count, the change added
 * to a store, the font size of the places line, and the grid that lays out prisoners and turns a
 * touch back into one. The grid tests belong together, since cellAt has to agree with the corners
 * that cellPosition gives.
 */
#include <limits>

#include <gmock/gmock.h>

#include "town/EstateRules.h"

namespace rpg {
namespace {

TEST(EstateRules, TheBoatCountsTripsLeftOfThoseAllowed) {
    EXPECT_EQ(boatCountText("5", 2), "3/5");
    EXPECT_EQ(boatCountText("5", 0), "5/5");
    EXPECT_EQ(boatCountText("7.5", 2), "5/7.5") << "the table's figure as written, the trips left truncated";
    EXPECT_EQ(boatCountText("", 1), "-1/") << "no row allows no trips";
    // Beyond the figures a count can show, the count reads 0; the trips a server claims cannot overflow it.
    EXPECT_EQ(boatCountText("5", std::numeric_limits<int>::min()), "0/5");
    EXPECT_EQ(boatCountText("12345678901234567890123", -1), "0/12345678901234567890123");
    EXPECT_EQ(boatCountText("-12345678901234567890123", 1), "0/-12345678901234567890123");
}

TEST(EstateRules, StoresAddTheirChangeAndNonNumbersCountAsZero) {
    EXPECT_EQ(addToStore("1000", -300), "700");
    EXPECT_EQ(addToStore("", 250), "250");
    EXPECT_EQ(addToStore("wood", -5), "-5");
}

TEST(EstateRules, ALongPlacesLineShrinksToItsColumn) {
    // All three sizes fit 900 divided by the length: 900 / 30 = 30, 900 / 36 = 25, 900 / 90 = 10.
    EXPECT_EQ(placesFontSize(std::string(30, 'x')), 30);
    EXPECT_EQ(placesFontSize(std::string(36, 'x')), 25);
    EXPECT_EQ(placesFontSize(std::string(90, 'x')), 10);
}

TEST(EstateRules, PlacesAndCellsStandFiveInARow) {
    // Index 6 is column 1 of row 1: 575 + 85 and 392 - 85, so (660, 307). Each cell lies 5 right
    // of and 5 above its slot.
    const engine::Point slots[] = {{575, 392}, {660, 392}, {745, 392}, {830, 392}, {915, 392}, {575, 307}, {660, 307}};
    const engine::Point cells[] = {{580, 397}, {665, 397}, {750, 397}, {835, 397}, {920, 397}, {580, 312}, {665, 312}};
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        EXPECT_EQ(slotPosition(i), slots[i]) << i;
        EXPECT_EQ(cellPosition(i), cells[i]) << i;
    }
}

TEST(EstateRules, ATouchHitsTheCellAboveAndRightOfItsCorner) {
    EXPECT_EQ(cellAt({600, 420}, 7), 0u);
    EXPECT_EQ(cellAt({672, 397}, 2), std::nullopt) << "on the cells' lower edge";
    EXPECT_EQ(cellAt({672, 397}, 7), 6u) << "but within reach of the second row's cell below";
    EXPECT_EQ(cellAt({580, 420}, 7), std::nullopt) << "on the first cell's left edge";
    EXPECT_EQ(cellAt({672, 420}, 7), 1u);
    // The point is 88 right of cell 0's corner and 3 right of cell 1's; cells are wider than their
    // step of 85, so both contain it.
    EXPECT_EQ(cellAt({668, 420}, 7), 1u) << "where two cells overlap, the later one";
    EXPECT_EQ(cellAt({600, 330}, 7), 5u);
    EXPECT_EQ(cellAt({600, 330}, 5), std::nullopt) << "no cell without its prisoner";
}

}  // namespace
}  // namespace rpg
