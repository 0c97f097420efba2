/*
 * Lists the VIP levels with their daily gifts and lets the player claim the one of their own
 * level. The table asks this layer for its cells, and each cell is drawn from the user's VIP level
 * and received_. apply and the claim callback therefore change received_ and reload the table
 * instead of touching buttons in the list. init must have created the table before either runs.
 */
#include "rewards/GiftVipLayer.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "rewards/ClaimButton.h"

namespace rpg {

namespace {

constexpr engine::Size kViewSize{1004, 382};
constexpr engine::Point kViewAt{20, 83};
constexpr engine::Size kCellSize{1004, 140};
constexpr engine::Size kCellFrame{964, 134};
constexpr engine::Point kCellFrameCentre{492, 67};
constexpr engine::Point kLevelAt{20, 46};
constexpr float kLevelSize = 40;
constexpr engine::Point kNotYetAt{780, 50};
constexpr float kNotYetSize = 24;
constexpr engine::Color3 kRed{255, 0, 0};
constexpr engine::Point kClaimAt{810, 35};
constexpr engine::Point kGiftAt{160, 40};

constexpr int kLevelTag = 1;
constexpr int kContentTag = 2;
constexpr int kNotYetTag = 3;

constexpr int kNotYet = 42068;
constexpr int kFirstGiftRow = 8099;

}  // namespace

// VIP 1 maps to row 8100 and VIP 9 to 8108.
int vipGiftRow(int vip) {
    return kFirstGiftRow + vip;
}

engine::Ref<GiftVipLayer> GiftVipLayer::create() {
    return engine::makeNode<GiftVipLayer>();
}

bool GiftVipLayer::init() {
    auto table = makeList(this, this, kViewSize, kViewAt);
    if (!table) return false;
    tableView_ = table.get();
    addChild(std::move(table));
    return true;
}

std::optional<int> GiftVipLayer::readFlag(const JsonReader& answer) {
    return answer.optionalInt("flag");
}

void GiftVipLayer::apply(std::optional<int> flag) {
    // An answer without the flag keeps the earlier value; the reload still happens, so the cells
    // pick up the user's current VIP level.
    if (flag) received_ = *flag;
    tableView_->reloadData();
}

bool GiftVipLayer::initData(const JsonReader& answer) {
    const auto flag = readFlag(answer);
    // Checked before apply, so a failed answer changes neither received_ nor the list.
    if (!answer.ok()) return false;
    apply(flag);
    return true;
}

void GiftVipLayer::menuLingjiangCallback(engine::Node* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    dataManager().call(Request::forPlayer("VipUserService.receiveDailyVipGift"));
    // Set without waiting for the answer. It has to precede the reload, which rebuilds the claim
    // button from it and would otherwise enable it again.
    received_ = 1;
    tableView_->reloadData();
}

unsigned GiftVipLayer::numberOfCellsInTableView(engine::TableView*) {
    return kLevels;
}

engine::Size GiftVipLayer::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

engine::Ref<engine::TableViewCell> GiftVipLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    const DataManager& data = dataManager();
    auto cell = table->dequeueCell();
    // Only a new cell gets the frame, labels and content layer; a reused one keeps them and is
    // refreshed below through their tags.
    if (!cell) {
        cell = engine::TableViewCell::create();
        if (auto frame = makePanel("grid_frame.png", kCellFrame, kCellFrameCentre)) cell->addChild(std::move(frame));
        if (auto level = makeLabel("", kLevelSize, kLevelAt)) cell->addChild(level, 0, kLevelTag);
        if (auto notYet = makeLabel(data.text(kNotYet), kNotYetSize, kNotYetAt, kRed))
            cell->addChild(notYet, 0, kNotYetTag);
        cell->addChild(engine::Layer::create(), 0, kContentTag);
    }
    // Cell 0 is the bottom row, VIP 9; VIP 1 reads at the top.
    const int vip = kLevels - static_cast<int>(idx);
    // Without a user the level is 0, which matches no row: every row shows the "not yet" label and
    // hides its claim button.
    const int mine = data.user ? engine::toInt(data.user->getVIP()) : 0;
    if (auto* level = cell->getChildByTag<engine::Label>(kLevelTag)) level->setString("VIP " + toString(vip));
    if (engine::Node* notYet = cell->getChildByTag(kNotYetTag)) notYet->setVisible(vip != mine);

    engine::Node* content = cell->getChildByTag(kContentTag);
    if (content == nullptr) return cell;
    // A reused cell still holds the icons and button of the row it showed before, and they would
    // pile up.
    content->removeAllChildren();
    const Row gift = data.getConfig(Table::Param, vipGiftRow(vip));
    auto icons = getDropItems(gift.text("param_10"), true, false, data.tables, data.resRoot);
    icons->setPosition(kGiftAt);
    content->addChild(std::move(icons));
    // The button sits at the origin because its menu carries the position.
    if (auto claim = makeClaimButton({}, [this](engine::Node* s) { menuLingjiangCallback(s); })) {
        // The reverse of the "not yet" test, so a row shows one or the other.
        claim->setVisible(vip == mine);
        // Any value of received_ other than 0 disables the claim.
        claim->setEnabled(received_ == 0);
        auto menu = engine::Menu::create();
        menu->setPosition(kClaimAt);
        menu->addChild(std::move(claim));
        content->addChild(std::move(menu));
    }
    return cell;
}

}  // namespace rpg
