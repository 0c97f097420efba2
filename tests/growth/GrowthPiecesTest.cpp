/*
 * Pins the arithmetic behind skill progress, the progress ring, paging and bag taps by calling it
 * directly with fixed numbers, without a scene or a server. The tests share no state; only the
 * pager carries state from one check to the next inside its own test.
 */
#include <gmock/gmock.h>

#include "growth/BagGrid.h"
#include "growth/GrowthRules.h"
#include "ui/Pager.h"
#include "ui/ProgressRing.h"

namespace rpg {
namespace {

TEST(GrowthRules, APressCompletesALevelFromTheLastWholeStepOrOneStepShortOfTheEnd) {
    struct Case {
        double addProcess;
        int process;
        bool completes;
    };
    // The 2500.5 rows tell two thresholds apart: 10000 - 2500.5 is 7499.5, while three whole steps
    // would be 7501.5, so a process of 7500 completes only by the first.
    const Case cases[] = {
        // 10000 is no multiple of 3000: from 3 x 3000.
        {3000, 9000, true},
        {3000, 8999, false},
        // 10000 is a multiple of 2500: from 10000 - 2500.
        {2500, 7500, true},
        {2500, 7499, false},
        {2500.5, 7499, false},  // compared in full: 7499 is short of 7499.5
        {2500.5, 7500, true},
        // No step, or one below 1, never completes a level (and divides nothing).
        {0, 9999, false},
        {0.5, 9999, false},
        {-100, 9999, false},
    };
    for (const auto& one : cases)
        EXPECT_EQ(completesLevel(one.addProcess, one.process), one.completes) << one.addProcess << " " << one.process;
}

// Hundreds are cut, not rounded: 9999 is 99.99 and shows 99.
TEST(GrowthRules, TheShownPercentageIsTheProgressInHundredsHeldWithinTheRing) {
    EXPECT_EQ(skillPercent("9999"), 99);
    EXPECT_EQ(skillPercent("10000"), 100);
    EXPECT_EQ(skillPercent("25000"), 100);
    EXPECT_EQ(skillPercent(""), 0);
    EXPECT_EQ(skillPercent("-50"), 0);
}

TEST(ProgressRing, TheMarkerTurnsClockwiseFromTheTopAboutThePivot) {
    // The marker starts at {822, 388}, 75 above the pivot {822, 313}. With y growing upwards, a
    // quarter turn clockwise puts it at {822 + 75, 313}, and 100 percent lands where 0 does.
    const RingLayout ring{{815, 310}, {815, 313}, {822, 388}, {822, 313}};
    const auto near = [](engine::Point a, engine::Point b) {
        return std::abs(a.x - b.x) < 0.01F && std::abs(a.y - b.y) < 0.01F;
    };
    EXPECT_TRUE(near(ringMarkerAt(ring, 0), {822, 388}));
    EXPECT_TRUE(near(ringMarkerAt(ring, 25), {897, 313}));
    EXPECT_TRUE(near(ringMarkerAt(ring, 50), {822, 238}));
    EXPECT_TRUE(near(ringMarkerAt(ring, 75), {747, 313}));
    EXPECT_TRUE(near(ringMarkerAt(ring, 100), {822, 388}));
}

TEST(Pager, PagesHoldTheirEntriesAndTheArrowsFollowThePage) {
    Pager pager(8);
    EXPECT_EQ(pager.pageCount(), 0);
    EXPECT_EQ(pager.label(), "");
    EXPECT_FALSE(pager.canGoBack());
    EXPECT_FALSE(pager.canGoForward());
    EXPECT_FALSE(pager.forward());

    pager.setCount(8);
    EXPECT_EQ(pager.pageCount(), 1);
    EXPECT_FALSE(pager.canGoForward());
    EXPECT_EQ(pager.label(), "1/1");

    // The ninth entry opens a second page: first() is an index into the whole list, 8, and shown()
    // counts this page alone, 9 - 8 = 1.
    pager.setCount(9);
    EXPECT_EQ(pager.pageCount(), 2);
    ASSERT_TRUE(pager.forward());
    EXPECT_EQ(pager.first(), 8);
    EXPECT_EQ(pager.shown(), 1);
    EXPECT_EQ(pager.label(), "2/2");
    EXPECT_FALSE(pager.forward());

    // A shorter list pulls the page back onto it.
    pager.setCount(3);
    EXPECT_EQ(pager.page(), 0);
    EXPECT_EQ(pager.shown(), 3);
    pager.setPage(7);
    EXPECT_EQ(pager.page(), 0);
}

TEST(BagGrid, ACellIsHitStrictlyInsideItsAreaAndTheLowerRowWinsWhereRowsOverlap) {
    EXPECT_EQ(BagGridShape::cellAt(0), (engine::Point{24, 436}));
    EXPECT_EQ(BagGridShape::cellAt(1), (engine::Point{312, 436}));
    // Columns are 288 apart and rows step down by 90: cell 7 is the right cell of row 3, at 436 -
    // 3 x 90 = 166.
    EXPECT_EQ(BagGridShape::cellAt(7), (engine::Point{312, 166}));

    EXPECT_EQ(BagGridShape::hit({24, 436}, 8), std::nullopt);
    EXPECT_EQ(BagGridShape::hit({24 + 287.9F, 436 + 95.9F}, 8), 0);
    EXPECT_EQ(BagGridShape::hit({100, 436 + 3}, 8), 2);         // row 2 reaches up to 346 + 96 = 442
    EXPECT_EQ(BagGridShape::hit({400, 200}, 7), std::nullopt);  // cell 7 is not shown
    EXPECT_EQ(BagGridShape::hit({400, 200}, 8), 7);
}

}  // namespace
}  // namespace rpg
