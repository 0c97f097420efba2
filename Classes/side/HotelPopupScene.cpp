/*
 * Builds the inn's popup once and then redraws only the parts that an answer or a button changes.
 * init() sets up the nodes and the three answer handlers, and onEnter() sends the request whose
 * answer, in onHotelInfo(), fills everything. Friends reach the screen through pager_:
 * countPages() brings it into line with friends_, and updateItems() then builds the cards of the
 * page shown. Visitors reach it through the table, which asks this class for its rows. The node
 * tree owns the nodes, and the pointers kept in members only refer to them.
 */
#include "side/HotelPopupScene.h"

#include <cstdint>
#include <utility>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "side/HotelRules.h"
#include "side/StoreCounters.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The counters' icons are the hall's, the cards' frame the growth screens'.
    .sheets = {"ui/order_popup.plist", "ui/pavi_popup.plist", "ui/normal_popup.plist"},
};

constexpr engine::Color3 kGoldText{242, 191, 22};

/// Panels by their lower-left corner.
struct Panel {
    engine::Point corner;
    engine::Size size;
};
constexpr Panel kPanels[] = {
    {{20, 80}, {600, 450}},    // friends
    {{620, 80}, {390, 335}},   // visitors
    {{620, 415}, {390, 115}},  // gold guests
};

constexpr engine::Point kTableAt{625, 85};
constexpr engine::Size kTableSize{380, 325};
// At 70 a row, the 325 high table shows between four and five visitors at once.
constexpr engine::Size kRowSize{380, 70};

constexpr engine::Point kGoldGuestAt{630, 430};
constexpr engine::Point kLeftArrowAt{440, 82};
constexpr engine::Point kRightArrowAt{520, 82};

/// Card i stands in column i / 4 and row i % 4, from the top left.
constexpr float kColumnStep = 310;
constexpr float kRowStep = 95;
// Each part of a card passes the place it has on card 0 as `first`, so the parts keep their
// distances on each card. Card 5 is in column 1, row 1: a frame that starts at {300, 430} goes to
// {610, 335}.
engine::Point cardPlace(int i, engine::Point first) {
    const int column = i < 4 ? 0 : 1;
    const int row = i % 4;
    return {first.x + kColumnStep * static_cast<float>(column), first.y - kRowStep * static_cast<float>(row)};
}
constexpr engine::Size kCardSize{270, 90};
constexpr engine::Point kCardFrameAt{300, 430};
constexpr engine::Point kCardNameAt{80, 470};
constexpr engine::Point kCardLevelAt{80, 430};
constexpr engine::Point kCardPortraitAt{35, 470};
constexpr engine::Point kCardVisitAt{211, 432};
constexpr float kCardPortraitWidth = 40;
constexpr float kPortraitScale = 1.2F;
// The portrait and the glow become children of the backing, so these two places are counted from
// the backing and not from the screen.
constexpr engine::Point kInBacking{10, 10};
constexpr engine::Point kGlowInBacking{10, 0};
/// The visit buttons lie over the cards.
constexpr int kCardMenuZ = 100;

constexpr engine::Point kVisitsAt{180, 100};
constexpr engine::Point kGoldGuestsAt{859, 478};
constexpr engine::Point kPageAt{460, 100};
constexpr engine::Point kVisitsCaptionAt{30, 100};
constexpr engine::Point kGoldCaptionAt{722, 478};
constexpr engine::Point kNoteAt{722, 420};
constexpr engine::Size kNoteBox{300, 60};
constexpr engine::Point kNoFriendsAt{87, 367};

// A visitor's row.
constexpr int kRowLayerTag = 110;
// A recycled cell keeps its children, and fillRow() finds the ones to refill by these two tags.
constexpr int kRowTextTag = 11;
constexpr engine::Point kRowTextAt{70, 10};
struct Scaled {
    const char* frame;
    float width;
    engine::Point at;
};
constexpr Scaled kRowBacking{"npc_itembg.png", 54, {11, 8}};
constexpr float kRowPortraitWidth = 50;
constexpr engine::Point kRowPortraitAt{13, 10};
constexpr Scaled kRowGlow{"lightsharp.png", 46, {13, 6}};

constexpr float kCaptionSize = 30;
constexpr float kPageSize = 35;
constexpr float kNoteSize = 27;
constexpr float kNameSize = 35;
constexpr float kLevelSize = 32;
constexpr float kRowTextSize = 25;

// Text ids.
constexpr int kGoldGuestAsk = 40174;
constexpr int kVisitorBefore = 40328;
constexpr int kVisitorAfter = 40329;
constexpr int kGiftBefore = 40330;
constexpr int kVisitsCaption = 40345;
constexpr int kGoldCaption = 40346;
constexpr int kNote = 40347;
constexpr int kNoFriends = 40354;

constexpr int kGoldGuestStep = 700032;
/// The parameter row of the gold guests a day, by VIP level: its column "param_" + (VIP + 2).
constexpr int kAllowanceRow = 9105;

// One path serves both kinds of guest, since onHotelInfo() puts a visitor's "icon" and a friend's
// "mid" into the same field. An icon of "12" gives "npc/icon/12.png".
std::string portraitPath(const Guest& guest) {
    return dataManager().findResPath("npc/icon/" + guest.icon + ".png");
}

/// A picture added to `parent` at `at`, scaled to `width` across; null when it cannot be made.
engine::Sprite* addScaled(engine::Node& parent, engine::Ref<engine::Sprite> picture, float width, engine::Point at) {
    // Taking a null picture here lets callers pass on a freshly made one without a check of their
    // own.
    if (!picture) return nullptr;
    const float across = picture->getContentSize().width;
    // A picture 108 across and a width of 54 give a scale of 0.5. One without width keeps its own
    // scale, as there is nothing to divide by.
    if (across > 0) picture->setScale(width / across);
    picture->setPosition(at);
    // The pointer is taken before the move, which leaves `picture` empty.
    engine::Sprite* added = picture.get();
    parent.addChild(std::move(picture));
    return added;
}

}  // namespace

engine::Ref<HotelPopupScene> HotelPopupScene::create() {
    return engine::makeNode<HotelPopupScene>();
}

// Builds whatever does not depend on an answer. The table, the three buttons and the three number
// labels are later used without a null check, so the screen fails when one of them cannot be made.
// A missing card frame or note is tolerated.
bool HotelPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    for (const Panel& panel : kPanels) {
        auto frame = makePanel("grid_frame.png", panel.size, {});
        if (!frame) return false;
        // With the anchor in the lower-left corner, the position is the corner that kPanels gives.
        frame->setAnchorPoint({0, 0});
        frame->setPosition(panel.corner);
        addChild(std::move(frame));
    }

    // The table starts without rows, as visitors_ is still empty; onHotelInfo() reloads it.
    auto table = makeList(this, this, kTableSize, kTableAt);
    if (!table) return false;
    table_ = table.get();
    addChild(std::move(table));

    // The eight card frames stand whether or not a friend fills them, under the cards.
    for (int i = 0; i < kCardsAPage; ++i) {
        auto frame = makePanel("bag_bg.png", kCardSize, {});
        if (!frame) continue;
        frame->setAnchorPoint({0, 0});
        // Mirroring turns the frame about its left edge, so it reaches leftward from its position.
        // That is why kCardFrameAt has x = 300: the 270 wide card covers 30 to 300.
        frame->setScaleX(-1);
        frame->setPosition(cardPlace(i, kCardFrameAt));
        addChild(std::move(frame));
    }

    // The cards have a layer of their own so that updateItems() can clear them all and leave the
    // frames standing.
    auto cards = engine::Layer::create();
    cardLayer_ = cards.get();
    addChild(std::move(cards));

    auto goldGuest = makeButton("btn_getguest_normal.png", "btn_getguest_over.png", kGoldGuestAt,
                                [this](engine::Node*) { menuGetCallback(); });
    // Both arrows use the right arrow's pictures; the left one is mirrored below.
    auto left = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kLeftArrowAt,
        [this](engine::Node*) { menuLeftCallback(); }, "btn_arrow_right_dis.png");
    auto right = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kRightArrowAt,
        [this](engine::Node*) { menuRightCallback(); }, "btn_arrow_right_dis.png");
    if (!goldGuest || !left || !right) return false;
    goldGuest_ = goldGuest.get();
    left_ = left.get();
    right_ = right.get();
    left->setScaleX(-1);
    // Both arrows stay off until friends arrive and updateItems() lets the pager set them.
    left->setEnabled(false);
    right->setEnabled(false);
    menu()->addChild(std::move(goldGuest));
    menu()->addChild(std::move(left));
    menu()->addChild(std::move(right));

    // These three stay blank until onHotelInfo() brings their numbers.
    visitsLabel_ = addLabel(*this, "", kCaptionSize, kVisitsAt);
    goldGuestsLabel_ = addLabel(*this, "", kCaptionSize, kGoldGuestsAt, kGoldText);
    pageLabel_ = addLabel(*this, "", kPageSize, kPageAt);
    addLabel(*this, data.text(kVisitsCaption), kCaptionSize, kVisitsCaptionAt);
    addLabel(*this, data.text(kGoldCaption), kCaptionSize, kGoldCaptionAt, kGoldText);
    if (auto note = engine::Label::create(data.text(kNote), kFont, kNoteSize, kNoteBox, engine::TextAlign::Left)) {
        note->setColor(engine::kBlack);
        note->setPosition(kNoteAt);
        addChild(std::move(note));
    }
    if (!visitsLabel_ || !goldGuestsLabel_ || !pageLabel_) return false;

    auto counters = engine::Layer::create();
    counterLayer_ = counters.get();
    addChild(std::move(counters));

    // The handlers are in place before onEnter() sends the first request, so its answer finds
    // them.
    on("getHotelInfo", [this](JsonReader& answer) { onHotelInfo(answer); });
    on("visitHotel", [this](JsonReader& answer) { onVisit(answer); });
    on("getGoldGuest", [this](JsonReader& answer) { onGoldGuest(answer); });
    return true;
}

void HotelPopupScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("HotelService.getHotelInfo"));
}

// The answers.

void HotelPopupScene::onHotelInfo(JsonReader& answer) {
    // The whole answer is read into locals before any member changes. A bad entry in either list
    // does not stop the loops, but the one ok() check after them drops the answer, and the screen
    // keeps what it showed.
    const JsonReader visitList = answer.requiredArray("visit");
    std::vector<Guest> visitors;
    for (std::size_t i = 0; i < visitList.size(); ++i) {
        const JsonReader one = visitList[i];
        if (!one.isObject()) one.fail("not an object");
        // The values follow the order of Guest's fields, all but one of which a swap would
        // misplace without a compile error. A visitor has no level and no uid.
        visitors.push_back({{},
                            {},
                            one.optionalText("type").value_or(""),
                            one.optionalText("name").value_or(""),
                            one.optionalText("icon").value_or(""),
                            one.optionalText("value").value_or("")});
    }
    const auto count = answer.optionalText("count");
    const auto visitCount = answer.optionalText("visitCount");
    const auto mu = answer.optionalText("mu");
    const auto si = answer.optionalText("si");
    const auto ti = answer.optionalText("ti");
    const auto friendList = answer.optionalArray("friends");
    std::vector<Guest> friends;
    for (std::size_t i = 0; friendList && i < friendList->size(); ++i) {
        const JsonReader one = (*friendList)[i];
        if (!one.isObject()) one.fail("not an object");
        const auto level = one.optionalInt("level");
        // A level of 12 reads "Lv 12"; without a level the text is empty, not a bare "Lv ".
        friends.push_back({level ? "Lv " + std::to_string(*level) : std::string(),
                           one.optionalText("frienduid").value_or(""),
                           "1",
                           one.optionalText("name").value_or(""),
                           one.optionalText("mid").value_or(""),
                           {}});
    }
    if (!answer.ok()) return;

    visitors_ = std::move(visitors);
    // The table asks for its row count while reloading, so visitors_ must be replaced first.
    table_->reloadData();
    // The last visitors stand at the top of the table.
    table_->setContentOffset(table_->minContainerOffset(), false);
    // From here on, a field that the answer leaves out keeps its former value and its former
    // drawing.
    if (count) {
        goldGuests_ = engine::toInt(*count);
        showGoldGuestsLeft();
    }
    if (visitCount) {
        // The server counts the visits made, the screen those left: a "3" becomes 7.
        visitsLeft_ = hotel::visitsLeft(engine::toInt(*visitCount));
        showVisitsLeft();
    }
    if (friendList) {
        friends_ = std::move(friends);
        // The pager has to know the new count before updateItems() uses its entries as indexes
        // into friends_.
        countPages();
        updateItems();
    }
    if (mu) mu_ = *mu;
    if (si) si_ = *si;
    if (ti) ti_ = *ti;
    updateMST();
    // The guide comes last, when the cards and their buttons are already rebuilt.
    guide().redrawAt(GuideScene::Hotel);
}

// Only shows the reward. The visit was already counted and the friend taken off the list in
// menuVisitCallback(), so doing either here would count it twice.
void HotelPopupScene::onVisit(JsonReader& answer) {
    const auto reward = answer.optionalObject("info");
    if (!answer.ok()) return;
    if (reward) dialogs().showDrop(*reward);
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

void HotelPopupScene::onGoldGuest(JsonReader& answer) {
    const auto reward = answer.optionalObject("info");
    // The amounts are read before the ok() check, so a malformed reward changes neither the count
    // nor the stores. Iron is "tie" here but "ti" in the inn's own answer.
    std::optional<int> amounts[3];
    if (reward) {
        amounts[0] = reward->optionalInt("mu");
        amounts[1] = reward->optionalInt("si");
        amounts[2] = reward->optionalInt("tie");
    }
    if (!answer.ok()) return;

    // The guest counts as called even when the answer has no reward, which also raises the next
    // price where a step is reached.
    goldGuests_ = sat::add(goldGuests_, 1);
    showGoldGuestsLeft();
    if (!reward) return;
    if (infoBar() != nullptr) infoBar()->updateInfo();
    dialogs().showDrop(*reward);
    // The order must match that of `amounts`, since one index serves both arrays.
    std::string* stores[] = {&mu_, &si_, &ti_};
    for (std::size_t i = 0; i < std::size(stores); ++i) {
        // A resource missing from the reward leaves its store's text untouched.
        if (!amounts[i]) continue;
        // A store the server put at the edge of the range stays there rather than wrapping round.
        *stores[i] = std::to_string(sat::add64(engine::toInt64(*stores[i]), *amounts[i]));
    }
    updateMST();
}

// What the screen draws.

void HotelPopupScene::showGoldGuestsLeft() {
    const DataManager& data = dataManager();
    // Without a user the allowance is that of VIP 0, in "param_2"; VIP 3 reads "param_5". The sum
    // is made in 64 bits so that no level can overflow it.
    const int vip = data.user ? engine::toInt(data.user->getVIP()) : 0;
    const std::string allowance =
        data.getConfig(Table::Param, kAllowanceRow).text("param_" + std::to_string(std::int64_t{vip} + 2));
    goldGuestsLabel_->setString(hotel::guestsLeft(allowance, goldGuests_));
}

// The "10" shown comes from kVisitsADay, while hotel::visitsLeft() subtracts from a constant of
// its own; the two must be changed together.
void HotelPopupScene::showVisitsLeft() {
    visitsLabel_->setString(std::to_string(visitsLeft_) + "/" + std::to_string(kVisitsADay));
}

// Expects friends_ to be up to date already. The cards are left alone, so callers follow with
// updateItems().
void HotelPopupScene::countPages() {
    pager_.setCount(static_cast<int>(friends_.size()));
    // The label is made the first time the list is empty and afterwards only shown or hidden.
    if (friends_.empty() && noFriends_ == nullptr)
        noFriends_ = addLabel(*this, dataManager().text(kNoFriends), kCaptionSize, kNoFriendsAt);
    if (noFriends_ != nullptr) noFriends_->setVisible(friends_.empty());
    // An empty list still shows its one page.
    pageLabel_->setString(friends_.empty() ? "1/1" : pager_.label());
}

void HotelPopupScene::updateItems() {
    cardLayer_->removeAllChildren();
    // Clearing the layer removed the old menu with its buttons, so each redraw needs a new one.
    // The reference is taken before the menu moves into the layer and stays valid, as the layer
    // keeps the node alive.
    auto menu = engine::Menu::create();
    engine::Menu& cardMenu = *menu;
    cardLayer_->addChild(std::move(menu), kCardMenuZ);

    for (int i = 0; i < pager_.shown(); ++i) {
        // `i` is the place on the page and `index` the place in friends_; the drawing uses the
        // first, the button the second.
        const auto index = pager_.entry(i);
        const Guest& guest = friends_[index];
        addLabel(*cardLayer_, guest.name, kNameSize, cardPlace(i, kCardNameAt));
        addLabel(*cardLayer_, guest.level, kLevelSize, cardPlace(i, kCardLevelAt));

        auto* backing = addScaled(*cardLayer_, makePicture("npc_itembg.png", {}), kCardPortraitWidth,
                                  cardPlace(i, kCardPortraitAt));
        auto portrait = engine::Sprite::createWithFile(portraitPath(guest));
        auto glow = makePicture("lightsharp.png", kGlowInBacking);
        // A card that cannot show its friend ends the page there.
        if (backing == nullptr || !portrait || !glow) break;
        portrait->setScale(kPortraitScale);
        portrait->setPosition(kInBacking);
        backing->addChild(std::move(portrait));
        backing->addChild(std::move(glow));

        // The button remembers an index, which holds only as long as friends_ stays the same. Both
        // places that change the list therefore call updateItems() afterwards, which replaces the
        // buttons.
        if (auto visit = makeButton("btn_hotelvisit_normal.png", "btn_hotelvisit_over.png", cardPlace(i, kCardVisitAt),
                                    [this, index](engine::Node*) { menuVisitCallback(index); }))
            cardMenu.addChild(std::move(visit));
    }
    // Runs after a broken-off page too, so the arrows still match the pager.
    pager_.applyTo(left_, right_);
}

void HotelPopupScene::updateMST() {
    showStores(*counterLayer_, mu_, si_, ti_);
}

// The buttons.

void HotelPopupScene::menuLeftCallback() {
    // When the pager does not move, the label and the cards are already right.
    if (!pager_.back()) return;
    pageLabel_->setString(pager_.label());
    updateItems();
}

void HotelPopupScene::menuRightCallback() {
    if (!pager_.forward()) return;
    pageLabel_->setString(pager_.label());
    updateItems();
}

void HotelPopupScene::menuVisitCallback(std::size_t index) {
    // Without a visit left nothing is sent, and visitsLeft_ cannot fall below 0 further down.
    if (visitsLeft_ < 1 || index >= friends_.size()) return;
    // The id is copied first: the entry goes from the list below.
    const std::string uid = friends_[index].uid;
    send(Request::forPlayer("HotelService.visitHotel", uid));

    const int visited = engine::toInt(uid);
    // The ids are compared as numbers, and a friend listed twice loses both entries at once.
    std::erase_if(friends_, [visited](const Guest& guest) { return engine::toInt(guest.uid) == visited; });
    // The count falls at once, without waiting for the answer; the next "visitCount" from the
    // server replaces it.
    --visitsLeft_;
    showVisitsLeft();
    countPages();
    updateItems();
}

void HotelPopupScene::menuGetCallback() {
    // While the guide gate refuses this step, no question is asked.
    if (!passGuideGate({kGoldGuestStep})) return;
    auto box = DialogViewLayer::create();
    if (!box) return;
    // The price depends on the guests called so far: after six the question ends in 10.
    box->setDialog(dataManager().text(kGoldGuestAsk) + std::to_string(hotel::goldGuestPrice(goldGuests_)));
    // Nothing is sent from here: the box receives the request's body, and goldGuests_ rises only
    // in onGoldGuest().
    box->setServer(Request::forPlayer("HotelService.getGoldGuest").body());
    box->show();
}

// The visitors' table.

unsigned HotelPopupScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(visitors_.size());
}

engine::Size HotelPopupScene::cellSizeForTable(engine::TableView*) {
    return kRowSize;
}

// The fixed parts are built only for a new cell. A reused one goes straight to fillRow(), which
// replaces whatever belongs to the former visitor.
engine::Ref<engine::TableViewCell> HotelPopupScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        auto rowLayer = engine::Layer::create();
        rowLayer->setTag(kRowLayerTag);
        cell->addChild(std::move(rowLayer));
        if (auto frame = makePanel("grid_frame.png", kRowSize, {})) {
            frame->setAnchorPoint({0, 0});
            cell->addChild(std::move(frame));
        }
        if (auto text = makeLabel("", kRowTextSize, kRowTextAt, engine::kBlack)) {
            text->setTag(kRowTextTag);
            cell->addChild(std::move(text));
        }
    }
    // An index past the end gives back the cell unfilled, since the table must get a cell in any
    // case.
    if (idx < visitors_.size()) fillRow(*cell, visitors_[idx]);
    return cell;
}

void HotelPopupScene::fillRow(engine::TableViewCell& cell, const Guest& guest) {
    const DataManager& data = dataManager();
    if (auto* rowLayer = cell.getChildByTag(kRowLayerTag)) {
        // The pictures of the visitor that the cell showed before would otherwise stay under the
        // new ones.
        rowLayer->removeAllChildren();
        addScaled(*rowLayer, makePicture(kRowBacking.frame, {}), kRowBacking.width, kRowBacking.at);
        // A portrait that cannot be loaded is skipped by addScaled(), and the row keeps its other
        // pictures and its text.
        addScaled(*rowLayer, engine::Sprite::createWithFile(portraitPath(guest)), kRowPortraitWidth, kRowPortraitAt);
        addScaled(*rowLayer, makePicture(kRowGlow.frame, {}), kRowGlow.width, kRowGlow.at);
    }
    if (auto* text = cell.getChildByTag<engine::Label>(kRowTextTag)) {
        // The first line names the visitor, the second the gift: its value followed by the word
        // for its type, so type "2" ends in the word for stone.
        text->setString(data.text(kVisitorBefore) + guest.name + data.text(kVisitorAfter) + "\n" +
                        data.text(kGiftBefore) + guest.value + data.text(hotel::resourceWord(guest.type)));
    }
}

}  // namespace rpg
