#include <limits>

#include <gtest/gtest.h>

#include "side/LakeRules.h"

namespace rpg {
namespace {

/// A grid of plain cells with home number `number` at field `k`.
std::vector<std::string> gridWith(int k, int number) {
    std::string text = "head";
    for (int i = 0; i < lake::kCells; ++i) text += i == k ? ",14|" + std::to_string(number) : ",1|0";
    return lake::parseLocation(text);
}

TEST(LakeRules, TheLocationFileGivesFourHundredCells) {
    const auto cells = lake::parseLocation("skipped,2|0,14|7\n,3");
    ASSERT_EQ(cells.size(), 400u);
    EXPECT_EQ(cells[0], "2|0");
    EXPECT_EQ(cells[1], "14|7\n") << "a line break stays inside its field";
    EXPECT_EQ(cells[2], "3");
    EXPECT_EQ(cells[3], "1|0") << "what the file lacks is plain terrain";
    EXPECT_EQ(lake::parseLocation("").size(), 400u);

    EXPECT_EQ(lake::splitCell("14|7\n").type, 14);
    EXPECT_EQ(lake::splitCell("14|7\n").number, 7);
    EXPECT_EQ(lake::splitCell("3").number, 0);
    EXPECT_EQ(lake::groundFrame(3), "lake_p3.png");
    EXPECT_EQ(lake::groundFrame(14), "lake_p1.png");
    EXPECT_EQ(lake::groundFrame(20), "lake_p1.png");
}

TEST(LakeRules, ThePlaneRepeatsTheGrid) {
    auto cells = gridWith(0, 0);
    cells[19 * 20 + 19] = "corner";
    cells[2 * 20 + 5] = "inner";
    EXPECT_EQ(lake::cellAt(cells, -1, -1), "corner");
    EXPECT_EQ(lake::cellAt(cells, 19, 39), "corner");
    EXPECT_EQ(lake::cellAt(cells, 42, -15), "inner");
}

TEST(LakeRules, BlocksAreNumberedAlongAntiDiagonals) {
    const struct {
        int row, col;
        std::int64_t number;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {2, 0, 3}, {1, 1, 4}, {0, 2, 5}, {7, 1, 37}};
    for (const auto& c : cases) EXPECT_EQ(lake::blockNumber(c.row, c.col), c.number) << c.row << "," << c.col;

    EXPECT_EQ(lake::plotId(5, 7, 42), 42) << "block (0, 0) holds plots 0 to 99";
    EXPECT_EQ(lake::plotId(20, 20, 3), 403);
    EXPECT_FALSE(lake::plotId(-1, 7, 42));
    EXPECT_FALSE(lake::plotId(7, -20, 42));
}

TEST(LakeRules, APlayersHomeIsThePlotOfItsId) {
    // Home number 5 stands at grid cell (1, 3); block 37 is (7, 1).
    const auto cells = gridWith(23, 5);
    const lake::Place home = lake::homeOf(cells, 3705);
    EXPECT_EQ(home, (lake::Place{141, 23}));
    EXPECT_EQ(lake::splitCell(lake::cellAt(cells, home.row, home.col)).number, 5);
    EXPECT_EQ(lake::plotId(home.row, home.col, 5), 3705);

    EXPECT_EQ(lake::homeOf(gridWith(23, 42), 42), (lake::Place{1, 3}));
    EXPECT_EQ(lake::homeOf(gridWith(23, 42), 10042), (lake::Place{1 + 80, 3 + 180}));
    // "14|5" is not "14|50": a number is matched whole; without a match the block's corner is home.
    EXPECT_EQ(lake::homeOf(gridWith(23, 50), 5), (lake::Place{0, 0}));

    // The greatest id has a home too, and the plots of its block past it stop at the greatest id.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const lake::Place last = lake::homeOf(gridWith(23, 7), kMost);
    EXPECT_EQ(lake::plotId(last.row, last.col, 7), kMost);
    EXPECT_EQ(lake::plotId(last.row, last.col, 99), kMost);
}

TEST(LakeRules, ADragMovesTheCentreByWholeCellsAndKeepsTheRest) {
    const lake::Place centre{100, 200};
    const engine::Point rest = lake::kRest;
    // Less than a cell: the centre stays, and the layer rests where the finger left it.
    const auto small = lake::endDrag(centre, rest, {500, 300}, {560, 300});
    EXPECT_EQ(small.centre, centre);
    EXPECT_EQ(small.layer, (engine::Point{572, 288}));
    // Two tiles' width to the right: a cell up the rows and one along the columns, and the layer back at rest.
    const auto across = lake::endDrag(centre, rest, {200, 300}, {520, 300});
    EXPECT_EQ(across.centre, (lake::Place{99, 201}));
    EXPECT_EQ(across.layer, rest);
    // A long drag up and left, from a layer not at rest.
    const auto far = lake::endDrag(centre, {572, 288}, {900, 100}, {100, 500});
    // dx = 800 - 572 + 512 = 740, dy = 400: A = 770, B = 30.
    EXPECT_EQ(far.centre, (lake::Place{104, 200}));
    EXPECT_EQ(far.layer, (engine::Point{512 - 130 + 30, 80 + 288}));
    // The same drag back undoes it.
    const auto back = lake::endDrag(far.centre, far.layer, {100, 500}, {900, 100});
    EXPECT_EQ(back.centre, centre);
}

TEST(LakeRules, AnOwnersText) {
    const auto full = lake::parseOwner("10009|31|Ming|40002|40003");
    EXPECT_EQ(full.uid, 10009);
    EXPECT_EQ(full.level, "31");
    EXPECT_EQ(full.name, "Ming");
    EXPECT_EQ(full.avatarRow, "40003") << "the last field names the avatar";
    const auto none = lake::parseOwner("0");
    EXPECT_EQ(none.uid, 0);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.avatarRow, "");

    EXPECT_EQ(lake::avatarId("40003"), "40003");
    EXPECT_EQ(lake::avatarId("40000"), "40001");
    EXPECT_EQ(lake::avatarId(""), "40001");
}

}  // namespace
}  // namespace rpg
