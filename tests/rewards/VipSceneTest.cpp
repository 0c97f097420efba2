/*
 * Opens the VIP table and checks that the rows show the right lines at the right places, also
 * after scrolling has reused them. Rows exist only while in view, so a test scrolls first and then
 * looks a row up by its level. Strokes from the shared drag helper move the list, and checkRow
 * compares the title and lines of a row with the screen's own privilege list. The last test feeds
 * in stray answers and then leaves by the back button.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "core/Fakes.h"
#include "rewards/VipScene.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class VipSceneTest : public RewardsTest {
protected:
    /// The row of VIP `level`, while it is in view.
    static engine::TableViewCell* rowOf(const VipScene& vip, int level) {
        // The table counts the other way round from the levels. With ten rows VIP 0 is at index 9
        // and VIP 9 at index 0.
        return vip.tableView()->cellAtIndex(static_cast<unsigned>(VipScene::kLevels - 1 - level));
    }
    static std::string titleOf(const engine::TableViewCell& row) {
        return row.getChildByTag<engine::Label>(VipScene::kTitleTag)->getString();
    }
    static std::vector<engine::Label*> linesOf(const engine::TableViewCell& row) {
        return allOf<engine::Label>(*row.getChildByTag(VipScene::kLinesTag));
    }
    // The expected texts come from the same privileges list that the screen offers, so this checks
    // that rows and levels match, not which privileges a level ought to have.
    static std::vector<std::string> textsOf(int level) {
        std::vector<std::string> texts;
        for (const int id : VipScene::privileges(level)) texts.push_back(text(id));
        return texts;
    }
    /// Drags the list by `dy` points, in strokes a finger can make.
    static void scrollBy(float dy) {
        // Both uses of min and copysign must agree, or the strokes would not add up to dy. For 700
        // the strokes are 300, 300 and 100; for -700 the same with a minus sign. The loop ends
        // once no more than one point is left.
        for (; std::abs(dy) > 1; dy -= std::copysign(std::min(std::abs(dy), 300.0f), dy)) {
            const float stroke = std::copysign(std::min(std::abs(dy), 300.0f), dy);
            // The stroke is centred on y 300, so the longest one runs from 150 to 450.
            drag({500, 300 - stroke / 2}, {500, 300 + stroke / 2});
        }
    }
    void checkRow(const VipScene& vip, int level) {
        SCOPED_TRACE(level);
        const engine::TableViewCell* row = rowOf(vip, level);
        // ASSERT leaves only this helper, not the test that called it, so the checks of later rows
        // still run.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(titleOf(*row), "VIP " + std::to_string(level));
        std::vector<std::string> shown;
        for (const auto* line : linesOf(*row)) shown.push_back(line->getString());
        // Order and number must match exactly, so a reused row that kept old lines beside its new
        // ones fails here.
        EXPECT_THAT(shown, ElementsAreArray(textsOf(level)));
    }
};

TEST_F(VipSceneTest, TheTableOpensAtVipZeroAndEachRowShowsItsOwnLinesInTwoColumns) {
    serveAnswers();
    auto* vip = open<VipScene>(ScreenId::Vip);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->tableView()->cellCount(), 10u);
    EXPECT_FALSE(vip->tableView()->isBounceable());
    checkRow(*vip, 0);
    checkRow(*vip, 1);
    EXPECT_EQ(rowOf(*vip, 5), nullptr) << "only the rows in view are built";
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("vip");

    // VIP 0's nine lines: left, right, left... its last alone at the left of the fifth line, 30 points apart.
    const auto lines = linesOf(*rowOf(*vip, 0));
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Subtracting the row's world position leaves the place inside the row, whatever the
        // scroll offset is.
        const engine::Point at = lines[k]->convertToWorldSpace({}) - rowOf(*vip, 0)->convertToWorldSpace({});
        EXPECT_EQ(at.x, k % 2 == 0 ? 48 : 623) << k;
        // k / 2 is whole-number division, so two neighbours share a line. The ninth, k = 8, lands
        // at x 48 and y 185 - 30 * 4 = 65.
        EXPECT_EQ(at.y, 185 - 30 * static_cast<float>(k / 2)) << k;
    }
}

TEST_F(VipSceneTest, ScrollingStopsAtVipNineAndBringsBackEachRowAsItWas) {
    serveAnswers();
    auto* vip = open<VipScene>(ScreenId::Vip);
    ASSERT_NE(vip, nullptr);
    engine::TableView& table = *vip->tableView();
    // 3000 points make ten strokes of 300. The time that follows lets any movement settle before
    // the offset is compared with the limit.
    scrollBy(3000);  // far beyond the end
    advance(1);
    EXPECT_EQ(table.getContentOffset().y, table.maxContainerOffset().y) << "no bounce past the end";
    checkRow(*vip, 9);
    checkRow(*vip, 8);
    EXPECT_EQ(linesOf(*rowOf(*vip, 9)).size(), 14u);

    scrollBy(-3000);
    advance(1);
    EXPECT_EQ(table.getContentOffset().y, table.minContainerOffset().y);
    checkRow(*vip, 0);  // a reused row, never with another level's lines or twice its own
    checkRow(*vip, 1);
}

TEST_F(VipSceneTest, AnAnswerThatArrivesIsOnlyPreParsedAndTheBackButtonCloses) {
    serveAnswers();
    auto* vip = open<VipScene>(ScreenId::Vip);
    ASSERT_NE(vip, nullptr);
    engine::Director::instance().deliverResponse(fake::answer(R"({"type":"getShopInfo","msg":"41002"})"));
    // Text that does not parse has to be passed over: the refusal before it must still be shown
    // and the rows must stay as they are.
    engine::Director::instance().deliverResponse(fake::answer("not an answer"));
    engine::Director::instance().step(0);
    EXPECT_NE(labelOf(*vip, text(41002)), nullptr) << "the refusal is shown";
    checkRow(*vip, 0);

    tap(engine::Point{930, 30});
    advance(0.1f);
    EXPECT_EQ(shown<VipScene>(), nullptr);
    EXPECT_EQ(sceneCount(), 1);
}

}  // namespace
}  // namespace rpg::rewardstest
