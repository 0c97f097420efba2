/*
 * Tests the notice board: which notices are in view, how dragging moves them, how a cell is laid
 * out and what closing does. The notices come from dataManager().msgs, which a test fills before
 * it creates the board. What the player would see is worked out from the world positions of the
 * table's cells, and drags and taps go in as touches.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "ui/SysMsgLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class SysMsgLayerTest : public DialogsTest {
protected:
    SysMsgLayer& board() {
        auto made = SysMsgLayer::create();
        EXPECT_TRUE(made);
        made->setPosition(SysMsgLayer::kPlace);
        SysMsgLayer& kept = *made;
        running()->addChild(std::move(made));
        // Gives the table a few frames' time to lay out its cells before a test reads them.
        advance(0.05f);
        return kept;
    }

    /// The titles of the cells in view, from the top of the screen down.
    static std::vector<std::string> titlesInView(const SysMsgLayer& shown) {
        std::vector<std::pair<float, std::string>> cells;
        const engine::TableView& table = *shown.getTable();
        // Cells and view are compared in world coordinates, since the cells move with the scrolled
        // content while the view stays in place.
        const engine::Rect view{table.convertToWorldSpace({0, 0}), table.getViewSize()};
        for (const auto* cell : allOf<engine::TableViewCell>(table)) {
            const auto* title = cell->getChildByTag<engine::Label>(1);
            const engine::Point top = cell->convertToWorldSpace({0, 210});
            const engine::Point bottom = cell->convertToWorldSpace({0, 0});
            // A cell counts when any part of it is in view, but one that only touches an edge does
            // not: with the view's lower edge at 100, a cell whose top is at 100 is left out.
            if (title != nullptr && top.y > view.minY() && bottom.y < view.maxY())
                cells.emplace_back(top.y, title->getString());
        }
        // Pairs sort by height first, so the greatest y, the top of the screen, comes first.
        std::ranges::sort(cells, std::greater<>());
        std::vector<std::string> titles;
        for (auto& [y, title] : cells) titles.push_back(title);
        return titles;
    }

    static void drag(engine::Point from, engine::Point to) {
        engine::WindowTouch touch{0, from.x, from.y};
        engine::handleLogicalTouches(engine::TouchPhase::Began, std::span(&touch, 1));
        // The way is split into ten moves with a frame after each, so the table sees a drag and
        // not one jump.
        for (int step = 1; step <= 10; ++step) {
            touch.x = from.x + (to.x - from.x) * static_cast<float>(step) / 10;
            touch.y = from.y + (to.y - from.y) * static_cast<float>(step) / 10;
            engine::handleLogicalTouches(engine::TouchPhase::Moved, std::span(&touch, 1));
            advance(1.0f / 30);
        }
        engine::handleLogicalTouches(engine::TouchPhase::Ended, std::span(&touch, 1));
    }

    /// The close button's middle: the board at (225, 80), the button at (260, 5) in it, 120 x 48.
    static constexpr engine::Point kClose{225 + 260 + 60, 80 + 5 + 24};
};

TEST_F(SysMsgLayerTest, TheFirstNoticeStandsAtTheTopAndTheBoardOpensThereAgain) {
    dataManager().msgs = {{"A", "First notice."}, {"B", "Second notice."}, {"C", "Third notice."}};
    SysMsgLayer& shown = board();
    EXPECT_EQ(shown.numberOfCellsInTableView(shown.getTable()), 3u);
    EXPECT_THAT(titlesInView(shown), ElementsAre("A", "B")) << "265 points show a cell and a part";

    // Three cells of 210 make 630 points, 365 more than the 265 in view. Dragging up by 300 shows
    // the stretch from 300 to 565, and C begins at 420, so it is in view.
    drag({530, 200}, {530, 500});
    advance(1.0f);
    EXPECT_THAT(titlesInView(shown), Contains("C"));
    EXPECT_EQ(titlesInView(shown).back(), "C") << "the last notice at the bottom";

    tap(kClose);
    EXPECT_FALSE(shown.isVisible());
    // Closing the board gives the map its touches back, and does so once.
    EXPECT_THAT(townProbe.mapTouches, ElementsAre(true));

    shown.setVisible(true);  // the notice button of the town's display
    // The board was left scrolled down to C. After the reload it must start from the top again,
    // not from where it was left.
    shown.reloadData();
    advance(0.05f);
    EXPECT_THAT(titlesInView(shown), ElementsAre("A", "B"));
}

TEST_F(SysMsgLayerTest, ACellShowsTheTitleOnItsBandAboveTheText) {
    dataManager().msgs = {{"Feast", "Tonight in the square."}};
    SysMsgLayer& shown = board();
    const auto cells = allOf<engine::TableViewCell>(*shown.getTable());
    ASSERT_EQ(cells.size(), 1u);
    const auto* title = cells[0]->getChildByTag<engine::Label>(1);
    const auto* content = cells[0]->getChildByTag<engine::Label>(2);
    ASSERT_TRUE(title && content);
    EXPECT_EQ(title->getString(), "Feast");
    EXPECT_EQ(title->getPosition(), (engine::Point{5, 205}));
    EXPECT_EQ(title->getColor(), (engine::Color3{0, 122, 204}));
    EXPECT_EQ(title->getHorizontalAlignment(), engine::TextAlign::Center);
    EXPECT_EQ(content->getString(), "Tonight in the square.");
    // The text is anchored at its top left corner, so it hangs down from 170 and a longer notice
    // grows downwards, away from the title.
    EXPECT_EQ(content->getPosition(), (engine::Point{0, 170}));
    EXPECT_EQ(content->getAnchorPoint(), (engine::Point{0, 1}));
    // As the first child the band is drawn before the title and so lies beneath it.
    const auto* band = cells[0]->getChildren().front().get();
    EXPECT_EQ(band->getContentSize(), (engine::Size{590, 35}));
    EXPECT_EQ(band->getPosition(), title->boundingBox().origin) << "under the title";
}

TEST_F(SysMsgLayerTest, WithoutNoticesTheBoardStillOpensAndCloses) {
    SysMsgLayer& shown = board();
    EXPECT_EQ(shown.numberOfCellsInTableView(shown.getTable()), 0u);
    // The board's heading does not depend on the list, so it is there even with no cells.
    EXPECT_THAT(textsOf(shown), Contains("Notices"));
    tap(kClose);
    EXPECT_FALSE(shown.isVisible());
}

}  // namespace
}  // namespace rpg::uitest
