/*
 * Builds the popup's input line and message table, then works from one stored list of lines.
 * showTalk replaces that list and reloads the table, which calls back for the number of cells and
 * for the cells it needs. The cell callback counts its index from the end of the list, takes a
 * recycled cell or builds one, and lets fillCell write it. Sending goes out through MiniChatLayer
 * and leaves the stored list alone.
 */
#include "ui/ChatScene.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/TextField.h"
#include "ui/ChatLine.h"
#include "ui/MiniChatLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.infoBar = false};

// The input line along the bottom: a backdrop stretched from one pixel, the field over it, and two buttons.
constexpr std::string_view kInputBackdrop = "chat_input_bg.jpg";
constexpr engine::Point kInputBackdropAt{60, 10};
constexpr float kInputBackdropStretch = 670;
constexpr engine::Point kSendAt{700, 2};
constexpr engine::Point kInputButtonAt{10, 3};
constexpr engine::Point kFieldAt{85, 8};
constexpr engine::Size kFieldBox{618, 64};
constexpr float kFieldSize = 62;

constexpr engine::Point kListAt{10, 77};
constexpr engine::Size kListView{1004, 456};
constexpr engine::Size kCell{1004, 37};

// A cell: the channel's caption, the sender, and the text, cut with "..." where it would run too far.
constexpr float kCellTextSize = 35;
// fillCell finds a cell's parts by these tags, in new and recycled cells alike.
constexpr int kCaptionTag = 1;
constexpr int kNameTag = 2;
constexpr int kTextLayerTag = 110;
constexpr int kPublicCaption = 40118;
constexpr int kOtherCaption = 40119;
constexpr engine::Color3 kPublicColor{78, 133, 50};
constexpr engine::Color3 kOtherColor{0, 156, 255};
constexpr engine::Color3 kNameColor{177, 70, 15};
constexpr engine::Point kNameAt{140, 0};
constexpr float kTextAfterName = 150;
constexpr float kTextReach = 870;
// The cut box starts at nameWidth + 150 and is 800 - nameWidth wide, so for names up to 799 wide
// it ends at 950, where the dots stand. Change these values together.
constexpr float kTextCut = 800;
constexpr float kTextHeight = 34;
constexpr engine::Point kEllipsisAt{950, 0};

bool isPublic(const Talk& talk) {
    return talk.channel == 1;
}

/// The text of a line, behind its sender's name of `nameWidth`, into `layer`.
void addText(engine::Node& layer, const std::string& text, float nameWidth) {
    auto label = makeLabel(text, kCellTextSize, {nameWidth + kTextAfterName, 0}, engine::kBlack);
    if (!label) return;
    // Behind a name 200 wide, a text of 670 stays as it is, while one of 671 gets a box of 600 and
    // the dots.
    if (nameWidth + label->getContentSize().width > kTextReach) {
        // Another player's long name leaves little room, but never a box of no width at all.
        label->setDimensions({std::max(1.0f, kTextCut - nameWidth), kTextHeight});
        label->setHorizontalAlignment(engine::TextAlign::Left);
        if (auto dots = makeLabel("...", kCellTextSize, kEllipsisAt, engine::kBlack)) layer.addChild(std::move(dots));
    }
    layer.addChild(std::move(label));
}

}  // namespace

engine::Ref<ChatScene> ChatScene::create() {
    return engine::makeNode<ChatScene>();
}

bool ChatScene::init() {
    if (!initPopup(kLayout)) return false;

    auto backdrop = makeButton(std::string(kInputBackdrop), std::string(kInputBackdrop), kInputBackdropAt,
                               [this](engine::Node*) { menuInputCallback(); });
    auto send = makeButton("chat_send_normal.png", "chat_send_over.png", kSendAt,
                           [this](engine::Node*) { menuSendCallback(); });
    auto inputButton = makeButton("chat_input_normal.png", "chat_input_over.png", kInputButtonAt,
                                  [this](engine::Node*) { menuInputCallback(); });
    auto field = engine::TextField::create("", kFont, kFieldSize, kFieldBox, engine::TextAlign::Left);
    auto table = makeList(this, this, kListView, kListAt);
    // Checked before anything is attached or dereferenced, so the lines below need no tests of
    // their own.
    if (!backdrop || !send || !inputButton || !field || !table) return false;

    backdrop->setScaleX(kInputBackdropStretch);
    // The raw pointers are taken before the moves below give the references away; they do not own
    // the widgets.
    send_ = send.get();
    inputButton_ = inputButton.get();
    menu()->addChild(std::move(backdrop));
    menu()->addChild(std::move(send));
    menu()->addChild(std::move(inputButton));

    field->setColor(engine::kBlack);
    field->setPosition(kFieldAt);
    input_ = field.get();
    // Over the backdrop of the input line, which stands in the exit button's menu.
    addChild(std::move(field), kChromeZ + 1);

    table_ = table.get();
    addChild(std::move(table));

    setTag(kTag);
    return true;
}

void ChatScene::showTalk(std::vector<Talk> chats) {
    // Must come before the reload, since the cell callbacks read talks_. The offset is set after
    // the reload because it depends on the extent of the new list.
    talks_ = std::move(chats);
    table_->reloadData();
    table_->setContentOffset(table_->maxContainerOffset(), false);
}

void ChatScene::menuSendCallback() {
    const std::string text = input_->getString();
    if (text.empty()) return;
    const DataManager& session = dataManager();
    // With no user in the session, the line goes out under an empty name.
    const std::string name = session.user ? session.user->getName() : std::string();
    MiniChatLayer::sendMsg(ChatLine::chat(name, text));
    input_->setString("");
}

void ChatScene::menuInputCallback() {
    input_->attachWithIME();
}

void ChatScene::menuExitCallback() {
    close();
}

unsigned ChatScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(talks_.size());
}

engine::Size ChatScene::cellSizeForTable(engine::TableView*) {
    return kCell;
}

engine::Ref<engine::TableViewCell> ChatScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // Cell 0 holds the newest line.
    const Talk& talk = talks_[talks_.size() - 1 - idx];
    // A recycled cell still carries its former line, so fillCell has to overwrite whatever depends
    // on the talk.
    if (auto cell = table->dequeueCell()) {
        fillCell(*cell, talk);
        return cell;
    }

    auto cell = engine::TableViewCell::create();
    auto caption = makeLabel("", kCellTextSize, {0, 0});
    auto name = makeLabel("", kCellTextSize, kNameAt, kNameColor);
    if (caption) cell->addChild(std::move(caption), 0, kCaptionTag);
    if (name) cell->addChild(std::move(name), 0, kNameTag);
    // A bare node for the text, so that a refill can clear the label and its dots together.
    cell->addChild(engine::Node::create(), 0, kTextLayerTag);
    fillCell(*cell, talk);
    return cell;
}

void ChatScene::fillCell(engine::TableViewCell& cell, const Talk& talk) {
    const DataManager& session = dataManager();
    float nameWidth = 0;
    if (auto* caption = cell.getChildByTag<engine::Label>(kCaptionTag)) {
        caption->setString(session.text(isPublic(talk) ? kPublicCaption : kOtherCaption));
        caption->setColor(isPublic(talk) ? kPublicColor : kOtherColor);
    }
    if (auto* name = cell.getChildByTag<engine::Label>(kNameTag)) {
        name->setString(talk.name);
        // Measured after the new name is set, because it decides where the text starts and how
        // much room it has. Without a name label it stays 0.
        nameWidth = name->getContentSize().width;
    }
    if (auto* layer = cell.getChildByTag(kTextLayerTag)) {
        layer->removeAllChildren();
        addText(*layer, talk.content, nameWidth);
    }
}

}  // namespace rpg
