/*
 * Requests the friends once, keeps the answer in `friends_` and lets the table draw it two to a
 * row. The table pulls its row count and cells from the data-source methods, which read `friends_`
 * at each call, so the vector has to be replaced before `reloadData`. A cell is built once and
 * refilled by `fillSlots`, which finds its labels and button layer by tag. Each look button
 * carries its friend's id as its node name, and a tap passes that id on to `openProfile`.
 */
#include "ui/FriendsListScene.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Screens.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/order_popup.plist"}, .infoBar = false};

constexpr std::string_view kFrame = "grid_frame.png";
constexpr engine::Rect kBoard{20, 85, 990, 435};
constexpr engine::Point kListAt{25, 92};
constexpr engine::Size kListView{980, 423};
constexpr engine::Size kRow{1000, 65};

constexpr int kNoFriendsText = 42102;
constexpr float kNoFriendsSize = 40;
constexpr float kNoFriendsWidth = 500;
constexpr engine::Point kNoFriendsAt{512, 290};
constexpr engine::Color3 kNoFriendsColor{200, 200, 50};

// A row holds two slots side by side, each a frame with the level, the name and the look button.
constexpr int kSlots = 2;
// Two slots of 490 make up the list view's width of 980. The frames alone stand a further 20 to
// the right, so the second one spans 510 to 1000, where the row ends.
constexpr float kSlotWidth = 490;
constexpr engine::Size kSlotFrame{490, 65};
constexpr float kSlotFrameX = 20;
constexpr int kButtonLayerTag = 110;
// The slot number is added to the name and level tags, giving 10 and 11, 40 and 41. These must
// stay apart from each other and from the button layer's 110.
constexpr int kNameTag = 10;
constexpr int kLevelTag = 40;
constexpr float kTextSize = 35;
constexpr engine::Point kNameAt{150, 10};
constexpr engine::Point kLevelAt{25, 10};
constexpr engine::Color3 kLevelColor{239, 232, 2};
constexpr engine::Point kLookAt{300, 5};
constexpr float kLookHeight = 55;
// A name or level longer than this many bytes is drawn smaller, so that the row's width holds it.
constexpr std::size_t kFullSizeBytes = 15;
// This is 35 times 15, so the shrinking starts from the full size: 15 bytes still get 35, 16 bytes
// get 32.
constexpr int kShrunkSpan = 525;

engine::Point slotAt(engine::Point at, float x0) {
    return {at.x + x0, at.y};
}

}  // namespace

// Rounds up: no friends give 0 rows, 4 give 2 and 5 give 3.
unsigned friendRows(std::size_t friends) {
    return static_cast<unsigned>((friends + 1) / 2);
}

// Counts bytes, not characters, so six characters of three UTF-8 bytes each make 18 and are drawn
// at 29. The division drops fractions and would reach 0 from 526 bytes on, which the lower limit
// of 1 prevents.
float friendTextSize(std::string_view text) {
    if (text.size() <= kFullSizeBytes) return kTextSize;
    return static_cast<float>(std::max<std::size_t>(1, kShrunkSpan / text.size()));
}

engine::Ref<FriendsListScene> FriendsListScene::create() {
    return engine::makeNode<FriendsListScene>();
}

bool FriendsListScene::init() {
    if (!initPopup(kLayout)) return false;

    auto board = makePanel(std::string(kFrame), kBoard.size, kBoard.origin);
    auto table = makeList(this, this, kListView, kListAt);
    if (!board || !table) return false;
    board->setAnchorPoint({0, 0});
    addChild(std::move(board));

    // Read before the move hands the table to the scene; the scene owns it and `table_` only
    // points to it.
    table_ = table.get();
    addChild(std::move(table));

    exitButton()->setTag(0);
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    // Registered here, before `onEnter` sends the request, so that the answer finds its handler.
    on("getFriendList", [this](JsonReader& answer) { onFriendList(answer); });
    return true;
}

void FriendsListScene::onEnter() {
    PopupScreen::onEnter();
    if (requested_) return;
    requested_ = true;
    send(Request::forPlayer("FriendService.getFriendList"));
}

void FriendsListScene::onFriendList(JsonReader& answer) {
    const JsonReader list = answer.requiredArray("friends");
    std::vector<FriendsNpc> friends;
    for (std::size_t i = 0; list.ok() && i < list.size(); ++i) {
        const JsonReader one = list[i];
        friends.push_back({one.requiredText("frienduid"), one.requiredText("name"), one.requiredText("level")});
    }
    // Until here only the local vector has been filled, so a bad answer leaves the shown list as
    // it was.
    if (!answer.ok()) return;

    friends_ = std::move(friends);
    if (friends_.empty() && emptyNote_ == nullptr) {
        auto note =
            engine::Label::create(dataManager().text(kNoFriendsText), kFont, kNoFriendsSize, {kNoFriendsWidth, 0},
                                  engine::TextAlign::Center, engine::VerticalAlign::Center);
        if (note) {
            note->setAnchorPoint({0.5f, 0.5f});
            note->setPosition(kNoFriendsAt);
            note->setColor(kNoFriendsColor);
            emptyNote_ = note.get();
            addChild(std::move(note));
        }
    }
    // The note is made at most once; a later answer with friends hides it, and an empty one shows
    // it again.
    if (emptyNote_ != nullptr) emptyNote_->setVisible(friends_.empty());

    table_->reloadData();
    // Set after the reload, because the offset depends on the height of the new content. It brings
    // the top row, with the first friends, into view.
    table_->setContentOffset(table_->minContainerOffset(), false);
}

void FriendsListScene::menuLookCallback(engine::Node* button) {
    // The id travels as text: a friend's id may be too long for an integer tag.
    if (button != nullptr) openProfile(button->getName());
}

void FriendsListScene::openProfile(const std::string& uid) {
    pushScreen(ScreenId::OtherInfo, uid);
}

void FriendsListScene::menuExitCallback() {
    friends_.clear();
    close();
}

unsigned FriendsListScene::numberOfCellsInTableView(engine::TableView*) {
    return friendRows(friends_.size());
}

engine::Size FriendsListScene::cellSizeForTable(engine::TableView*) {
    return kRow;
}

// Cells count from the bottom, rows from the top. With 5 friends there are 3 rows: `idx` 2 is row
// 0 with friends 0 and 1, and `idx` 0 is row 2 with friend 4 and an empty slot. `idx` must be
// below the row count, or the unsigned subtraction wraps.
engine::Ref<engine::TableViewCell> FriendsListScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // The top row, the last cell, holds the first two friends.
    const unsigned row = friendRows(friends_.size()) - 1 - idx;
    if (auto cell = table->dequeueCell()) {
        fillSlots(*cell, row, false);
        return cell;
    }
    auto cell = engine::TableViewCell::create();
    for (int s = 0; s < kSlots; ++s) {
        const float x0 = kSlotWidth * static_cast<float>(s);
        if (auto frame = makePanel(std::string(kFrame), kSlotFrame, {x0 + kSlotFrameX, 0})) {
            frame->setAnchorPoint({0, 0});
            cell->addChild(std::move(frame));
        }
    }
    // The buttons have a layer of their own so that a refill can drop them together and keep the
    // frames and labels.
    cell->addChild(engine::Node::create(), 0, kButtonLayerTag);
    for (int s = 0; s < kSlots; ++s) {
        const float x0 = kSlotWidth * static_cast<float>(s);
        if (auto name = makeLabel("", kTextSize, slotAt(kNameAt, x0), engine::kBlack))
            cell->addChild(std::move(name), 0, kNameTag + s);
        if (auto level = makeLabel("", kTextSize, slotAt(kLevelAt, x0), kLevelColor))
            cell->addChild(std::move(level), 0, kLevelTag + s);
    }
    fillSlots(*cell, row, true);
    return cell;
}

void FriendsListScene::fillSlots(engine::TableViewCell& cell, unsigned row, bool fresh) {
    engine::Node* buttons = cell.getChildByTag(kButtonLayerTag);
    // An old button still names the friend the cell showed before, so it goes before the slots are
    // refilled.
    if (buttons != nullptr) buttons->removeAllChildren();
    for (int s = 0; s < kSlots; ++s) {
        const std::size_t index = 2 * static_cast<std::size_t>(row) + static_cast<std::size_t>(s);
        auto* name = cell.getChildByTag<engine::Label>(kNameTag + s);
        auto* level = cell.getChildByTag<engine::Label>(kLevelTag + s);
        if (name == nullptr || level == nullptr) continue;
        // An odd last friend leaves the second slot without one: row 2, slot 1 is index 5, past
        // the end of 5 friends. The texts are blanked because a reused cell may still hold another
        // friend's.
        if (index >= friends_.size()) {
            name->setString("");
            level->setString("");
            name->setFontSize(kTextSize);
            level->setFontSize(kTextSize);
            continue;
        }
        const FriendsNpc& friendNpc = friends_[index];
        name->setString(friendNpc.name);
        // A row made afresh reads "Lv12", one shown again "Lv 12".
        level->setString((fresh ? "Lv" : "Lv ") + friendNpc.level);
        // In a reused row the size follows the whole string, prefix included: a level of 13 bytes
        // becomes 16 with "Lv " and is drawn at 32.
        name->setFontSize(fresh ? kTextSize : friendTextSize(name->getString()));
        level->setFontSize(fresh ? kTextSize : friendTextSize(level->getString()));
        if (buttons != nullptr) addLookButton(*buttons, friendNpc, kSlotWidth * static_cast<float>(s));
    }
}

void FriendsListScene::addLookButton(engine::Node& layer, const FriendsNpc& friendNpc, float x0) {
    auto look = makeButton("btn_look_normal.png", "btn_look_over.png", slotAt(kLookAt, x0),
                           [this](engine::Node* button) { menuLookCallback(button); });
    if (!look) return;
    const float height = look->getContentSize().height;
    // Scales the picture to 55 high whatever its own height, so one of 110 gets 0.5; the check
    // avoids dividing by zero.
    if (height > 0) look->setScale(kLookHeight / height);
    look->setName(friendNpc.frienduid);
    layer.addChild(engine::Menu::create(std::move(look)));
}

}  // namespace rpg
