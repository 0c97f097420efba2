/*
 * Draws the mounts as a strip of three slots a page, and one chosen mount in a panel. initDatas
 * fills cars_, updateItems redraws the strip through drawSlot, and setTarget copies the chosen
 * mount to target_ and rebuilds the panel; the arrows and taps end in these same methods. The ride
 * and upgrade buttons only call out through actions_, and a mount's new row comes back through
 * updateTarget. setTarget colours the prices by the amounts that setStores keeps, so those have to
 * be set before a mount is chosen.
 */
#include "side/DriveViewLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Strings.h"
#include "side/StoreCounters.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr engine::Size kPanelSize{300, 460};
constexpr engine::Point kPanelCentre{848, 304};
constexpr engine::Point kLeftArrowAt{300, 21};
constexpr engine::Point kRightArrowAt{387, 21};
constexpr engine::Point kUpgradeAt{775, 93};
constexpr engine::Point kOffScreen{-400, 0};
/// The panel stands a little higher than its layout.
constexpr engine::Point kDetailAt{0, 10};

// The strip: slot i at (115 + 180 i, 205), the middle one 80 lower; a frame takes taps over this much of itself.
constexpr float kSlotX = 115;
constexpr float kSlotY = 205;
constexpr float kSlotStep = 180;
constexpr float kMiddleDrop = 80;
constexpr engine::Size kSlotHit{188, 163};
constexpr engine::Point kRideOffset{16, 5};  // the ride button beside its frame's corner
constexpr engine::Point kMountAt{-30, 38};
constexpr float kMountScale = 0.8f;
constexpr engine::Point kNameAt{76, 17};
constexpr engine::Point kNoteAt{66, -7};
constexpr engine::Point kLockAt{16, 5};
constexpr float kNameSize = 24;
constexpr float kNoteSize = 23;
constexpr engine::Color3 kRed{220, 0, 0};
constexpr engine::Point kSelectedAt{125, 201};

// The panel of the chosen mount.
constexpr float kPanelScale = 0.9f;
constexpr engine::Point kBackingAt{713, 430};
constexpr engine::Point kIconAt{715, 432};
constexpr engine::Point kShineAt{718, 433};
constexpr int kStars = 9;
constexpr engine::Point kFirstStar{810, 437};
constexpr float kStarStep = 20;
constexpr float kStarScale = 0.7f;
constexpr float kHeadingSize = 28;
constexpr engine::Color3 kHeadingColour{0, 90, 255};
constexpr engine::Point kLevelAt{815, 446};
constexpr engine::Point kTitleAt{815, 473};
constexpr float kLevelSize = 30;
constexpr float kTitleSize = 35;
constexpr float kAttributeSize = 25;
constexpr float kAttributeBackingX = 753;
constexpr float kAttributeX = 783;
constexpr float kNowTop = 372;
constexpr float kNextTop = 280;
constexpr float kAttributeStep = 23;
constexpr engine::Point kTopLevelAt{633, 240};

// A price line of the panel. The column is where the car table keeps the price, and its first
// letter also tells setTarget which of the player's amounts to compare it with.
struct Cost {
    const char* icon;
    const char* column;
    engine::Point iconAt;
    engine::Point labelAt;
};
constexpr Cost kCosts[] = {
    {"icon_mu.png", "mu", {843, 204}, {863, 202}},
    {"icon_si.png", "si", {843, 180}, {863, 178}},
    {"icon_tie.png", "tie", {843, 156}, {863, 154}},
};
constexpr float kCostSize = 24;
constexpr engine::Color3 kAffordable{0, 20, 0};
constexpr engine::Color3 kTooDear{234, 0, 0};

// Text ids.
constexpr int kThisLevel = 40138;
constexpr int kNextLevel = 40139;
constexpr int kUpgradeCost = 40143;
constexpr int kTopLevel = 40031;
constexpr int kRideLevel = 40473;

constexpr const char* kLevelPrefix = "Lv ";

// A null node is dropped, so a picture or label that could not be made leaves a gap in the drawing
// instead of a null child.
void add(engine::Node& layer, engine::Ref<engine::Node> node) {
    if (node) layer.addChild(std::move(node));
}

engine::Ref<engine::Sprite> scaled(engine::Ref<engine::Sprite> sprite, float scale) {
    if (sprite) sprite->setScale(scale);
    return sprite;
}

}  // namespace

engine::Ref<DriveViewLayer> DriveViewLayer::create(Actions actions) {
    return engine::makeNode<DriveViewLayer>(std::move(actions));
}

bool DriveViewLayer::init(Actions actions) {
    actions_ = std::move(actions);
    auto panel = makePanel("grid_frame.png", kPanelSize, kPanelCentre);
    auto left = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kLeftArrowAt,
        [this](engine::Node*) { menuLeftCallback(); }, "btn_arrow_right_dis.png");
    auto right = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kRightArrowAt,
        [this](engine::Node*) { menuRightCallback(); }, "btn_arrow_right_dis.png");
    auto upgrade = makeButton("btn_maadd_normal.png", "btn_maadd_over.png", kUpgradeAt, [this](engine::Node*) {
        // A kind not owned yet has nothing to upgrade.
        if (target_.owned && actions_.upgrade) actions_.upgrade(target_.id);
    });
    auto selection = makePicture("car_select_bg.png", kOffScreen);
    // No child is added and no pointer is kept until all five exist, which is why the other
    // methods use left_, right_, upgrade_ and selection_ without a null check.
    if (!panel || !left || !right || !upgrade || !selection) return false;

    left->setScaleX(-1);
    // Nothing is listed yet.
    left->setEnabled(false);
    right->setEnabled(false);
    upgrade->setVisible(false);
    // The plain pointers have to be taken before the std::move calls below give the nodes to their
    // parents.
    left_ = left.get();
    right_ = right.get();
    upgrade_ = upgrade.get();
    addChild(std::move(panel));
    auto detail = engine::Node::create();
    detail->setPosition(kDetailAt);
    detail_ = detail.get();
    addChild(std::move(detail));
    addChild(engine::Menu::create(std::move(left), std::move(right), std::move(upgrade)));
    auto counters = engine::Node::create();
    counters_ = counters.get();
    addChild(std::move(counters));
    selection_ = selection.get();
    addChild(std::move(selection));
    auto list = engine::Node::create();
    list_ = list.get();
    addChild(std::move(list));

    setTouchEnabled(true);
    return true;
}

void DriveViewLayer::initDatas(const std::vector<drive::Owned>& owned) {
    // A list answer replaces the list.
    cars_ = drive::carList(owned, dataManager().tables);
    page_ = 0;
    // Owned mounts come first in the list, so the front entry tells whether there are any. If
    // there are none, updateItems below chooses the first kind instead; hiding the button here
    // matters for an empty list, where nothing is chosen.
    if (!cars_.empty() && cars_.front().owned)
        setTarget(cars_.front());
    else
        upgrade_->setVisible(false);
    updateItems(true);
}

void DriveViewLayer::updateItems(bool reselect) {
    list_->removeAllChildren();
    // The arrows move page_ without a check, so it is brought back into range here: -1 becomes 0.
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs an
    // upper bound no lower than the lower one.
    page_ = std::clamp(page_, 0, std::max(0, drive::pageCount(cars_.size()) - 1));
    auto menu = engine::Menu::create();
    const std::size_t first = static_cast<std::size_t>(page_) * drive::kPerPage;
    for (int slot = 0; slot < drive::kPerPage; ++slot) {
        const std::size_t index = first + static_cast<std::size_t>(slot);
        if (index >= cars_.size()) break;
        drawSlot(*menu, slot, cars_[index]);
    }
    // Without reselect the chosen mount and the selection frame stay as they are, which
    // updateTarget relies on. An empty list has no first entry to choose.
    if (cars_.size() > first && reselect) {
        setTarget(cars_[first]);
        selection_->setPosition(kSelectedAt);
    }
    list_->addChild(std::move(menu));
    left_->setEnabled(page_ > 0);
    // With 7 mounts, page 1 starts at 3, and 3 + 3 is below 7, so the right arrow stays on; page 2
    // starts at 6, and 9 is not, so it goes off.
    right_->setEnabled(first + drive::kPerPage < cars_.size());
}

void DriveViewLayer::drawSlot(engine::Node& menu, int slot, const drive::Car& car) {
    const DataManager& data = dataManager();
    // slot % 2 is 1 for the middle slot alone, so the corners are (115, 205), (295, 125) and (475,
    // 205).
    const engine::Point at{kSlotX + kSlotStep * static_cast<float>(slot),
                           kSlotY - kMiddleDrop * static_cast<float>(slot % 2)};
    auto frame = makePicture("car_name_bg.png", at);
    if (!frame) return;
    // touchesEnded finds the mount again by this tag.
    frame->setTag(engine::toInt(car.id));

    // The first frame and the stand animation are both looked up by name, so the mount's xml is
    // loaded before either.
    animatePacker().loadAnimations(data.findResPath("ma/" + car.icon_id + ".xml"));
    if (auto mount = engine::Sprite::createWithFrameName(car.icon_id + "s (1).png")) {
        mount->setAnchorPoint({0, 0});
        mount->setPosition(kMountAt);
        mount->setScale(kMountScale);
        if (auto stand = animatePacker().getAnimate(car.icon_id + "stand"))
            mount->runAction(engine::RepeatForever::create(stand));
        frame->addChild(std::move(mount));
    }
    add(*frame, makeLabel(car.name, kNameSize, kNameAt, getTypeColor(engine::toInt(car.grade))));

    const int level = data.user ? data.user->getLevel() : 0;
    // A slot shows how to win a kind not owned, the level needed when the player's is too low, or
    // a ride button. With dengji 30, a player of level 20 sees the lock and one of level 30 the
    // button. Without a user the level counts as 0.
    if (!car.owned) {
        add(*frame, makeLabel(car.hall, kNoteSize, kNoteAt, kRed));
        add(*frame, makePicture("btn_maup_dis.png", kLockAt));
    } else if (level < engine::toInt(car.dengji)) {
        add(*frame, makeLabel(car.dengji + data.text(kRideLevel), kNoteSize, kNoteAt, kRed));
        add(*frame, makePicture("btn_maup_dis.png", kLockAt));
    } else {
        add(*frame, makeLabel(kLevelPrefix + car.level, kNoteSize, kNoteAt, kRed));
        // Riding changes only the look of the button: both looks send the same ride action with
        // the mount's id.
        const bool riding = data.user && engine::toInt(data.user->getCar()) == engine::toInt(car.mid);
        const std::string look = riding ? "btn_madown_" : "btn_maup_";
        // The handler outlives this call, and initDatas may replace the entry that car refers to,
        // so it keeps its own copy of the id.
        const std::string id = car.id;
        // The button goes into the shared menu and not into the frame, so the frame's corner is
        // added: (311, 130) for the middle slot. The lock picture, a child of the frame, uses its
        // offset alone.
        auto ride = makeButton(look + "normal.png", look + "over.png", {at.x + kRideOffset.x, at.y + kRideOffset.y},
                               [this, id](engine::Node*) {
                                   if (actions_.ride) actions_.ride(id);
                               });
        if (ride) {
            ride->setTag(engine::toInt(car.id));
            menu.addChild(std::move(ride));
        }
    }
    list_->addChild(std::move(frame));
}

void DriveViewLayer::setTarget(const drive::Car& car) {
    const DataManager& data = dataManager();
    target_ = car;
    // Only a mount the player owns can be upgraded, however it came to be chosen.
    upgrade_->setVisible(car.owned);
    detail_->removeAllChildren();
    engine::Node& panel = *detail_;
    add(panel, scaled(makePicture("npc_itembg.png", kBackingAt), kPanelScale));
    if (auto icon = engine::Sprite::createWithFile(data.findResPath("ma/icon/" + car.icon_id + ".png"))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kIconAt);
        panel.addChild(scaled(std::move(icon), kPanelScale));
    }
    add(panel, scaled(makePicture("lightsharp.png", kShineAt), kPanelScale));
    const int lit = engine::toInt(car.level);
    // Level 4 lights the stars for k 0 to 3 and leaves five unlit; a level of 9 or more lights
    // them all.
    for (int k = 0; k < kStars; ++k) {
        add(panel, scaled(makePicture(k < lit ? "star.png" : "star_hui.png",
                                      {kFirstStar.x + kStarStep * static_cast<float>(k), kFirstStar.y}),
                          kStarScale));
    }
    for (const auto& [text, y] :
         {std::pair{kThisLevel, 395.0f}, std::pair{kNextLevel, 303.0f}, std::pair{kUpgradeCost, 201.0f}})
        add(panel, makeLabel(data.text(text), kHeadingSize, {723, y}, kHeadingColour));
    add(panel, makeLabel(kLevelPrefix + car.level, kLevelSize, kLevelAt, engine::kBlack));
    add(panel, makeLabel(car.name, kTitleSize, kTitleAt, getTypeColor(engine::toInt(car.grade))));

    const Row row = data.getConfig(Table::Car, car.mid);
    const auto attributes = [&](const Row& of, float top) {
        for (int n = 1; n <= 3; ++n) {
            const float y = top - kAttributeStep * static_cast<float>(n - 1);
            add(panel, makePicture("panel_" + std::to_string(n) + ".png", {kAttributeBackingX, y}));
            add(panel,
                makeLabel(drive::attributeLine(of, n, data.tables), kAttributeSize, {kAttributeX, y}, engine::kBlack));
        }
    };
    attributes(row, kNowTop);
    const std::string next = row.text("next");
    // A row whose next is not a positive number is the last of its line: the top-level text takes
    // the place of the next attributes and the prices.
    if (engine::toInt(next) <= 0) {
        add(panel, makeLabel(data.text(kTopLevel), kLevelSize, kTopLevelAt, engine::kBlack));
        return;
    }
    attributes(data.getConfig(Table::Car, next), kNextTop);
    for (const Cost& cost : kCosts) {
        // A column that starts with neither m nor s is compared with tie_, so a new entry in
        // kCosts needs a branch here too. The prices are those of the current row, not of the next
        // one. The amounts are read only while the panel is built: after setStores the colours
        // stay as they were until setTarget runs again.
        const std::string& have = cost.column[0] == 'm' ? mu_ : cost.column[0] == 's' ? si_ : tie_;
        const std::string price = row.text(cost.column);
        add(panel, makePicture(cost.icon, cost.iconAt));
        add(panel, makeLabel(price, kCostSize, cost.labelAt,
                             engine::toInt(price) < engine::toInt(have) ? kAffordable : kTooDear));
    }
}

// Kinds not owned share the id 0, so only owned entries are matched. The entry is changed in place
// first, since setTarget and the redraw both read it.
void DriveViewLayer::updateTarget(const std::string& id, const std::string& mid) {
    // The whole list is searched: the mount may stand on any page.
    const auto found = std::ranges::find_if(cars_, [&](const drive::Car& car) { return car.owned && car.id == id; });
    if (found == cars_.end()) return;
    drive::upgrade(*found, mid, dataManager().tables);
    setTarget(*found);
    updateItems(false);
}

void DriveViewLayer::setStores(std::string mu, std::string si, std::string tie) {
    mu_ = std::move(mu);
    si_ = std::move(si);
    tie_ = std::move(tie);
}

void DriveViewLayer::updateMST() {
    showStores(*counters_, mu_, si_, tie_);
}

void DriveViewLayer::menuLeftCallback() {
    --page_;
    updateItems(true);
}

void DriveViewLayer::menuRightCallback() {
    ++page_;
    updateItems(true);
}

void DriveViewLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const engine::Point at = touches.front().location;
    for (const auto& child : list_->getChildren()) {
        const engine::Point corner = child->getPosition();
        const float dx = at.x - corner.x;
        const float dy = at.y - corner.y;
        // Neighbouring areas overlap and the loop does not stop at a hit, so the later slot wins
        // if its mount is owned: (300, 250) lies in slot 0, at (185, 45) from its corner, and in
        // slot 1, at (5, 125).
        if (dx <= 0 || dx >= kSlotHit.width || dy <= 0 || dy >= kSlotHit.height) continue;
        // Kinds not owned, tagged 0, are never chosen.
        const int tag = child->getTag();
        for (const drive::Car& car : cars_) {
            if (car.owned && engine::toInt(car.id) == tag && tag != 0) {
                setTarget(car);
                selection_->setPosition(corner);
            }
        }
    }
}

}  // namespace rpg
