#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/TableView.h"

namespace scenetest {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// Rows of 100 x 50, each holding a button over its left half.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return {100, 50}; }
    Ref<TableViewCell> tableCellAtIndex(TableView* table, unsigned /*idx*/) override {
        ++asked;
        // A recycled cell still carries the menu it was built with, so children are added to new
        // cells alone.
        Ref<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            ++created;
            cell = TableViewCell::create();
            // The row is read from the cell at the press, since a reused cell stands for another
            // row by then. The cell is captured bare: a counted handle would let it own itself
            // through its menu, item and callback.
            auto item = MenuItemSprite::create(Box::create(1, {50, 50}), nullptr, nullptr,
                                               [this, raw = cell.get()](Node*) { pressed.push_back(raw->getIdx()); });
            cell->addChild(Menu::create(item));
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    unsigned count = 10;
    int asked = 0;
    int created = 0;
    std::vector<unsigned> touched;
    std::vector<unsigned> pressed;
};

class TableViewTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = Scene::create();
        show(scene);
    }
    /// A 100 x 200 view at (50, 100): it shows the screen from y 100 to 300.
    void build(unsigned count) {
        rows.count = count;
        table = TableView::create(&rows, {100, 200});
        table->setDelegate(&rows);
        // Without bounce the offset stops exactly at its ends, so tests can compare it for
        // equality.
        table->setBounceable(false);
        table->setPosition(50, 100);
        scene->addChild(table);
    }
    /// The lowest screen y of a shown cell.
    float bottomOf(unsigned idx) const {
        TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? cell->convertToWorldSpace({0, 0}).y : -1;
    }
    std::vector<unsigned> shown() const {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < rows.count; ++i) {
            if (table->cellAtIndex(i)) out.push_back(i);
        }
        return out;
    }
    // The table is given this object's address, so it is declared before the handles below, which
    // are then dropped first.
    Rows rows;
    Ref<Scene> scene;
    Ref<TableView> table;
};

TEST_F(TableViewTest, CellZeroIsAtTheBottomAndTheFirstFillShowsTheTop) {
    build(10);
    // Ten rows are 500 high in a view of 200, hence 200 - 500 = -300. Cell 9 then starts at 100 +
    // 450 - 300 = 250.
    EXPECT_EQ(table->getContentOffset(), (Point{0, -300}));
    EXPECT_THAT(shown(), ElementsAre(6, 7, 8, 9));
    EXPECT_EQ(bottomOf(9), 250) << "the last cell's top meets the view's top";
    EXPECT_EQ(bottomOf(6), 100);

    table->setContentOffset(table->maxContainerOffset());
    EXPECT_THAT(shown(), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(bottomOf(0), 100);
    table->reloadData();  // a later reload keeps the offset
    EXPECT_THAT(shown(), ElementsAre(0, 1, 2, 3));
}

TEST_F(TableViewTest, ShortContentHangsFromTheTop) {
    build(2);
    // Two rows leave 100 of the view empty. That space lies below them, so cell 0 starts at 200
    // and not at the view's bottom, 100.
    EXPECT_THAT(shown(), ElementsAre(0, 1));
    EXPECT_EQ(bottomOf(1), 250);
    EXPECT_EQ(bottomOf(0), 200);
    table->setContentOffset({0, -1000});
    EXPECT_EQ(bottomOf(1), 250) << "it cannot be moved";
    rows.count = 0;
    table->reloadData();
    EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(TableViewTest, CellsThatLeaveTheViewAreReused) {
    build(40);
    // Forty rows are 2000 high, so the sweep starts at the top, -1800, and brings each row through
    // the view in steps of 10, cut rows included.
    for (float y = -1800; y <= 0; y += 10) table->setContentOffset({0, y});
    EXPECT_THAT(shown(), ElementsAre(0, 1, 2, 3));
    EXPECT_LE(rows.created, 5) << "four rows show at once, five while one is cut";
    EXPECT_GE(rows.asked, 40);
    table->reloadData();
    EXPECT_LE(rows.created, 5);
}

TEST_F(TableViewTest, ATapTouchesACellAndADragGlidesOnAndStopsAtTheEnd) {
    build(40);
    // Cell 39 spans y 250 to 300 and x 60 is 10 into the row, on its button. The second tap is 70
    // into cell 38, right of the button.
    tap(60, 260);
    tap(120, 210);
    EXPECT_THAT(rows.pressed, ElementsAre(39));
    EXPECT_THAT(rows.touched, ElementsAre(38)) << "the button swallows its tap; the rest of a row is the cell's";

    // Drag up 100 over five frames from a button, then let go: the view takes the drag from the button.
    touch(TouchPhase::Began, 60, 150);
    for (int i = 1; i <= 5; ++i) {
        director().step(kFrame);
        touch(TouchPhase::Moved, 60, 150 + 20.f * static_cast<float>(i));
    }
    const float released = table->getContentOffset().y;
    EXPECT_EQ(released, -1800 + 100);
    touch(TouchPhase::Ended, 60, 250);
    frames(10);
    const float glided = table->getContentOffset().y;
    EXPECT_GT(glided, released + 50) << "inertia carries it on";
    frames(300);
    const float stopped = table->getContentOffset().y;
    // The frames before let the glide die out; these show that the view is at rest and not just
    // slow.
    frames(30);
    EXPECT_EQ(table->getContentOffset().y, stopped);
    EXPECT_THAT(rows.touched, ElementsAre(38)) << "a drag touches no cell";
    EXPECT_THAT(rows.pressed, ElementsAre(39)) << "nor presses the button it began on";

    // A hard throw stops at the end: no bounce.
    table->setContentOffset({0, -200});
    touch(TouchPhase::Began, 120, 110);
    for (int i = 1; i <= 3; ++i) {
        director().step(kFrame);
        touch(TouchPhase::Moved, 120, 110 + 60.f * static_cast<float>(i));
    }
    touch(TouchPhase::Ended, 120, 290);
    frames(300);
    EXPECT_EQ(table->getContentOffset(), table->maxContainerOffset());
}

TEST_F(TableViewTest, ABounceableViewPullsPastItsEndAndSpringsBack) {
    build(10);
    table->setBounceable(true);
    touch(TouchPhase::Began, 120, 150);
    director().step(kFrame);
    touch(TouchPhase::Moved, 120, 100);  // down, past the top end
    // The finger goes 50 down, but the offset must land strictly between -350 and -300.
    EXPECT_LT(table->getContentOffset().y, table->minContainerOffset().y);
    EXPECT_GT(table->getContentOffset().y, table->minContainerOffset().y - 50) << "it gives only part of the way";
    touch(TouchPhase::Ended, 120, 100);
    frames(60);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTest, AButtonScrolledOutOfViewTakesNoTap) {
    build(10);
    // Cell 5 now spans y 75 to 125 and cell 9 spans 275 to 325, while the view shows 100 to 300.
    // The first two taps land on the hidden halves of their buttons, the last two on the shown
    // halves.
    table->setContentOffset({0, -275});  // cell 5 is cut at the bottom, cell 9 at the top
    ASSERT_THAT(shown(), ElementsAre(5, 6, 7, 8, 9));
    tap(60, 90);   // cell 5, below the view
    tap(60, 310);  // cell 9, above it
    EXPECT_THAT(rows.pressed, IsEmpty());
    EXPECT_THAT(rows.touched, IsEmpty());
    tap(60, 110);
    tap(60, 290);
    EXPECT_THAT(rows.pressed, ElementsAre(5, 9));
}

TEST_F(TableViewTest, DrawingIsClippedToTheViewOnScreen) {
    build(10);
    RecordingRenderer renderer;
    director().drawScene(renderer);
    EXPECT_THAT(renderer.clips, ElementsAre(Rect{50, 100, 100, 200}));
    EXPECT_EQ(renderer.pops, 1);
    // One box for each of the four visible rows.
    EXPECT_EQ(renderer.drawn.size(), 4u);
}

}  // namespace scenetest
