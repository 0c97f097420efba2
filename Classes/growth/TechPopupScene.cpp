/*
 * Shows eight books, each in its own slot, and raises the chosen one by request. The list is asked
 * for on each entry; its answer gives every slot a table row and the experience held, after which
 * showLock sets the slot's button and word and setTarget draws the details of the chosen one. An
 * upgrade's answer changes a single slot and is drawn through the same two methods. Its slot is
 * read from the request, so responseArrived has to store the request's body before the handler
 * runs. Labels and buttons may be missing and are tested for null, while the cover and the icon
 * layer are taken as present.
 */
#include "growth/TechPopupScene.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/net/Http.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"
#include "growth/GrowthRules.h"
#include "growth/GrowthWidgets.h"
#include "ui/Fireworks.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/hero_popup.plist", kFireworksSheet},
    .tips = "42004|42005|42006",
    .closingRequest = "HeroService.getFight",
};

constexpr const char* kListRequest = "BookService.getBookInfo";
// requestFailed compares a failed request's method with this same constant, which is how it knows
// a lost upgrade from a lost list.
constexpr const char* kUpgradeRequest = "BookService.upgradeBook";

constexpr engine::Point kFigureAt{189, 75};
constexpr float kFigureScale = 2;
constexpr engine::Size kPanelSize{430, 434};
constexpr engine::Point kPanelAt{780, 303};
constexpr engine::Size kTitleFrameSize{430, 105};
constexpr engine::Point kTitleFrameAt{780, 465};
constexpr engine::Point kUpgradeAt{706, 98};

/// Each slot's button, the name of its book and the level word over the button.
struct SlotPlace {
    engine::Point item;
    engine::Point name;
    engine::Point level;
};
// Listed in slot order. Button, name and level word are placed separately, so moving a slot means
// changing all three points.
constexpr SlotPlace kSlotPlaces[TechPopupScene::kSlots] = {
    {{368, 104}, {441, 120}, {401, 136}}, {{114, 128}, {8, 145}, {147, 161}},   {{367, 211}, {441, 232}, {401, 246}},
    {{138, 224}, {25, 241}, {173, 258}},  {{111, 332}, {25, 348}, {145, 364}},  {{400, 371}, {480, 392}, {437, 406}},
    {{167, 423}, {75, 440}, {200, 457}},  {{296, 456}, {372, 478}, {331, 491}},
};
constexpr float kSlotNameSize = 35;
constexpr float kSlotLevelSize = 60;
/// The level word of a book loaded, of one that has just reached a level, and the level a locked one needs.
constexpr float kLoadedLevelSize = 40;
constexpr engine::Color3 kLoadedLevelColour{255, 255, 255};
constexpr engine::Color3 kRaisedLevelColour{255, 240, 0};
constexpr float kLockedSize = 30;
constexpr engine::Color3 kLockedColour{255, 0, 0};

// Where the cover waits until the first setTarget moves it to a button.
constexpr engine::Point kCoverAt{251, 90};
/// The cover stands this far below and left of the chosen slot's button.
constexpr engine::Point kCoverOffset{-5, -4};
constexpr engine::Point kNowCaptionAt{588, 370};
constexpr engine::Point kNextCaptionAt{588, 318};
constexpr float kCaptionSize = 26;
constexpr engine::Point kNameAt{680, 457};
constexpr engine::Point kLevelAt{680, 423};
constexpr float kTitleSize = 40;
constexpr engine::Point kDescAt{628, 344};
constexpr engine::Point kNextDescAt{628, 292};
constexpr float kDescSize = 26;
constexpr engine::Point kCostAt{782, 171};
constexpr float kCostSize = 32;
constexpr engine::Point kBarFrameAt{597, 210};
constexpr engine::Point kBarAt{778, 249};
constexpr float kBarSeconds = 0.5F;
constexpr engine::Point kIconAt{586, 426};
constexpr engine::Point kIconFrameAt{580, 420};

/// A book of this level or above has no next level.
constexpr int kTopLevel = 9;

// Text ids.
constexpr int kLevelSuffix = 40026;
constexpr int kNowCaption = 40027;
constexpr int kNextCaption = 40028;
constexpr int kCostCaption = 40030;
constexpr int kReadToTheEnd = 40031;

// Tutorial steps.
constexpr int kFirstUpgradeStep = 700044;
// A press of the upgrade button moves the tutorial on at each step from 700044 to 700046.
constexpr int kLastUpgradeStep = 700046;
constexpr int kExitStep = 700047;

/// The members of the book answer for slot 1 to 8: "b1000" and "exp1000" for slot 1, and so on.
std::string bookKey(int slot) {
    return "b" + std::to_string(1000 * slot);
}
std::string expKey(int slot) {
    return "exp" + std::to_string(1000 * slot);
}

}  // namespace

engine::Ref<TechPopupScene> TechPopupScene::create() {
    return engine::makeNode<TechPopupScene>();
}

// Fails without the cover, which setTarget moves with no null test; a missing figure, panel or
// label is just left out.
bool TechPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    if (auto figure = makePicture("bamai_bg.png", kFigureAt)) {
        figure->setScale(kFigureScale);
        addChild(std::move(figure));
    }
    if (auto panel = makePanel("grid_china.png", kPanelSize, kPanelAt)) addChild(std::move(panel));
    if (auto frame = makePanel("grid_frame.png", kTitleFrameSize, kTitleFrameAt)) addChild(std::move(frame));
    if (!buildMenu()) return false;
    // buildMenu has already filled in the items; here each book gets its two labels, blank until
    // onBookInfo writes them.
    for (int slot = 1; slot <= kSlots; ++slot) {
        Book& book = books_[index(slot)];
        const SlotPlace& place = kSlotPlaces[index(slot)];
        book.level = addLabel(*this, "", kSlotLevelSize, place.level);
        if (book.level != nullptr) book.level->setAnchorPoint({0.5F, 0.5F});
        book.name = addLabel(*this, "", kSlotNameSize, place.name);
    }
    auto cover = makePicture("bm_cover.png", kCoverAt);
    if (!cover) return false;
    cover_ = cover.get();
    addChild(std::move(cover));
    buildLabels();
    // Replaces the button's callback, so that leaving goes through the tutorial gate in
    // menuExitCallback.
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    // The handlers are named by the method part of the two requests above, without the service.
    on("getBookInfo", [this](JsonReader& answer) { onBookInfo(answer); });
    on("upgradeBook", [this](JsonReader& answer) { onUpgradeBook(answer); });
    return true;
}

bool TechPopupScene::buildMenu() {
    auto menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition({0, 0});
    upgrade_ = addItem(*menu, makeButton("btn_bamai_normal.png", "btn_bamai_over.png", kUpgradeAt,
                                         [this](engine::Node*) { menuUpdateCallback(); }));
    for (int slot = 1; slot <= kSlots; ++slot) {
        engine::MenuItemImage* item =
            addItem(*menu, makeButton(
                               "btn_bmicon_normal.png", "btn_bmicon_over.png", kSlotPlaces[index(slot)].item,
                               [this, slot](engine::Node*) { setTarget(slot); }, "btn_bmicon_disable.png"));
        if (item != nullptr) item->setTag(slot);
        // An item that could not be made leaves a null here, which setTarget and showLock allow
        // for.
        books_[index(slot)].item = item;
    }
    addChild(std::move(menu));
    return true;
}

void TechPopupScene::buildLabels() {
    const DataManager& data = dataManager();
    addLabel(*this, data.text(kNowCaption), kCaptionSize, kNowCaptionAt);
    addLabel(*this, data.text(kNextCaption), kCaptionSize, kNextCaptionAt);
    name_ = addLabel(*this, "", kTitleSize, kNameAt);
    level_ = addLabel(*this, "", kTitleSize, kLevelAt);
    desc_ = addLabel(*this, "", kDescSize, kDescAt);
    nextDesc_ = addLabel(*this, "", kDescSize, kNextDescAt);
    cost_ = addLabel(*this, "", kCostSize, kCostAt);
    if (cost_ != nullptr) cost_->setAnchorPoint({0.5F, 0.5F});
    if (auto frame = makePicture("process_out.png", kBarFrameAt)) addChild(std::move(frame));
    if (auto bar = engine::ProgressBar::createWithFrameName("process_in.png")) {
        // A straight bar with its fixed point at the left and growth along x only, so more
        // experience widens it to the right.
        bar->setType(engine::ProgressType::Bar);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPosition(kBarAt);
        bar->setPercentage(0);
        expBar_ = bar.get();
        addChild(std::move(bar));
    }
    // The icon has a node of its own, so that setTarget can swap it by clearing that node, while
    // the frame added next stays in place.
    auto icons = engine::Node::create();
    iconLayer_ = icons.get();
    addChild(std::move(icons));
    if (auto frame = makePicture("bagitem_bg_select.png", kIconFrameAt)) addChild(std::move(frame));
}

// Asks on each entry, not just the first, so that the list is fresh when the screen shows again.
void TechPopupScene::onEnter() {
    PopupScreen::onEnter();
    askList();
}

void TechPopupScene::askList() {
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

// Draws the details of one slot anew from its book, without asking the server. It serves a tap, a
// new list and the redraw after an upgrade alike. A slot outside 1 to 8 changes nothing.
void TechPopupScene::setTarget(int slot) {
    if (slot < 1 || slot > kSlots) return;
    selectedSlot_ = slot;
    // Cleared before the row is tested, so a book without a row or a picture does not keep the
    // former icon.
    iconLayer_->removeAllChildren();
    const Book& book = books_[index(slot)];
    // The cover follows the button: one at (368, 104) puts it at (363, 100).
    if (book.item != nullptr) cover_->setPosition(book.item->getPosition() + kCoverOffset);

    const DataManager& data = dataManager();
    const Row& row = book.row;
    if (desc_ != nullptr) desc_->setString(row.text("description"));
    if (name_ != nullptr) name_->setString(row.text("name"));
    if (row) {
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + row.text("iconId") + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kIconAt);
            iconLayer_->addChild(std::move(icon));
        }
    }
    if (level_ != nullptr) level_->setString(row ? "Lv " + row.text("level") : "");
    if (nextDesc_ != nullptr) {
        // The next level's row is found by adding 1 to the id, so the table must keep the levels
        // of a book under successive ids: 1003 leads to 1004. From level 9 up the closing text
        // stands instead. The addition saturates, so a huge id cannot overflow.
        if (row.number("level") < kTopLevel) {
            const std::int64_t next = sat::add64(engine::toInt64(row.text("id")), 1);
            nextDesc_->setString(data.getConfig(Table::Book, std::to_string(next)).text("description"));
        } else {
            nextDesc_->setString(data.text(kReadToTheEnd));
        }
    }
    if (expBar_ != nullptr) {
        // A fill still running for the slot shown before would go on pulling the bar toward its
        // own end value.
        expBar_->stopAllActions();
        expBar_->runAction(
            engine::ProgressTo::create(kBarSeconds, bookPercent(engine::toDouble(book.exp), row.number("need_exp"))));
    }
    if (cost_ != nullptr) cost_->setString(joinWithBlank(data.text(kCostCaption), row.text("need_wuhun")));
}

// Judges from the row and the player's level whether a slot is open, then sets its button and word
// to match. The size and colour passed in apply to an open book only; a locked one takes the small
// red style, so a caller need not know which it is.
void TechPopupScene::showLock(int slot, float size, engine::Color3 colour) {
    Book& book = books_[index(slot)];
    const DataManager& data = dataManager();
    // Without a loaded user the level is 0, which locks each book that needs level 1 or more.
    const int playerLevel = data.user ? data.user->getLevel() : 0;
    // A book that needs level 30 opens at 30; at 29 its button is disabled and the word shows 30
    // with the suffix. A slot without a row counts as closed and gets an empty word.
    const bool open = book.row && static_cast<double>(playerLevel) >= book.row.number("need_user_level");
    if (book.item != nullptr) book.item->setEnabled(open);
    if (book.level == nullptr) return;
    if (open) {
        book.level->setFontSize(size);
        book.level->setColor(colour);
        book.level->setString(getChineseNumber(book.row.integer("level"), data.tables));
    } else {
        book.level->setFontSize(kLockedSize);
        book.level->setColor(kLockedColour);
        book.level->setString(book.row ? book.row.text("need_user_level") + data.text(kLevelSuffix) : "");
    }
}

// Sends the upgrade of the chosen slot. During the tutorial a press counts only on the upgrade
// steps, where it also moves the guide on; on any other step it is dropped.
void TechPopupScene::menuUpdateCallback() {
    // A disabled button means that an answer is still awaited, so a call that does not come from a
    // tap is held back as well.
    if (upgrade_ == nullptr || !upgrade_->isEnabled()) return;
    const int step = guide().currentStep();
    if (step >= kFirstUpgradeStep && step <= kLastUpgradeStep) {
        guide().playGuide();
    } else if (dataManager().guiding) {
        return;
    }
    // Until the first list has come no row is known, so there is no book to upgrade.
    if (!loaded_ || selectedSlot_ == 0) return;
    send(Request::forPlayer(kUpgradeRequest, std::to_string(selectedSlot_)));
    // Taken until the answer comes, so that two quick presses send one request.
    upgrade_->setEnabled(false);
}

// When the gate refuses, the screen stays open. If the list has not arrived yet it is asked for
// again, because menuUpdateCallback sends nothing until loaded_ is set.
void TechPopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        if (!loaded_) askList();
        return;
    }
    close();
}

void TechPopupScene::responseArrived(const engine::HttpResponse& response) {
    // onUpgradeBook finds its slot in this body, so it must be stored before the answer's handler
    // is called.
    answering_ = response.request.body;
}

void TechPopupScene::requestFailed(const FailedRequest& failure) {
    PopupScreen::requestFailed(failure);
    // A refused or lost press gives the button back, or a tutorial step on it could never be passed.
    if (failure.method() == kUpgradeRequest && upgrade_ != nullptr) upgrade_->setEnabled(true);
}

// Reads the members of all slots before changing a book, so an answer with one missing leaves the
// former list whole instead of half replaced.
void TechPopupScene::onBookInfo(JsonReader& answer) {
    const JsonReader books = answer.requiredObject("books");
    std::array<std::string, kSlots> ids;
    std::array<std::string, kSlots> exps;
    for (int slot = 1; slot <= kSlots; ++slot) {
        ids[index(slot)] = books.requiredText(bookKey(slot));
        exps[index(slot)] = books.requiredText(expKey(slot));
    }
    if (!answer.ok()) return;

    const DataManager& data = dataManager();
    for (int slot = 1; slot <= kSlots; ++slot) {
        Book& book = books_[index(slot)];
        book.row = data.getConfig(Table::Book, ids[index(slot)]);
        // Kept as the text that was sent; setTarget turns it into a number for the bar.
        book.exp = exps[index(slot)];
        if (book.name != nullptr) book.name->setString(book.row.text("name"));
        showLock(slot, kLoadedLevelSize, kLoadedLevelColour);
    }
    loaded_ = true;
    // Comes after the loop, as it draws from the new row. Each list answer thus returns the choice
    // to slot 1.
    setTarget(1);
    guide().redrawAt(GuideScene::Tech);
}

// There are two outcomes: exp means that the book gained experience within its level, while next
// names the row of the level just reached. When exp is there, next is not read at all.
void TechPopupScene::onUpgradeBook(JsonReader& answer) {
    const bool reward = answer.optionalObject("info").has_value();
    const auto exp = answer.optionalText("exp");
    const auto next = exp ? std::nullopt : answer.optionalText("next");
    if (!answer.ok()) return;

    // Only the presence of info counts here; its contents are not read.
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
    // The answer is about the slot that its request named, whichever is chosen now.
    const auto values = Request::valuesOf(answering_);
    // The value at index 1 is the slot that menuUpdateCallback sent. A body with fewer values
    // gives 0, which the range test drops, so no book is changed.
    const int slot = values.size() > 1 ? engine::toInt(values[1]) : 0;
    if (slot >= 1 && slot <= kSlots) {
        Book& book = books_[index(slot)];
        if (exp) {
            book.exp = *exp;
        } else if (next) {
            book.row = dataManager().getConfig(Table::Book, *next);
            // A new level starts with no experience, since the answer brings no exp in this case.
            book.exp = "0";
            // The new row may ask for a higher player level, so the lock is judged anew and the
            // slot can close. If it stays open, the word stands large and yellow until the next
            // list answer draws it in the plain style.
            showLock(slot, kSlotLevelSize, kRaisedLevelColour);
            playFireworks(*this, kFireworksAt);
        }
    }
    // Redraws the slot chosen now, which may not be the upgraded one, so the details do not jump
    // away from the player's choice.
    if (selectedSlot_ > 0) setTarget(selectedSlot_);
    // Gives back the button that menuUpdateCallback disabled when it sent the request.
    if (upgrade_ != nullptr) upgrade_->setEnabled(true);
}

}  // namespace rpg
