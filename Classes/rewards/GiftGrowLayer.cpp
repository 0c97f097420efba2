/*
 * Shows the growth tasks as a table and lets the player claim the finished ones. An answer passes
 * through `readTasks` into an `Update`, and `apply` merges that into `tasks_` and reloads the
 * table, which then asks this class for its cells. `tasks_` is the single source of the rows, so a
 * change to it is followed by `reloadData`. A claim sends its request and drops the row at once;
 * further tasks can arrive later as an added list.
 */
#include "rewards/GiftGrowLayer.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "rewards/ClaimButton.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

constexpr engine::Size kViewSize{1004, 382};
constexpr engine::Point kViewAt{20, 83};
constexpr engine::Size kCellSize{1004, 140};
constexpr engine::Size kCellFrame{964, 134};
constexpr engine::Point kCellFrameCentre{492, 67};

constexpr engine::Point kTitleAt{20, 46};
constexpr float kTitleSize = 30;
constexpr engine::Color3 kHeadColour{0, 220, 255};
constexpr engine::Point kTaskWordAt{20, 86};
constexpr engine::Point kRewardWordAt{340, 86};
constexpr engine::Point kNotYetAt{780, 20};
constexpr float kNotYetSize = 24;
constexpr engine::Color3 kRed{255, 0, 0};
constexpr engine::Point kClaimAt{810, 50};
constexpr engine::Point kRewardAt{490, 40};

// Cell children by tag.
constexpr int kTitleTag = 1;
constexpr int kContentTag = 2;
constexpr int kNotYetTag = 3;

// Text ids.
constexpr int kTaskWord = 40246;
constexpr int kRewardWord = 40247;
constexpr int kNotYet = 42068;
constexpr int kQuitQuestion = 40014;

constexpr int kQuitDialog = 3;

// Appends to `out` and does not stop at a missing member: the failure stays with the reader, so
// the caller must ask `ok()` before using the tasks.
void readInto(const JsonReader& list, std::vector<GiftGrowLayer::Task>& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        GiftGrowLayer::Task task;
        task.tid = one.requiredText("tid");
        task.id = one.requiredText("id");
        // The answer gives a number; 0 or less means the task is still open.
        task.complete = one.requiredInt("complete") > 0;
        out.push_back(std::move(task));
    }
}

}  // namespace

GiftGrowLayer::Update GiftGrowLayer::readTasks(const JsonReader& answer) {
    Update update;
    // A full list wins: when an answer holds both members, "add" is not read. With neither, `any`
    // stays false and the update is empty.
    if (const auto full = answer.optionalArray("task")) {
        update.full = update.any = true;
        readInto(*full, update.tasks);
    } else if (const auto more = answer.optionalArray("add")) {
        update.any = true;
        readInto(*more, update.tasks);
    }
    return update;
}

engine::Ref<GiftGrowLayer> GiftGrowLayer::create() {
    return engine::makeNode<GiftGrowLayer>();
}

bool GiftGrowLayer::init() {
    setKeypadEnabled(true);
    auto table = makeList(this, this, kViewSize, kViewAt);
    // The other methods use `tableView_` without a null check, so a layer without its table must
    // not come into being.
    if (!table) return false;
    tableView_ = table.get();
    addChild(std::move(table));
    return true;
}

bool GiftGrowLayer::initData(const JsonReader& answer) {
    const Update update = readTasks(answer);
    // Asked after the whole answer is read and before `apply`, so a malformed task leaves the
    // shown list as it was.
    if (!answer.ok()) return false;
    apply(update);
    return true;
}

void GiftGrowLayer::apply(const Update& update) {
    // A full list replaces the one shown, so that an entry made twice on a slow link lists each task once.
    if (update.full) tasks_.clear();
    tasks_.insert(tasks_.end(), update.tasks.begin(), update.tasks.end());
    tableView_->reloadData();
    if (update.full) tableView_->setContentOffset(tableView_->maxContainerOffset());
}

void GiftGrowLayer::menuLingjiangCallback(engine::Node* sender) {
    if (sender == nullptr) return;
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (item != nullptr) item->setEnabled(false);
    // The tag is copied before the reload below, because refilling a cell removes its old button,
    // which may be the sender itself.
    const int tag = sender->getTag();
    dataManager().call(Request::forPlayer("TaskService.getTaskGift", tag));
    // The claimed task goes before the table is drawn again, so that no cell shows it.
    std::erase_if(tasks_, [tag](const Task& task) { return engine::toInt(task.id) == tag; });
    tableView_->reloadData();
}

void GiftGrowLayer::keyBackClicked() {
    // A hidden list leaves the back key alone, so it puts up no quit question.
    if (!isVisible()) return;
    auto dialog = DialogViewLayer::create();
    if (!dialog) return;
    dialog->setDialog(dataManager().text(kQuitQuestion));
    dialog->setType(kQuitDialog);
    dialog->show();
}

unsigned GiftGrowLayer::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(tasks_.size());
}

engine::Size GiftGrowLayer::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

engine::Ref<engine::TableViewCell> GiftGrowLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A reused cell already has its frame, words and tagged children, so they are built once;
    // `fillCell` then changes just the parts that depend on the task.
    auto cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        if (auto frame = makePanel("grid_frame.png", kCellFrame, kCellFrameCentre)) cell->addChild(std::move(frame));
        if (auto title = makeLabel("", kTitleSize, kTitleAt, engine::kBlack)) cell->addChild(title, 0, kTitleTag);
        const DataManager& data = dataManager();
        if (auto word = makeLabel(data.text(kTaskWord), kTitleSize, kTaskWordAt, kHeadColour))
            cell->addChild(std::move(word));
        if (auto word = makeLabel(data.text(kRewardWord), kTitleSize, kRewardWordAt, kHeadColour))
            cell->addChild(std::move(word));
        if (auto notYet = makeLabel(data.text(kNotYet), kNotYetSize, kNotYetAt, kRed))
            cell->addChild(notYet, 0, kNotYetTag);
        cell->addChild(engine::Layer::create(), 0, kContentTag);
    }
    // Cell 0 is the bottom row: the list reads from the top.
    const std::size_t n = tasks_.size();
    // With three tasks, cell 0 shows `tasks_[2]` and cell 2 shows `tasks_[0]`. The bound matters
    // because the subtraction is unsigned: an `idx` of 3 would wrap round to a huge index.
    if (idx < n) fillCell(*cell, tasks_[n - 1 - idx]);
    return cell;
}

void GiftGrowLayer::fillCell(engine::TableViewCell& cell, const Task& task) {
    const DataManager& data = dataManager();
    const Row row = data.getConfig(Table::Task, task.tid);
    if (auto* title = dynamic_cast<engine::Label*>(cell.getChildByTag(kTitleTag))) title->setString(row.text("name"));
    engine::Node* content = cell.getChildByTag(kContentTag);
    if (content == nullptr) return;
    // Clears the button and icons of the task that this cell showed before; without it they would
    // pile up on reuse.
    content->removeAllChildren();
    auto claim = makeClaimButton({}, [this](engine::Node* s) { menuLingjiangCallback(s); });
    if (claim) {
        // The tag carries the task's `id`, not its table row `tid`; `menuLingjiangCallback` sends
        // it and finds the task by it.
        claim->setTag(engine::toInt(task.id));
        claim->setEnabled(task.complete);
        auto menu = engine::Menu::create();
        menu->setPosition(kClaimAt);
        menu->addChild(std::move(claim));
        content->addChild(std::move(menu));
    }
    auto icons = getDropItems(row.text("drop"), true, false, data.tables, data.resRoot);
    icons->setPosition(kRewardAt);
    content->addChild(std::move(icons));
    // The counterpart of the enabled button: an open task shows the red note, a complete one hides
    // it, which also resets a reused cell.
    if (engine::Node* notYet = cell.getChildByTag(kNotYetTag)) notYet->setVisible(!task.complete);
}

}  // namespace rpg
