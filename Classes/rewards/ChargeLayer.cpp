/*
 * Builds the board that sells gold packages, and the shared parts of the smaller offer dialogs.
 * Either kind claims the touches as it starts to build, so a build that fails for want of a button
 * has to release them, as closing does. A buy button passes its package's index to the platform
 * host and notes that a purchase was begun. Closing then asks the server for the gold number,
 * hands the touches back to the town map and removes the board.
 */
#include "rewards/ChargeLayer.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/MiniInfoLayer.h"
#include "ui/Town.h"

namespace rpg {

namespace {

/// The board's own frames, and the list screens' panel on which each package stands.
constexpr const char* kSheets[] = {"ui/order_popup.plist", "ui/normal_popup.plist"};
constexpr const char* kBackdrop = "ui/pop_up_bg.jpg";
constexpr const char* kGoldIcon = "matter/a0.png";

// From its corner at (20, 85) the frame reaches to (810, 525) and holds two columns of four
// packages.
constexpr engine::Size kFrameSize{790, 440};
constexpr engine::Point kFrameCorner{20, 85};
constexpr engine::Point kExitAt{850, 4};
constexpr engine::Point kPictureAt{820, 80};
constexpr float kPictureScale = 1.2f;

/// Package i stands in column i / 4 and row i % 4, top to bottom; these are the offsets of a column and a row.
constexpr float kColumnWidth = 400;
constexpr float kRowHeight = 106;
constexpr engine::Size kIconFrameSize{90, 90};
constexpr engine::Point kIconFrameAt{30, 420};
constexpr engine::Point kIconAt{35, 425};
constexpr engine::Size kPanelSize{270, 90};
/// The panel is mirrored, so this is its right edge.
constexpr engine::Point kPanelAt{400, 420};
// The upper left corner of the text, which grows downwards from here.
constexpr engine::Point kDescriptionAt{140, 505};
constexpr float kDescriptionSize = 28;
// The lower right corner of the price, so a longer price grows to the left, away from the buy
// button at 310.
constexpr engine::Point kPriceAt{300, 420};
constexpr float kPriceSize = 32;
constexpr engine::Color3 kPriceColour{22, 23, 103};
constexpr engine::Point kBuyAt{310, 420};

// Text ids.
constexpr int kGoldWord = 40166;
constexpr int kBonusWord = 40389;
constexpr int kPriceWord = 40323;

// The gold that one unit of price buys without a bonus.
constexpr int kBaseRate = 10;

// The offers' dialog: two halves of one frame, the right one mirrored, from x 270 to 869 and y 140 to 420.
constexpr engine::Size kHalfSize{300, 280};
// The left half covers x 270 to 570 and the right one 569 to 869, so they overlap by one and leave
// no seam.
constexpr engine::Point kLeftHalfAt{270, 140};
constexpr engine::Point kRightHalfAt{569, 140};
constexpr engine::Point kOfferCloseAt{800, 380};

// With scaleX -1 the panel is mirrored about its left edge, so the corner's x becomes its right
// edge: 270 wide at x 400, it covers 130 to 400. A panel that cannot be made is left out.
void addPanel(engine::Node& board, const char* frame, engine::Size size, engine::Point corner, float scaleX = 1) {
    auto panel = makePanel(frame, size, {});
    if (!panel) return;
    panel->setAnchorPoint({0, 0});
    panel->setPosition(corner);
    panel->setScaleX(scaleX);
    board.addChild(std::move(panel));
}

}  // namespace

// How much more gold a package gives than the base rate, in whole percent with the fraction cut
// off. A price of 30 for 400 gold gives (40 - 30) * 100 / 30 = 33. A price of zero or less gives
// 0, which also avoids the division.
int goldBonusPercent(const GoldPackage& package) {
    if (package.price <= 0) return 0;
    const float price = static_cast<float>(package.price);
    return static_cast<int>((static_cast<float>(package.gold) / kBaseRate - price) * 100 / price);
}

engine::Ref<ChargeLayer> ChargeLayer::create() {
    return engine::makeNode<ChargeLayer>();
}

bool ChargeLayer::initBoard() {
    // Claimed before anything is drawn; from here on, a return of false must release it first.
    setTargetedTouch(engine::kMenuTouchPriority, true);
    const DataManager& data = dataManager();
    // The sheets are loaded ahead of the panel and the button, which name their frames.
    for (const char* sheet : kSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(data.findResPath(sheet));
    if (auto backdrop = engine::Sprite::createWithFile(data.findResPath(kBackdrop))) {
        backdrop->setAnchorPoint({0, 0});
        addChild(std::move(backdrop));
    }
    addPanel(*this, "grid_frame.png", kFrameSize, kFrameCorner);
    auto exit = makeButton("UI_exit_btn.png", "UI_exit_btn_over.png", kExitAt,
                           [this](engine::Node* sender) { menuExitCallback(sender); });
    if (!exit) {
        clearTargetedTouch();  // a board that cannot close must not keep the touches of the screen beneath
        return false;
    }
    auto exitMenu = engine::Menu::create();
    exitMenu->addChild(std::move(exit));
    addChild(std::move(exitMenu));
    return true;
}

// Claims the touches and draws the frame, but loads no sheet, so the dialog's frame has to be in
// the cache already. addOfferMenu has to follow, since it adds the way to close the dialog or else
// releases the touches.
void ChargeLayer::initOfferDialog() {
    setTargetedTouch(engine::kMenuTouchPriority, true);
    for (const bool right : {false, true}) {
        auto half = engine::Sprite::createWithFrameName("dialog_bg.png");
        if (!half) continue;
        const engine::Size size = half->getContentSize();
        // Both sizes are divisors below.
        if (size.width <= 0 || size.height <= 0) continue;
        half->setAnchorPoint({right ? 1.0f : 0.0f, 0});
        // The right half is anchored at its right edge and scaled by a negative factor, which
        // turns it over to the right of its point. A frame 150 wide gets a scale of 2 on the left
        // and -2 on the right.
        half->setScaleX((right ? -kHalfSize.width : kHalfSize.width) / size.width);
        half->setScaleY(kHalfSize.height / size.height);
        half->setPosition(right ? kRightHalfAt : kLeftHalfAt);
        addChild(std::move(half));
    }
}

// May give null, which addOfferMenu accepts and answers with false.
engine::Ref<engine::MenuItemImage> ChargeLayer::makeOfferClose() {
    return makeButton("btn_scclose_normal.png", "btn_scclose_over.png", kOfferCloseAt,
                      [this](engine::Node* sender) { menuExitCallback(sender); });
}

// Takes over both buttons and adds them together or not at all. Without one of them the touches
// are released, so that a dialog that fails to build does not block the screen beneath.
bool ChargeLayer::addOfferMenu(engine::Ref<engine::MenuItemImage> close, engine::Ref<engine::MenuItemImage> action) {
    if (!close || !action) {
        clearTargetedTouch();
        return false;
    }
    auto menu = engine::Menu::create();
    menu->addChild(std::move(close));
    menu->addChild(std::move(action));
    addChild(std::move(menu));
    return true;
}

bool ChargeLayer::init() {
    // A failed board has already released its touches. What follows is optional, so a missing
    // picture, label or button does not make init fail.
    if (!initBoard()) return false;
    const DataManager& data = dataManager();
    if (auto picture = makePicture("npc_bg.png", kPictureAt)) {
        picture->setScale(kPictureScale);
        addChild(std::move(picture));
    }

    // One menu for all the buy buttons, added after the loop so that it lies over the panels.
    auto buttons = engine::Menu::create();
    for (int i = 0; i < static_cast<int>(kGoldPackages.size()); ++i) {
        const GoldPackage& package = kGoldPackages[static_cast<std::size_t>(i)];
        // Package 5 stands in column 1 and row 1, at an offset of (400, -106). The fourth row puts
        // the icon frame at 420 - 318 = 102, still above the frame's lower edge at 85.
        const engine::Point offset{kColumnWidth * static_cast<float>(i / 4), -kRowHeight * static_cast<float>(i % 4)};
        addPanel(*this, "gold_kuang.png", kIconFrameSize, kIconFrameAt + offset);
        if (auto icon = engine::Sprite::createWithFile(data.findResPath(kGoldIcon))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kIconAt + offset);
            addChild(std::move(icon));
        }
        addPanel(*this, "bag_bg.png", kPanelSize, kPanelAt + offset, -1);

        // Two lines: the amount of gold, then the bonus in percent.
        const std::string description = toString(package.gold) + data.text(kGoldWord) + "\n" + data.text(kBonusWord) +
                                        toString(goldBonusPercent(package)) + "%";
        if (auto label = makeLabel(description, kDescriptionSize, kDescriptionAt + offset, engine::kBlack)) {
            label->setAnchorPoint({0, 1});
            addChild(std::move(label));
        }
        if (auto price = makeLabel(data.text(kPriceWord) + toString(package.price), kPriceSize, kPriceAt + offset,
                                   kPriceColour)) {
            price->setAnchorPoint({1, 0});
            addChild(std::move(price));
        }
        if (auto buy = makeButton("btn_goldadd_normal.png", "btn_goldadd_over.png", kBuyAt + offset,
                                  [this](engine::Node* sender) { menuChargeCallback(sender); })) {
            // menuChargeCallback reads the package back from this tag.
            buy->setTag(i);
            buttons->addChild(std::move(buy));
        }
    }
    addChild(std::move(buttons));
    if (auto bar = MiniInfoLayer::create()) {
        bar->setPosition(MiniInfoLayer::kPlace);
        addChild(std::move(bar));
    }
    return true;
}

// Takes every touch, so that none reaches the screen beneath.
bool ChargeLayer::touchBegan(const engine::Touch&) {
    return true;
}

void ChargeLayer::menuChargeCallback(engine::Node* sender) {
    const int package = sender->getTag();
    if (package < 0 || package >= static_cast<int>(kGoldPackages.size())) return;
    // Says that a purchase was begun, not that it went through; the gold number is asked for on
    // closing either way.
    bought_ = true;
    engine::host().buyGold(package);
}

void ChargeLayer::menuExitCallback(engine::Node*) {
    // A second call, once the board is removed, must not send the request or switch the map on
    // again.
    if (getParent() == nullptr) return;  // already closed
    clearTargetedTouch();
    town().setMapTouchEnabled(true);
    if (bought_) dataManager().call(Request::forPlayer("GoldService.getGoldNumber"));
    // Comes last, since the parent may hold the last reference and nothing here may use the board
    // afterwards.
    removeFromParent();
}

}  // namespace rpg
