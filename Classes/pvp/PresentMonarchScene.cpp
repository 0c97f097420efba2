/*
 * Shows a pyramid of seats that players take from each other by duel, beside a panel with the ling
 * balance, a gift and a meeting. One getMengzhuInfo answer fills seats_, ling_ and the two
 * availability flags; after that the scene keeps these local copies up to date itself instead of
 * asking again. An attack goes from a tile's button through sendFight to onAttack, which takes the
 * cost, moves the seats and only then shows the duel. Drawing goes through updata, and
 * tableCellAtIndex also refreshes the gift and meet buttons, so a changed flag needs a redraw to
 * be seen.
 */
#include "pvp/PresentMonarchScene.h"

#include <optional>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Tables.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "pvp/BoardParts.h"
#include "pvp/ContestRules.h"
#include "ui/ChatLine.h"
#include "ui/DialogManager.h"
#include "ui/MiniChatLayer.h"

namespace rpg {

namespace {

// The ling picture stands on the sheet of the lake's contests.
constexpr PopupLayout kLayout{
    .sheets = {"ui/order_popup.plist", "ui/giftpopup.plist"},
};

constexpr engine::Color3 kBrown{97, 21, 0};
constexpr engine::Color3 kGold{255, 200, 61};

constexpr engine::Size kMainPanel{990, 435};
constexpr engine::Point kMainPanelAt{20, 85};
constexpr engine::Size kSidePanel{270, 424};
constexpr engine::Point kSidePanelAt{735, 90};
constexpr float kSideWidth = 250;
constexpr engine::Point kLingAt{745, 540};
constexpr engine::Point kHintAt{745, 470};

struct SideText {
    int text;
    engine::Point at;
    // When set, the point is the label's top left corner, so longer text grows downwards from it
    // instead of upwards.
    bool fromTop;
};
constexpr SideText kSideTexts[] = {{40269, {755, 400}, false}, {40270, {750, 310}, true}, {40257, {750, 200}, true}};

constexpr engine::Point kGiftAt{795, 100};
constexpr engine::Point kMeetAt{800, 340};

constexpr engine::Size kTableSize{715, 430};
constexpr engine::Point kTableAt{20, 85};
constexpr engine::Size kRowSize{710, 106};

struct RowTitle {
    const char* frame;
    engine::Point at;
    engine::Point divider;
};
// Each divider stands 30 points left of its title and 10 above it, so the two have to be moved
// together.
constexpr RowTitle kRowTitles[] = {{"txt_mz.png", {40, 475}, {10, 485}},
                                   {"txt_fmz.png", {40, 370}, {10, 380}},
                                   {"txt_zl.png", {40, 265}, {10, 275}},
                                   {"txt_hf.png", {40, 165}, {10, 175}}};

// A seat's tile in its row.
constexpr float kTileStep = 170;
// Tile positions are in the row's points, while the offsets inside a tile shrink with kTileScale:
// the avatar's x of 5 lands 4 points from the tile's corner.
constexpr float kTileLeft = 40;
constexpr float kTileY = 5;
constexpr float kTileScale = 0.8f;
constexpr engine::Point kAvatarAt{5, 20};
constexpr float kAvatarWidth = 70;
constexpr engine::Point kShineAt{2, -2};
constexpr float kShineWidth = 64;
constexpr engine::Point kVipAt{50, 5};
constexpr float kVipWidth = 30;
constexpr engine::Point kLevelAt{54, 10};
constexpr float kLevelWidth = 20;
constexpr engine::Point kNameAt{70, 60};
constexpr engine::Point kAttackAt{80, 5};
constexpr float kTileBackY = 15;
constexpr float kTileBackWidth = 80;

// The strip is taller than the space below the pyramid: it lies under the rows, above the backdrop.
constexpr int kChatZ = -1;

// Used for the hint text, for showing the attack buttons and for the deduction in onAttack, so the
// three agree. The server's own charge has to match, since the balance is not fetched again.
constexpr int kAttackCost = 5;
constexpr int kAttackMenuPriority = 1;
constexpr float kReloadDelay = 1.0f;
constexpr const char* kReload = "seats reload";

/// The leader's seat under this name is the alliance's own, with nobody to meet.
constexpr std::string_view kNoLeader = "武林盟主";

// Text ids.
constexpr int kHintBefore = 40393;
constexpr int kHintAfter = 40394;
constexpr int kSeatLineName = 40282;
constexpr int kSeatLineTakes = 40259;
constexpr int kSeatLineEnd = 40260;

engine::Label* addText(engine::Node& parent, const std::string& text, engine::Point at, engine::TextAlign align,
                       engine::Color3 colour, engine::Size box = {kSideWidth, 0}) {
    // The parent owns the label; the pointer handed back is for later changes and is null when the
    // label could not be made.
    auto label = engine::Label::create(text, kFont, 25, box, align, engine::VerticalAlign::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    label->setColor(colour);
    engine::Label* raw = label.get();
    parent.addChild(std::move(label));
    return raw;
}

/// A label with a copy of itself one point up and right in `front`.
void addTwice(engine::Node& parent, const std::string& text, float size, engine::Point at, engine::Color3 front,
              float squeezeTo = 0) {
    // The white copy goes in first and the coloured one after it, so the white shows as an edge.
    // Both are squeezed alike, or they would drift apart; a squeezeTo of 0 leaves the width alone.
    for (const bool top : {false, true}) {
        auto label = makeLabel(text, size, top ? at + engine::Point{1, 1} : at, top ? front : engine::kWhite);
        if (!label) return;
        if (squeezeTo > 0) pvp::scaleToWidth(*label, squeezeTo);
        parent.addChild(std::move(label));
    }
}

}  // namespace

engine::Ref<PresentMonarchClip> PresentMonarchClip::create() {
    return engine::makeNode<PresentMonarchClip>();
}

bool PresentMonarchClip::init() {
    // A tile scales about its own corner, so that it keeps to its row.
    setAnchorPoint({0, 0});
    // A missing background is tolerated: the tile still comes out, just without it.
    if (auto back = makePicture("npc_itembg.png", {0, kTileBackY}); back && pvp::scaleToWidth(*back, kTileBackWidth))
        addChild(std::move(back));
    return true;
}

engine::Ref<PresentMonarchScene> PresentMonarchScene::create() {
    return engine::makeNode<PresentMonarchScene>();
}

bool PresentMonarchScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();
    pvp::addStretched(*this, "grid_frame.png", kMainPanel, kMainPanelAt);
    lingLabel_ = addText(*this, "", kLingAt, engine::TextAlign::Left, engine::kBlack, {kSideWidth, 30});
    hintLabel_ = addText(*this, "", kHintAt, engine::TextAlign::Center, kBrown, {kSideWidth, 30});
    // showLing and onInfo use these labels without a check, so the scene must not start without
    // them.
    if (lingLabel_ == nullptr || hintLabel_ == nullptr) return false;
    if (auto ling = makePicture("ling_text.png", {-5, 0})) {
        // Anchored at its right edge and placed at x -5, the picture ends 5 points before the
        // number begins.
        ling->setAnchorPoint({1, 0});
        lingLabel_->addChild(std::move(ling));
    }
    for (const SideText& side : kSideTexts) {
        if (auto* label = addText(*this, data.text(side.text), side.at, engine::TextAlign::Left, kBrown);
            label != nullptr && side.fromTop)
            label->setAnchorPoint({0, 1});
    }

    auto gift = makeButton(
        "btn_mzmoney_normal.png", "btn_mzmoney_over.png", kGiftAt, [this](engine::Node*) { menuGetGiftCallback(); },
        "btn_mzmoney_dis.png");
    auto meet = makeButton("btn_mzmeet_normal.png", "btn_mzmeet_over.png", kMeetAt,
                           [this](engine::Node*) { menuPresentCallback(); });
    if (!gift || !meet) return false;
    giftButton_ = gift.get();
    meetButton_ = meet.get();
    // Nothing may be taken before the server has said so.
    giftButton_->setEnabled(false);
    meetButton_->setVisible(false);
    menu()->addChild(std::move(gift));
    menu()->addChild(std::move(meet));

    auto table = makeList(this, this, kTableSize, kTableAt);
    if (!table) return false;
    table->setTouchEnabled(false);  // the pyramid never scrolls by hand
    tableView_ = table.get();
    addChild(std::move(table));

    for (const RowTitle& title : kRowTitles) {
        if (auto sprite = makePicture(title.frame, title.at)) addChild(std::move(sprite));
        if (auto divider = makePicture("icon_gezi.png", title.divider)) addChild(std::move(divider));
    }
    pvp::addStretched(*this, "grid_frame.png", kSidePanel, kSidePanelAt);

    on("getMengzhuInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("meetMengzhu", [this](JsonReader& answer) { onReward(answer); });
    on("giftMengzhu", [this](JsonReader& answer) { onReward(answer); });
    on("attackMengzhu", [this](JsonReader& answer) { onAttack(answer); });
    return true;
}

void PresentMonarchScene::onEnter() {
    PopupScreen::onEnter();
    // Done on each entry, before the early return, so the chat strip is also there after a duel.
    MiniChatLayer::showIn(*this, kChatZ);
    if (requested_) return;  // back from a duel the seats shown are the local copies
    send(Request::forPlayer("MengzhuService.getMengzhuInfo"));
    tableView_->setVisible(true);
    requested_ = true;
}

void PresentMonarchScene::willClose() {
    MiniChatLayer::hideFrom(*this);
    // An empty list makes the table report no rows, so a late redraw has nothing to index.
    seats_.clear();
}

void PresentMonarchScene::responseArrived(const engine::HttpResponse& /*response*/) {
    // Whatever came, the pyramid is drawn again a second later.
    scheduleOnce([this](float) { updata(); }, kReloadDelay, kReload);
}

void PresentMonarchScene::updata() {
    tableView_->reloadData();
}

void PresentMonarchScene::showLing() {
    lingLabel_->setString(DataManager::toString(ling_));
}

// Gives the index of the first seat under the name, or of the last one when `last` is set, and -1
// when there is none. Seats are matched by name alone.
int PresentMonarchScene::seatOf(const std::string& name, bool last) const {
    int found = -1;
    for (std::size_t k = 0; k < seats_.size(); ++k) {
        if (seats_[k].name != name) continue;
        found = static_cast<int>(k);
        if (!last) break;
    }
    return found;
}

void PresentMonarchScene::onInfo(JsonReader& answer) {
    const JsonReader count = answer.requiredObject("count");
    const std::string money = count.requiredText("mzmoney");
    const std::string meet = count.requiredText("mzmeet");
    const std::string ling = count.requiredText("ling");
    const JsonReader target = answer.requiredArray("target");
    std::vector<Npc> seats;
    for (std::size_t i = 0; answer.ok() && i < target.size(); ++i) {
        const JsonReader one = target[i];
        // Failing the entry also fails the answer, so the check after the loop drops the whole
        // list and the seats shown stay.
        if (!one.isObject()) {
            one.fail("not an object");
            break;
        }
        Npc seat;
        seat.name = one.requiredText("name");
        const std::string icon = one.requiredText("icon");
        seat.level = one.requiredText("level");
        // Only the icon id's table entry is kept; an id that yields an empty text leads to a tile
        // without an avatar.
        seat.icon = dataManager().getConfig(Table::Npc, icon).text("iconId");
        seat.seat = std::to_string(i);
        seats.push_back(std::move(seat));
    }
    if (!answer.ok()) return;

    const DataManager& data = dataManager();
    ling_ = engine::toInt(ling);
    // The counts tell what has been used: "0" means the gift can still be had, anything that reads
    // as another number means it cannot.
    giftAvailable_ = engine::toInt(money) == 0;
    meetAvailable_ = engine::toInt(meet) == 0;
    showLing();
    hintLabel_->setString(data.text(kHintBefore) + std::to_string(kAttackCost) + data.text(kHintAfter));
    seats_ = std::move(seats);
    if (data.user != nullptr) {
        // A player who is not on the pyramid leaves mySeat_ untouched, where -1 stands for having
        // no seat.
        if (const int mine = seatOf(data.user->getName(), true); mine >= 0) mySeat_ = mine;
    }
    // There has to be a leader to meet, so the button stays hidden while the top seat, index 0,
    // bears the alliance's own name. The flag alone is not enough.
    if (meetAvailable_ && !(!seats_.empty() && seats_[0].name == kNoLeader)) meetButton_->setVisible(true);
    // The gift button is switched on from here, since tableCellAtIndex copies giftAvailable_ to it
    // as the rows are drawn.
    updata();
    tableView_->setContentOffset(tableView_->minContainerOffset());
}

void PresentMonarchScene::onReward(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    // Shared by the gift and the meeting; an answer without "info" shows no reward and is not an
    // error.
    if (!answer.ok() || !info) return;
    dialogs().showDrop(*info);
}

void PresentMonarchScene::onAttack(JsonReader& answer) {
    const auto seat = answer.optionalText("seat");
    if (!answer.ok()) return;
    // The duel is read whole, its reward merged, before the seat changes hands or is announced.
    engine::Ref<FightScene> fight;
    if (answer.has("pk")) {
        fight = makeDuel(answer, duels::kMonarch);
        // Leaves before the ling and the seats are touched, so a duel that cannot be built changes
        // nothing in this scene.
        if (!fight) return;
    }

    if (!fight) dataManager().canFight = true;  // answered without a duel: the next attack may be asked for
    // Charged whether or not a seat was won: 7 ling become 2, and the redraw below then hides the
    // attack buttons.
    ling_ = sat::sub(ling_, kAttackCost);
    showLing();
    // The server counts seats from 1 and seats_ from 0, so "4" becomes index 3. A "0" becomes -1,
    // which takeSeat refuses.
    if (seat) takeSeat(sat::sub(engine::toInt(*seat), 1));
    updata();
    // Comes last, so the pyramid behind the duel already shows the outcome.
    if (fight) dialogs().showPk(std::move(fight));
}

void PresentMonarchScene::takeSeat(int won) {
    DataManager& data = dataManager();
    // A seat that is not in the list is no seat at all.
    if (won < 0 || won >= static_cast<int>(seats_.size()) || data.user == nullptr) return;
    const VUser& me = *data.user;
    // Looked up afresh, because the list may have changed since mySeat_ was set; if the name is
    // not found the old value stands.
    if (const int mine = seatOf(me.getName(), false); mine >= 0) mySeat_ = mine;
    // A smaller index is a higher seat. From seat 6, winning 3 goes on, while 6 or 8 stops here;
    // with -1 any seat in the list can be taken. This also makes sure the seat won and the seat
    // left are different entries.
    if (mySeat_ != -1 && won >= mySeat_) return;  // a lower seat is not taken

    Npc& taken = seats_[static_cast<std::size_t>(won)];
    // Has to come before the name is overwritten, as the line names the player who is losing the
    // seat.
    MiniChatLayer::sendMsg(ChatLine::chat(
        data.text(kSeatLineName), me.getName() + data.text(kSeatLineTakes) + taken.name + data.text(kSeatLineEnd)));
    taken.name = me.getName();
    taken.icon = me.getIcon();
    taken.level = std::to_string(me.getLevel());
    // The seat left behind goes to its guardian from the Target table: moving from 6 to 3 puts
    // guardianOf(6) in seat 6. Without this the player would stand in the pyramid twice.
    if (mySeat_ != -1 && mySeat_ < static_cast<int>(seats_.size())) {
        Npc& left = seats_[static_cast<std::size_t>(mySeat_)];
        const Row guardian = data.getConfig(Table::Target, contest::guardianOf(mySeat_));
        left.name = guardian.text("name");
        left.icon = guardian.text("iconId");
        left.level = guardian.text("level");
    }
    // Set last, since the step above still needs the old seat.
    mySeat_ = won;
}

void PresentMonarchScene::menuPresentCallback() {
    send(Request::forPlayer("MengzhuService.meetMengzhu"));
    // Cleared at once and not when the answer comes, so a second press cannot send the request
    // again in between.
    meetAvailable_ = false;
    meetButton_->setVisible(false);
    updata();
}

void PresentMonarchScene::menuGetGiftCallback() {
    send(Request::forPlayer("MengzhuService.giftMengzhu"));
    giftAvailable_ = false;
    // Switched off directly as well as through the flag, so it does not depend on a row being
    // drawn.
    giftButton_->setEnabled(false);
    updata();
}

void PresentMonarchScene::menuFightCallback(engine::MenuItem* item) {
    // The button's handler passes the result of a dynamic_cast, which is null when the sender is
    // no menu item. The tag sent is the seat counted from 1.
    if (item == nullptr) return;
    // Through the battle gate, so that a second attack waits until this one's duel has been played.
    (void)sendFight(Request::forPlayer("MengzhuService.attackMengzhu", std::to_string(item->getTag())));
}

unsigned PresentMonarchScene::numberOfCellsInTableView(engine::TableView* /*table*/) {
    // The pyramid has a fixed number of rows, so before the answer arrives there are none at all
    // rather than empty ones.
    return seats_.empty() ? 0 : contest::kRows;
}

engine::Size PresentMonarchScene::cellSizeForTable(engine::TableView* /*table*/) {
    return kRowSize;
}

engine::Ref<engine::TableViewCell> PresentMonarchScene::tableCellAtIndex(engine::TableView* /*table*/, unsigned idx) {
    const DataManager& data = dataManager();
    // Runs for each row drawn; it can hide the meet button but not show it, which is left to
    // onInfo.
    if (!meetAvailable_ || (!seats_.empty() && seats_[0].name == kNoLeader)) meetButton_->setVisible(false);
    giftButton_->setEnabled(giftAvailable_);

    // Rows are built new each time instead of reused, so names, avatars and attack buttons cannot
    // linger from an earlier state.
    auto cell = engine::TableViewCell::create();
    pvp::addStretched(*cell, "grid_frame.png", kRowSize, {0, 0});
    const int a = static_cast<int>(idx);
    // Table row 0 is the widest: `row` is both the pyramid row's number and how many seats it
    // holds, so it shrinks by one with each step of idx.
    const int row = contest::kRows - a;
    const int first = contest::firstSeatOf(row);
    const bool attackable = contest::mayAttackRow(mySeat_, row);
    // The second bound covers a list shorter than the pyramid: the row then simply has fewer
    // tiles.
    for (int k = first; k < first + row && k < static_cast<int>(seats_.size()); ++k) {
        const Npc& seat = seats_[static_cast<std::size_t>(k)];
        auto tile = PresentMonarchClip::create();
        if (!tile) continue;
        // Each narrower row is shifted by about half a tile step, which gives the pyramid its
        // slope. For idx 1 the shift is 710 / 8 = 88 in whole numbers, so its second tile stands
        // at 88 + 170 + 40 = 298.
        tile->setPosition(
            {static_cast<float>(a * 710 / 8) + static_cast<float>(k - first) * kTileStep + kTileLeft, kTileY});
        tile->setScale(kTileScale);

        if (!seat.icon.empty()) {
            auto avatar = engine::Sprite::createWithFile(data.findResPath("npc/icon/" + seat.icon + ".png"));
            if (avatar && pvp::scaleToWidth(*avatar, kAvatarWidth)) {
                avatar->setAnchorPoint({0, 0});
                avatar->setPosition(kAvatarAt);
                // The shine hangs on the avatar and takes on its scale, so that scale is passed
                // along when its own width is worked out.
                if (auto shine = makePicture("lightsharp.png", kShineAt);
                    shine && pvp::scaleToWidth(*shine, kShineWidth, avatar->getScaleX()))
                    avatar->addChild(std::move(shine));
                tile->addChild(std::move(avatar));
            }
        }
        if (auto vip = makePicture("vip_icon.png", kVipAt); vip && pvp::scaleToWidth(*vip, kVipWidth))
            tile->addChild(std::move(vip));
        // Two digits fit as they are; from level 100 on the number is squeezed to kLevelWidth.
        addTwice(*tile, seat.level, 20, kLevelAt, kGold, engine::toInt(seat.level) > 99 ? kLevelWidth : 0);
        addTwice(*tile, seat.name, 35, kNameAt, engine::kBlack);

        if (attackable) {
            auto attack = makeButton(
                "btn_mzattack_normal.png", "btn_mzattack_over.png", kAttackAt,
                [this](engine::Node* sender) { menuFightCallback(dynamic_cast<engine::MenuItem*>(sender)); });
            if (attack) {
                // Counted from 1, as the attack request expects.
                attack->setTag(k + 1);
                auto menu = engine::Menu::create();
                menu->setTouchPriority(kAttackMenuPriority);
                menu->addChild(std::move(attack));
                // Exactly 5 ling is still enough. The menu is built either way, and a redraw after
                // ling_ changes decides again whether it shows.
                menu->setVisible(ling_ >= kAttackCost);
                tile->addChild(std::move(menu));
            }
        }
        cell->addChild(std::move(tile));
    }
    return cell;
}

}  // namespace rpg
