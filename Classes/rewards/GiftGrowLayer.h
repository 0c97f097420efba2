#pragma once

// The growth tasks of the gift pop-up: a scrolling list of tasks, each with its reward and a claim button that wakes
// once the task is done.

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/TableView.h"

namespace rpg {

class JsonReader;

class GiftGrowLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    struct Task {
        std::string id;
        /// Row of the task table: its "name" and its reward row "drop".
        std::string tid;
        bool complete = false;
    };
    /// What an answer brings: a full list ("task"), more tasks ("add"), or nothing.
    struct Update {
        std::vector<Task> tasks;
        bool full = false;
        bool any = false;
    };
    /// Reads the tasks of an answer; the reader fails on a task that lacks a member.
    static Update readTasks(const JsonReader& answer);

    static engine::Ref<GiftGrowLayer> create();
    bool init();

    /// The gift-state answer's full list replaces the tasks; a claim answer's further tasks join them.
    void apply(const Update& update);
    bool initData(const JsonReader& answer);

    void menuLingjiangCallback(engine::Node* sender);
    void keyBackClicked() override;

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    const std::vector<Task>& tasks() const { return tasks_; }
    engine::TableView* tableView() const { return tableView_; }

private:
    void fillCell(engine::TableViewCell& cell, const Task& task);

    std::vector<Task> tasks_;
    engine::TableView* tableView_ = nullptr;
};

}  // namespace rpg
