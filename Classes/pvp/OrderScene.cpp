/*
 * Fills three leaderboards from one getOrderInfo answer and draws them as tables with three
 * players to a row. onEnter sends the request behind a spinner; onOrders reads, sorts and trims
 * the records into levels_, powers_ and storys_, then reloads the tables, which call back for
 * their cells. Tabs, tables and Kind values run in the same order, so a table's index, its tab's
 * tag and its Kind differ by fixed offsets and have to change together. Cells are reused: labels
 * stay in a cell for good, while portraits, buttons and place numbers are rebuilt at each fill.
 */
#include "pvp/OrderScene.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Screens.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "pvp/BoardParts.h"
#include "pvp/PvpRules.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/order_popup.plist"}};

constexpr engine::Size kFrameSize{944, 452};
constexpr engine::Point kFrameCorner{10, 78};
constexpr engine::Size kViewSize{950, 440};
constexpr engine::Point kViewAt{10, 88};
constexpr float kViewScale = 0.99f;
constexpr engine::Size kCellSize{1000, 115};

struct Tab {
    const char* normal;
    const char* over;
    engine::Point topLeft;
};
// The index ties a tab to its board: entry 0 gets tag 1 and opens the level board, Kind 21, while
// entry 2 gets tag 3 and opens the story board, Kind 23. Reordering the entries alone would put
// the wrong picture on a board.
constexpr Tab kTabs[] = {
    {"tab_pmdj_normal.png", "tab_pmdj_over.png", {955, 530}},
    {"tab_pmzl_normal.png", "tab_pmzl_over.png", {955, 420}},
    {"tab_pmss_normal.png", "tab_pmss_over.png", {955, 310}},
};
constexpr int kTabZ = 10;

constexpr const char* kSpinner = "ui/loading.png";
constexpr engine::Point kSpinnerAt{512, 288};
constexpr float kSpinnerTurn = 0.3f;
constexpr int kSpinnerZ = 100;

// Shares the cell's tags with the slot labels, which take 10 to 12, 50 to 52 and 60 to 62, so it
// has to stay clear of those.
constexpr int kContentTag = 110;
constexpr engine::Size kSlotFrame{315, 121};
constexpr float kSlotStep = 315;
constexpr float kLabelSize = 35;
constexpr const char* kNoIcon = "40001";
constexpr const char* kNoName = "WuMing";

// Label tags by slot: 10 + s the name, 50 + s and 60 + s the other two lines.
constexpr int kNameTag = 10;
constexpr int kFiftyTag = 50;
constexpr int kSixtyTag = 60;

// Text ids.
constexpr int kPowerText = 40220;
constexpr int kReachedText = 40233;

constexpr engine::Color3 kTargetColour{35, 84, 98};

/// The colour of a name on the level board, by tens of levels.
engine::Color3 tierColour(const std::string& level) {
    // Integer division leaves the tens: level 19 gives 1 and is white, level 45 gives 4 and is
    // blue, and level 80 falls through to the default.
    switch (engine::toInt(level) / 10) {
        case 0:
        case 1: return {255, 255, 255};
        case 2:
        case 3: return {0, 255, 0};
        case 4:
        case 5: return {0, 0, 255};
        case 6:
        case 7: return {255, 0, 255};
        default: return {227, 108, 10};
    }
}

/// One line of a slot: where it stands from the slot's x, its tag base and its colour.
struct Line {
    int tag;
    engine::Point at;
    engine::Color3 colour;
};
struct BoardLayout {
    // fillSlot pairs these with its texts by index, so the order decides which text a line shows.
    // An entry with tag 0 is an empty place, as in the level board's third line, and is skipped.
    std::array<Line, 3> lines;  // name first
    engine::Point back;
    engine::Point portrait;
    // Whether a slot also carries a plate with the player's place.
    bool ranked;
};
const BoardLayout& layoutOf(OrderScene::Kind kind) {
    // The layouts are function statics, so the reference handed back outlives the call.
    static const BoardLayout kLevelBoard{
        {{{kNameTag, {135, 60}, engine::kWhite}, {kFiftyTag, {70, 5}, engine::kBlack}, {0, {}, {}}}},
        {62, 46},
        {65, 50},
        true};
    static const BoardLayout kPowerBoard{{{{kNameTag, {135, 40}, engine::kBlack},
                                           {kSixtyTag, {135, 75}, engine::kBlack},
                                           {kFiftyTag, {65, 5}, engine::kBlack}}},
                                         {62, 46},
                                         {65, 50},
                                         true};
    static const BoardLayout kStoryBoard{{{{kNameTag, {140, 40}, engine::kBlack},
                                           {kSixtyTag, {140, 10}, engine::kBlack},
                                           {kFiftyTag, {110, 75}, kTargetColour}}},
                                         {63, 8},
                                         {65, 10},
                                         false};
    switch (kind) {
        case OrderScene::kPower: return kPowerBoard;
        case OrderScene::kStory: return kStoryBoard;
        default: return kLevelBoard;
    }
}

template <class Record>
void keepBest(std::vector<Record>& records) {
    // Cuts from the back, so the list has to be sorted best first. Without the size check, resize
    // would pad a short list with blank records.
    if (records.size() > OrderScene::kMostShown) records.resize(OrderScene::kMostShown);
}

}  // namespace

bool levels_cmp(const levelNpc& a, const levelNpc& b) {
    // Compared as text, "99" would beat "100". Equal levels give false both ways round, which the
    // sort needs from a strict order.
    return engine::toInt(a.level) > engine::toInt(b.level);
}

bool zhanli_cmp(const powerNpc& a, const powerNpc& b) {
    return engine::toInt(a.zhanli) > engine::toInt(b.zhanli);
}

engine::Ref<OrderScene> OrderScene::create() {
    return engine::makeNode<OrderScene>();
}

bool OrderScene::init() {
    if (!initPopup(kLayout)) return false;
    pvp::addStretched(*this, "grid_frame.png", kFrameSize, kFrameCorner);
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        auto table = makeList(this, this, kViewSize, kViewAt);
        if (!table) return false;
        table->setScale(kViewScale);
        // The first board starts visible, in step with its tab being disabled below and with kind_
        // starting at kLevel.
        table->setVisible(i == 0);
        // Only a plain pointer is kept here; the scene owns the table once it is added, so the
        // pointer has to be taken before the move.
        tables_[i] = table.get();
        addChild(std::move(table));
    }
    auto tabMenu = engine::Menu::create();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const int tag = static_cast<int>(i) + 1;
        auto item = makeButton(
            kTabs[i].normal, kTabs[i].over, kTabs[i].topLeft, [this, tag](engine::Node*) { menuTabCallback(tag); },
            kTabs[i].over);
        if (!item) return false;
        // Hangs the item from its top left corner, which is how kTabs gives the positions.
        item->setAnchorPoint({0, 1});
        item->setTag(tag);
        // The chosen tab is the disabled one, so it cannot be pressed again while its board is
        // showing.
        item->setEnabled(i != 0);
        tabs_[i] = item.get();
        tabMenu->addChild(std::move(item));
    }
    addChild(std::move(tabMenu), kTabZ);
    on("getOrderInfo", [this](JsonReader& answer) { onOrders(answer); });
    return true;
}

void OrderScene::onEnter() {
    PopupScreen::onEnter();
    // Coming back to the screen, for instance from a player's profile, keeps the boards already
    // asked for. requestFailed clears the flag, so the next entry asks again.
    if (requested_) return;
    // On a second try the spinner made the first time is shown again instead of stacking another
    // on top.
    if (spinner_ != nullptr) {
        spinner_->setVisible(true);
    } else if (auto spinner = engine::Sprite::createWithFile(dataManager().findResPath(kSpinner))) {
        spinner->setAnchorPoint({0.5f, 0.5f});
        spinner->setPosition(kSpinnerAt);
        spinner->setScale(2.0f);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurn, 360)));
        spinner_ = spinner.get();
        addChild(std::move(spinner), kSpinnerZ);
    }
    send(Request::forPlayer("OrderService.getOrderInfo"));
    requested_ = true;
}

void OrderScene::requestFailed(const FailedRequest& failure) {
    // The boards are asked for again when the screen next shows.
    if (failure.method() == "OrderService.getOrderInfo") requested_ = false;
}

void OrderScene::willClose() {
    // With the lists empty sizeOf gives 0 for each board, so no slot can index a record after
    // this.
    levels_.clear();
    powers_.clear();
    storys_.clear();
}

void OrderScene::onOrders(JsonReader& answer) {
    const DataManager& data = dataManager();
    const JsonReader level = answer.requiredArray("level");
    const JsonReader zhanli = answer.requiredArray("zhanli");
    const JsonReader story = answer.requiredArray("story");
    // Records are gathered in locals first, so an answer that breaks off halfway leaves the boards
    // on screen as they were.
    std::vector<levelNpc> levels;
    std::vector<powerNpc> powers;
    std::vector<storyNpc> storys;
    // The answer names a character by mid; the picture id is looked up in the local Npc table.
    const auto icon = [&](const JsonReader& one) {
        return data.getConfig(Table::Npc, one.requiredText("mid")).text("iconId");
    };
    // A missing field makes answer.ok() false, which ends this loop, skips the later ones and
    // leads to the return before anything is stored.
    for (std::size_t i = 0; answer.ok() && i < level.size(); ++i) {
        const JsonReader one = level[i];
        levels.push_back({one.requiredText("uid"), icon(one), one.requiredText("name"), one.requiredText("level")});
    }
    for (std::size_t i = 0; answer.ok() && i < zhanli.size(); ++i) {
        const JsonReader one = zhanli[i];
        powers.push_back({one.requiredText("uid"), one.requiredText("name"), icon(one), one.requiredText("zhanli"),
                          one.requiredText("level")});
    }
    for (std::size_t i = 0; answer.ok() && i < story.size(); ++i) {
        const JsonReader one = story[i];
        storys.push_back({one.requiredText("uid"), one.requiredText("name"), icon(one), one.requiredText("level"),
                          data.getConfig(Table::Target, one.requiredText("tid")).text("name")});
    }
    if (!answer.ok()) return;

    // Sorting comes before the cut, or good players late in the answer would be lost. Being
    // stable, the sort leaves players of equal level in the order the server sent them.
    std::ranges::stable_sort(levels, levels_cmp);
    keepBest(levels);
    std::ranges::stable_sort(powers, zhanli_cmp);
    keepBest(powers);
    // The story board keeps the answer's last ones.
    if (storys.size() > kMostShown) storys.erase(storys.begin(), storys.end() - kMostShown);
    levels_ = std::move(levels);
    powers_ = std::move(powers);
    storys_ = std::move(storys);
    // Every board is redrawn, so that none shows rows of the lists it had.
    for (engine::TableView* table : tables_) {
        table->reloadData();
        table->setContentOffset(table->minContainerOffset(), false);
    }
}

OrderScene::Kind OrderScene::kindOf(const engine::TableView* table) const {
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i] == table) return static_cast<Kind>(kLevel + static_cast<int>(i));
    // A table not yet entered in tables_, as while init is still making it, counts as the level
    // board.
    return kLevel;
}

std::size_t OrderScene::sizeOf(Kind kind) const {
    switch (kind) {
        case kPower: return powers_.size();
        case kStory: return storys_.size();
        default: return levels_.size();
    }
}

unsigned OrderScene::numberOfCellsInTableView(engine::TableView* table) {
    return pvp::boardRows(sizeOf(kindOf(table)));
}

engine::Size OrderScene::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

engine::Ref<engine::TableViewCell> OrderScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    const Kind kind = kindOf(table);
    const BoardLayout& layout = layoutOf(kind);
    // Cells are asked for when there are rows to show, so the first one marks the end of waiting.
    if (spinner_ != nullptr) spinner_->setVisible(false);
    auto cell = table->dequeueCell();
    // Tells fillSlot that the labels may still hold another row's text and settings.
    const bool refill = cell != nullptr;
    if (!cell) {
        cell = engine::TableViewCell::create();
        for (int s = 0; s < 3; ++s) {
            pvp::addStretched(*cell, "grid_frame.png", kSlotFrame, {55 + kSlotStep * static_cast<float>(s), 0});
        }
        auto content = engine::Node::create();
        content->setTag(kContentTag);
        cell->addChild(std::move(content));
        // Labels are made once per cell, hidden and blank, and found again by tag plus slot: the
        // name in slot 2 has tag 12. On the level board it stands at x 2 * 315 + 135 = 765.
        for (int s = 0; s < 3; ++s) {
            for (const Line& line : layout.lines) {
                if (line.tag == 0) continue;
                const engine::Point at{kSlotStep * static_cast<float>(s) + line.at.x, line.at.y};
                auto label = makeLabel(" ", kLabelSize, at, line.colour);
                if (!label) continue;
                label->setTag(line.tag + s);
                label->setVisible(false);
                cell->addChild(std::move(label));
            }
        }
    }
    engine::Node* content = cell->getChildByTag(kContentTag);
    if (content == nullptr) return cell;
    // Drops the last row's portraits, buttons and digits; the frames and labels sit directly in
    // the cell and survive.
    content->removeAllChildren();

    const std::size_t n = sizeOf(kind);
    const std::size_t start = pvp::boardRowStart(idx, pvp::boardRows(n));
    for (int s = 0; s < 3; ++s) {
        const std::size_t k = start + static_cast<std::size_t>(s);
        // The last records may not fill a row. With 7 records and a start of 6, slot 0 shows
        // record 6, while slots 1 and 2 hide labels that a reused cell could still be showing.
        if (k >= n) {
            for (const Line& line : layout.lines)
                if (auto* label = cell->getChildByTag<engine::Label>(line.tag + s); label && line.tag != 0)
                    label->setVisible(false);
            continue;
        }
        bool stop = false;
        fillSlot(*cell, *content, kind, s, k, refill, stop);
        if (stop) return cell;
    }
    return cell;
}

void OrderScene::fillSlot(engine::TableViewCell& cell, engine::Node& content, Kind kind, int slot, std::size_t record,
                          bool refill, bool& stop) {
    const DataManager& data = dataManager();
    const BoardLayout& layout = layoutOf(kind);
    const float x0 = kSlotStep * static_cast<float>(slot);

    std::string iconId, uid;
    std::array<std::string, 3> texts;
    engine::Color3 nameColour = engine::kBlack;
    switch (kind) {
        case kPower: {
            const powerNpc& one = powers_[record];
            iconId = refill && one.iconId.empty() ? kNoIcon : one.iconId;
            texts = {one.name, "Lv" + one.level, data.text(kPowerText) + ":" + one.zhanli};
            break;
        }
        case kStory: {
            // Read from the back, so the answer's last record takes the first slot: with 99 kept,
            // record 0 shows storys_[98].
            const storyNpc& one = storys_[storys_.size() - 1 - record];
            iconId = one.iconId.empty() || one.iconId == "0" ? kNoIcon : one.iconId;
            texts = {one.name.empty() ? kNoName : one.name, (refill ? "Lv " : "Lv") + one.level,
                     data.text(kReachedText) + one.targetName};
            break;
        }
        default: {
            const levelNpc& one = levels_[record];
            iconId = one.iconId;
            // Copied out of the record because the look button keeps it, and levels_ may be
            // replaced or cleared while the button exists.
            uid = one.uid;
            texts = {one.name, (refill ? "Lv " : "Lv") + one.level, {}};
            nameColour = tierColour(one.level);
            break;
        }
    }

    const pvp::PortraitLook look{
        {x0 + layout.back.x, layout.back.y}, 66, {x0 + layout.portrait.x, layout.portrait.y}, 60, 64};
    if (!pvp::addPortrait(content, iconId, look)) {
        stop = true;
        return;
    }

    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        if (line.tag == 0) continue;
        auto* label = cell.getChildByTag<engine::Label>(line.tag + slot);
        if (label == nullptr) continue;
        label->setString(texts[i]);
        label->setVisible(true);
        // The colour depends on the player, so it is set at each fill; the other lines keep the
        // colour they were made with.
        if (i == 0 && kind == kLevel) label->setColor(nameColour);
        if (kind == kStory && i == 1 && refill) label->setFontSize(pvp::boardLabelSize(texts[i].size()));
    }

    if (kind == kLevel) {
        auto look = makeButton("btn_look_normal.png", "btn_look_over.png", {x0 + 190, 5},
                               [this, uid](engine::Node*) { menuLookCallback(uid); });
        if (look) {
            // The tag is the uid as a number, but the press uses the captured text.
            look->setTag(engine::toInt(uid));
            content.addChild(engine::Menu::create(std::move(look)));
        }
    }
    // The story board stops here, without plate or digits.
    if (!layout.ranked) return;
    if (auto plate = makePicture("red_bg.png", {x0 + 310, 65})) content.addChild(std::move(plate));
    const auto digits = pvp::placeDigits(static_cast<int>(record + 1));
    // Keeps the number centred on one spot: a single digit stands at 320, two digits at 310 and
    // 330. The cap of 99 records means no place needs a third.
    const float first = digits.size() == 1 ? 320.0f : 310.0f;
    for (std::size_t d = 0; d < digits.size(); ++d)
        if (auto digit = makePicture(digits[d], {x0 + first + 20.0f * static_cast<float>(d), 70}))
            content.addChild(std::move(digit));
}

void OrderScene::menuTabCallback(int tag) {
    // The tag becomes an index into three-element arrays below, so anything else is turned away
    // first.
    if (tag < 1 || tag > 3) return;
    // Tag 2 gives 21 + 2 - 1 = 22, which is kPower.
    kind_ = kLevel + tag - 1;
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const bool chosen = static_cast<int>(i) + 1 == tag;
        if (tabs_[i] != nullptr) tabs_[i]->setEnabled(!chosen);
        tables_[i]->setVisible(chosen);
    }
    engine::TableView* shown = tables_[static_cast<std::size_t>(tag - 1)];
    shown->reloadData();
    shown->setContentOffset(shown->minContainerOffset(), false);
}

void OrderScene::menuLookCallback(const std::string& uid) {
    pushScreen(ScreenId::OtherInfo, uid);
}

}  // namespace rpg
