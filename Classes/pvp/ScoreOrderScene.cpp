/*
 * Shows the score board as a table of three entries a row, best score first. Each entry to the
 * screen requests the orders; onOrders merges the answer into the list held here, sorts and cuts
 * it, and reloads the table. The table then asks for cells, which are built once and reused while
 * scrolling: frames and labels stay in the cell, whereas portraits, badges and digits are rebuilt
 * on each use. Row count and row start both come from the list's size, so the table has to be
 * reloaded whenever the list changes.
 */
#include "pvp/ScoreOrderScene.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pvp/BoardParts.h"
#include "pvp/PvpRules.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/order_popup.plist"}};

constexpr engine::Size kFrameSize{990, 445};
constexpr engine::Point kFrameCorner{20, 80};
constexpr int kTitle = 40236;
constexpr engine::Point kTitleAt{770, 530};
constexpr engine::Color3 kTitleColour{255, 252, 0};
constexpr engine::Size kViewSize{980, 430};
constexpr engine::Point kViewAt{25, 90};
constexpr engine::Size kCellSize{1000, 115};

constexpr engine::Size kSlotFrame{320, 121};
// Clear of the label tags, which run from 10 to 62 over the three slots.
constexpr int kContentTag = 110;
constexpr float kBackWidth = 66;
constexpr float kPortraitWidth = 60;
constexpr float kSharpWidth = 62;
constexpr const char* kNoIcon = "40001";

// Text ids.
constexpr int kScore = 40105;
constexpr int kPower = 40220;

constexpr float kLabelSize = 35;
constexpr engine::Color3 kScoreColour{255, 252, 0};

/// The base x of slot k of a row.
float slotX(int k) {
    // Slots are 320 wide with gaps of 7.5, so the bases are 7.5, 335 and 662.5.
    return 320.0f * static_cast<float>(k) + 7.5f * static_cast<float>(k + 1);
}

/// The four labels of a slot, by tag base: name, level, score, power.
enum LabelTag { kNameTag = 10, kLevelTag = 40, kScoreTag = 50, kPowerTag = 60 };
// One label of a slot. Its tag in the cell is the base plus the slot's number, so the score of
// slot 2 has tag 52.
struct SlotLabel {
    LabelTag tag;
    engine::Point at;  // from the slot's base x
    engine::Color3 colour;
};
constexpr SlotLabel kLabels[] = {
    {kNameTag, {90, 75}, engine::kBlack},
    {kLevelTag, {25, 5}, engine::kBlack},
    {kScoreTag, {88, 40}, kScoreColour},
    {kPowerTag, {125, 5}, engine::kBlack},
};

std::string labelText(LabelTag tag, const rankNpc& entry, bool refill) {
    const DataManager& data = dataManager();
    switch (tag) {
        case kNameTag: return entry.name;
        // A reused cell writes the level with a blank, "Lv 30", a new one without, "Lv30".
        case kLevelTag: return (refill ? "Lv " : "Lv") + entry.level;
        case kScoreTag: return data.text(kScore) + ":" + entry.score;
        case kPowerTag: return data.text(kPower) + ":" + entry.zhanli;
    }
    return {};
}

}  // namespace

// Orders by descending score, compared as numbers: 100 comes before 90, which a comparison of the
// texts would reverse. Equal scores compare as neither before the other, as sorting requires.
bool rankLevels_cmp(const rankNpc& a, const rankNpc& b) {
    return engine::toInt(a.score) > engine::toInt(b.score);
}

engine::Ref<ScoreOrderScene> ScoreOrderScene::create() {
    return engine::makeNode<ScoreOrderScene>();
}

bool ScoreOrderScene::init() {
    if (!initPopup(kLayout)) return false;
    pvp::addStretched(*this, "grid_frame.png", kFrameSize, kFrameCorner);
    if (auto title = makeLabel(dataManager().text(kTitle), 35, kTitleAt, kTitleColour)) addChild(std::move(title));
    auto table = makeList(this, this, kViewSize, kViewAt);
    // The table is required, since onEnter and onOrders use it without a test.
    if (!table) return false;
    tableView_ = table.get();
    addChild(std::move(table));
    on("getRankOrder", [this](JsonReader& answer) { onOrders(answer); });
    return true;
}

void ScoreOrderScene::onEnter() {
    PopupScreen::onEnter();
    tableView_->setVisible(true);
    const Request request = Request::forPlayer("RankPKService.getRankOrder");
    engine::logMessage("score board: ", request.body());
    send(request);
}

void ScoreOrderScene::willClose() {
    orders_.clear();
}

// Reads the whole answer into a list of its own first, so that one bad entry rejects the answer
// and leaves the board as it was.
void ScoreOrderScene::onOrders(JsonReader& answer) {
    const JsonReader list = answer.requiredArray("orders");
    std::vector<rankNpc> read;
    const DataManager& data = dataManager();
    // The loop stops at the first entry that fails to read.
    for (std::size_t i = 0; answer.ok() && i < list.size(); ++i) {
        const JsonReader one = list[i];
        rankNpc entry;
        entry.id = one.requiredText("id");
        const std::string mid = one.requiredText("mid");
        entry.name = one.requiredText("name");
        entry.level = one.requiredText("level");
        entry.score = one.requiredText("score");
        entry.zhanli = one.requiredText("zhanli");
        // The answer names only the holder's mid; the picture comes from the npc table. An empty
        // icon id is replaced in fillSlot.
        entry.iconId = data.getConfig(Table::Npc, mid).text("iconId");
        read.push_back(std::move(entry));
    }
    if (!answer.ok()) return;

    // The answer's entries join what the board holds; it keeps the best.
    for (auto& entry : read) orders_.push_back(std::move(entry));
    // The sort is stable: among equal scores, entries already on the board stay ahead of new ones,
    // and new ones keep the answer's order. Cutting must follow the sort, or good scores could be
    // lost.
    std::ranges::stable_sort(orders_, rankLevels_cmp);
    if (orders_.size() > kMostShown) orders_.resize(kMostShown);
    tableView_->reloadData();
    // Cell 0 lies at the bottom, so the list is moved to its top end, where the best entries are.
    // This needs the size that reloadData has just worked out.
    tableView_->setContentOffset(tableView_->minContainerOffset(), false);
}

unsigned ScoreOrderScene::numberOfCellsInTableView(engine::TableView*) {
    return pvp::boardRows(orders_.size());
}

engine::Size ScoreOrderScene::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

// Puts the entry's portrait into slot k and passes on whether that succeeded; on false the caller
// leaves the rest of the cell unfilled.
bool ScoreOrderScene::fillSlot(engine::Node& content, int k, const rankNpc& entry) {
    const float x = slotX(k);
    const pvp::PortraitLook look{{x + 22, 46}, kBackWidth, {x + 25, 50}, kPortraitWidth, kSharpWidth};
    return pvp::addPortrait(content, entry.iconId.empty() ? kNoIcon : entry.iconId, look);
}

// Makes or reuses the cell of row idx and fills its three slots. With 7 entries there are 3 rows;
// cell 0 starts at entry 6, so only its first slot is filled.
engine::Ref<engine::TableViewCell> ScoreOrderScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    const unsigned rows = pvp::boardRows(orders_.size());
    const std::size_t start = pvp::boardRowStart(idx, rows);
    auto cell = table->dequeueCell();
    const bool refill = cell != nullptr;
    if (!cell) {
        cell = engine::TableViewCell::create();
        for (int k = 0; k < 3; ++k) {
            pvp::addStretched(*cell, "grid_frame.png", kSlotFrame, {slotX(k) + 15, 0});
        }
        // This node holds everything that depends on the entry and is not a label, so a reused
        // cell can drop it all at once.
        auto content = engine::Node::create();
        content->setTag(kContentTag);
        cell->addChild(std::move(content));
        for (int k = 0; k < 3; ++k) {
            for (const SlotLabel& label : kLabels) {
                auto made = makeLabel("", kLabelSize, {slotX(k) + label.at.x, label.at.y}, label.colour);
                // A label that could not be made is left out; the filling below skips it in turn.
                if (!made) continue;
                made->setTag(label.tag + k);
                cell->addChild(std::move(made));
            }
        }
    }
    engine::Node* content = cell->getChildByTag(kContentTag);
    if (content == nullptr) return cell;
    // Removes the pictures of the row this cell showed before.
    content->removeAllChildren();

    for (int k = 0; k < 3; ++k) {
        const std::size_t index = start + static_cast<std::size_t>(k);
        const bool has = index < orders_.size();
        if (has && !fillSlot(*content, k, orders_[index])) return cell;
        for (const SlotLabel& label : kLabels) {
            auto* shown = cell->getChildByTag<engine::Label>(label.tag + k);
            if (shown == nullptr) continue;
            // An empty slot gets empty text, which wipes what a reused cell still shows from its
            // former row.
            const std::string text = has ? labelText(label.tag, orders_[index], refill) : std::string();
            shown->setString(text);
            // A refilled line shrinks to keep its width; a new one keeps the full size.
            shown->setFontSize(refill && has ? pvp::boardLabelSize(text.size()) : kLabelSize);
        }
        if (!has) continue;
        const float x = slotX(k);
        if (auto badge = makePicture("red_bg.png", {x + 277, 65})) {
            badge->setContentSize({50, 50});
            content->addChild(std::move(badge));
        }
        const auto digits = pvp::placeDigits(static_cast<int>(index + 1));
        // The x of the first digit depends on the number of digits, and lies 5 further right in a
        // reused cell. Place 12 in a new cell has its digits at 275 and 295 from the slot's base.
        const float first = digits.size() == 1 ? (refill ? 290.0f : 285.0f) : (refill ? 280.0f : 275.0f);
        const float width = digits.size() == 1 ? 20.0f : 15.0f;
        for (std::size_t d = 0; d < digits.size(); ++d) {
            if (auto digit = makePicture(digits[d], {x + first + 20.0f * static_cast<float>(d), 70})) {
                digit->setContentSize({width, 30});
                content->addChild(std::move(digit));
            }
        }
    }
    return cell;
}

}  // namespace rpg
