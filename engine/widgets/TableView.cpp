/*
 * Moves cells between used_, those in the container, and free_, those waiting for reuse.
 * reloadData asks the data source for cell size and count and sizes the container; refreshCells
 * then recycles what left the view and asks for what is lacking, and runs again whenever
 * ScrollView reports a new offset. A tap is turned back into a cell by dividing its place in the
 * container by the cell size.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<TableViewCell> TableViewCell::create() {
    return std::make_shared<TableViewCell>();
}

Ref<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    auto table = std::make_shared<TableView>();
    table->setViewSize(viewSize);
    table->setDataSource(dataSource);
    return table;
}

TableView::TableView() {
    setDirection(ScrollDirection::Vertical);
}

// Hides the ScrollView method of that name, which is not virtual: called through a ScrollView
// pointer, it would set the delegate for scrolling but not for taps.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::onEnter() {
    // A table that nobody filled yet fills itself when shown.
    if (!filled_) reloadData();
    ScrollView::onEnter();
}

// Cells in use must go first, since refreshCells skips an index already in used_ and would leave
// its old content showing. Without a data source nothing changes, and a table not yet filled tries
// again at the next onEnter.
void TableView::reloadData() {
    if (!dataSource_) return;
    while (!used_.empty()) recycle(used_.size() - 1);
    cellSize_ = dataSource_->cellSizeForTable(this);
    count_ = dataSource_->numberOfCellsInTableView(this);
    const auto cells = static_cast<float>(count_);
    setContentSizeOfContainer(getDirection() == ScrollDirection::Horizontal
                                  ? Size{cellSize_.width * cells, cellSize_.height}
                                  : Size{cellSize_.width, cellSize_.height * cells});
    const Point before = getContentOffset();
    Point offset;
    if (!filled_) {
        // The first fill shows the top: the last cell of a vertical list, the first of a horizontal one.
        filled_ = true;
        offset = getDirection() == ScrollDirection::Horizontal ? maxContainerOffset() : minContainerOffset();
    } else {
        const Point low = minContainerOffset();
        const Point high = maxContainerOffset();
        // When a list in a view of 200 shrinks from 10 to 6 cells of 50, its lowest offset rises
        // from -300 to -100, so an offset of -250 becomes -100.
        offset = {std::clamp(before.x, low.x, high.x), std::clamp(before.y, low.y, high.y)};
    }
    setContentOffset(offset);
    // setContentOffset refreshes only when the offset moves.
    if (getContentOffset() == before) refreshCells();
}

Ref<TableViewCell> TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    Ref<TableViewCell> cell = std::move(free_.back());
    free_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (const Ref<TableViewCell>& cell : used_) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::updateCellAtIndex(unsigned idx) {
    for (std::size_t slot = 0; slot < used_.size(); ++slot) {
        if (used_[slot]->getIdx() == idx) {
            recycle(slot);
            break;
        }
    }
    refreshCells();
}

void TableView::onScroll() {
    refreshCells();
}

Point TableView::cellPosition(unsigned idx) const {
    const auto at = static_cast<float>(idx);
    return getDirection() == ScrollDirection::Horizontal ? Point{cellSize_.width * at, 0}
                                                         : Point{0, cellSize_.height * at};
}

// Holds its own reference, so that the cell outlives its removal from used_ and the container.
void TableView::recycle(std::size_t slot) {
    Ref<TableViewCell> cell = std::move(used_[slot]);
    used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(slot));
    cell->removeFromParent(true);
    free_.push_back(std::move(cell));
}

void TableView::refreshCells() {
    // The data source may move the table while it makes a cell, which leads back here through
    // onScroll; a nested run would change used_ under the outer one.
    if (refreshing_ || !dataSource_) return;
    refreshing_ = true;
    const bool horizontal = getDirection() == ScrollDirection::Horizontal;
    const float step = horizontal ? cellSize_.width : cellSize_.height;
    unsigned first = 0;
    unsigned last = 0;
    bool any = count_ > 0 && step > 0;
    if (any) {
        // The stretch of the container that the view shows.
        const Point offset = getContentOffset();
        const Size view = getViewSize();
        const float scale = horizontal ? getContainer()->getScaleX() : getContainer()->getScaleY();
        const float from = (horizontal ? -offset.x : -offset.y) / (scale != 0 ? scale : 1);
        const float to = from + (horizontal ? view.width : view.height) / (scale != 0 ? scale : 1);
        const float lastCell = static_cast<float>(count_ - 1);
        first = static_cast<unsigned>(std::clamp(std::floor(from / step), 0.f, lastCell));
        // Rounding up less one leaves out a cell that only touches the edge. With a step of 50,
        // from 75 and to 200 give first 1 and last 3; a to of 201 brings in cell 4.
        const float end = std::ceil(to / step) - 1;
        any = end >= 0 && from < static_cast<float>(count_) * step;
        last = static_cast<unsigned>(std::clamp(end, 0.f, lastCell));
    }
    // Counts down, because recycle shifts the slots after the one it removes.
    for (std::size_t slot = used_.size(); slot-- > 0;) {
        const unsigned idx = used_[slot]->getIdx();
        if (!any || idx < first || idx > last || idx >= count_) recycle(slot);
    }
    if (any) {
        for (unsigned idx = first; idx <= last; ++idx) {
            if (cellAtIndex(idx)) continue;
            Ref<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
            // A null cell leaves a gap, asked for again at the next refresh while it is in view.
            if (!cell) continue;
            std::erase(free_, cell);  // handed back without being dequeued
            if (cell->getParent()) cell->removeFromParent(false);
            cell->setIdx(idx);
            cell->setAnchorPoint({0, 0});
            cell->setPosition(cellPosition(idx));
            getContainer()->addChild(cell);
            used_.push_back(std::move(cell));
        }
    }
    refreshing_ = false;
}

TableViewCell* TableView::cellUnder(Point world) const {
    if (!viewBoxOnScreen().contains(world)) return nullptr;
    const Point local = getContainer()->convertToNodeSpace(world);
    const bool horizontal = getDirection() == ScrollDirection::Horizontal;
    const float along = horizontal ? local.x : local.y;
    const float step = horizontal ? cellSize_.width : cellSize_.height;
    // The range test comes before the cast, which would turn -0.4 into cell 0.
    if (step <= 0 || along < 0 || along >= step * static_cast<float>(count_)) return nullptr;
    return cellAtIndex(static_cast<unsigned>(along / step));
}

void TableView::touchEnded(const Touch& touch) {
    if (isTapping() && tableDelegate_) {
        TableViewCell* cell = cellUnder(touch.location);
        if (cell && cell == cellUnder(touch.startLocation)) {
            ScrollView::touchEnded(touch);
            // The delegate may drop the last other reference to the table, so this one holds it
            // until the call returns.
            const Ref<Node> keep = self();
            tableDelegate_->tableCellTouched(this, cell);
            return;
        }
    }
    ScrollView::touchEnded(touch);
}

}  // namespace engine
