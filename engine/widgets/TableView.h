#pragma once

// A scrolling list of equal cells that builds only the cells in view and reuses those that leave it.

#include <vector>

#include "engine/widgets/ScrollView.h"

namespace engine {

class TableView;

/// A row of a table; the table sets its index and position.
class TableViewCell : public Node {
public:
    static Ref<TableViewCell> create();
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }

private:
    unsigned idx_ = 0;
};

/// What a table asks for its content.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
    virtual Size cellSizeForTable(TableView* table) = 0;
    /// The cell for `idx`: a fresh one, or one from `dequeueCell` filled again.
    virtual Ref<TableViewCell> tableCellAtIndex(TableView* table, unsigned idx) = 0;
};

/// What a table tells about touches and scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A cell was tapped without dragging.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

/// Vertical unless set otherwise. Cell 0 lies at the bottom of the content (the left end when horizontal) and cell
/// i above it. The first fill shows the top; later reloads keep the offset where they can.
class TableView : public ScrollView {
public:
    static Ref<TableView> create(TableViewDataSource* dataSource, Size viewSize);
    TableView();

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

    /// Asks the data source again for everything; every cell in use goes back to the queue for reuse.
    void reloadData();
    /// A cell that left the view, for the data source to fill again; null when none is free.
    Ref<TableViewCell> dequeueCell();
    /// The cell shown for `idx`, or null when it is out of view.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// Rebuilds one cell in place.
    void updateCellAtIndex(unsigned idx);
    unsigned cellCount() const { return count_; }

    void onEnter() override;
    void touchEnded(const Touch& touch) override;

protected:
    void onScroll() override;

private:
    void refreshCells();
    void recycle(std::size_t slot);
    Point cellPosition(unsigned idx) const;
    TableViewCell* cellUnder(Point world) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<Ref<TableViewCell>> used_;
    std::vector<Ref<TableViewCell>> free_;
    Size cellSize_;
    unsigned count_ = 0;
    bool filled_ = false;
    bool refreshing_ = false;
};

}  // namespace engine
