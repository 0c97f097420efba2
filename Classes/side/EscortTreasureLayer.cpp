/*
 * Shows convoys on a moving road, eight a page, with the own convoy on a track above and news of
 * robberies sliding in. setList stores the convoys and setData rebuilds the carts of the current
 * page; the page arrows go through setData too. Each cart's tag is its index in convoys_, and
 * touchEnded uses it to get from the box that was hit to the player to fight. showNews,
 * placeOwnConvoy, wander and showRemaining work on nodes that init made, so init has to succeed
 * before any of them is called.
 */
#include "side/EscortTreasureLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "side/EscortRules.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr const char* kRoad = "ui/biao_bg.jpg";
constexpr float kRoadY = 80;
constexpr float kRoadWidth = 1024;
constexpr float kRoadSeconds = 5;

constexpr engine::Point kLeftAt{440, 82};
constexpr engine::Point kRightAt{520, 82};
constexpr engine::Point kPageAt{450, 120};
constexpr float kPageSize = 32;
/// The page label is centred between the two arrows.
constexpr float kPageWidth = 90;
constexpr engine::Color3 kYellow{255, 255, 0};
constexpr engine::Point kExitAt{850, 4};

constexpr engine::Size kTrackSize{460, 15};
constexpr engine::Point kTrackAt{10, 490};
constexpr engine::Point kOwnAt{10, 485};
constexpr float kOwnEndX = 400;
constexpr float kOwnWidth = 80;
constexpr engine::Point kRemainingAt{15, 480};
constexpr float kRemainingSize = 20;
constexpr float kRemainingWidth = 400;

constexpr engine::Point kNewsAt{1500, 500};
constexpr float kNewsInX = 1010;
constexpr float kNewsOutX = 1050;
constexpr float kNewsSeconds = 3.5f;
constexpr float kNewsStep = 35;
constexpr float kNewsSize = 20;
constexpr float kNewsWidth = 600;
constexpr engine::Color3 kNewsColour{255, 0, 0};

/// Convoys enter from the left, up to 300 beyond the edge, and take this long to reach their places.
constexpr float kEnterSeconds = 10;
constexpr int kEnterSpread = 300;
/// A convoy that stands still drives up to this far along its lane, over this long.
constexpr int kWanderReach = 80;
constexpr float kWanderSeconds = 10;
constexpr float kNameSize = 25;

// Text ids.
constexpr int kRobbedBy = 40385;
constexpr int kRobbedTook = 40386;
constexpr int kSilver = 40020;

/// A cart of kind `kind` at a run: its first frame, with its animation repeating. Null when the art lacks it.
engine::Ref<engine::Sprite> runningCart(const std::string& kind) {
    // The xml is loaded first because the frame and the run animation are looked up by name. On
    // null, init leaves own_ unset and setData skips the convoy.
    const std::string base = "mache" + kind;
    animatePacker().loadAnimations(dataManager().findResPath("ma/" + base + ".xml"));
    const std::string first = base + " (1).png";
    if (!engine::SpriteFrameCache::instance().spriteFrameByName(first)) return nullptr;
    auto cart = engine::Sprite::createWithFrameName(first);
    if (!cart) return nullptr;
    // With the anchor in the lower left corner, a cart's position is the corner of its box, as
    // touchEnded takes it to be.
    cart->setAnchorPoint({0, 0});
    if (auto run = animatePacker().getAnimate(base + "run")) cart->runAction(engine::RepeatForever::create(run));
    return cart;
}

}  // namespace

engine::Ref<EscortTreasureLayer> EscortTreasureLayer::create(const std::string& myType) {
    return engine::makeNode<EscortTreasureLayer>(myType);
}

bool EscortTreasureLayer::init(const std::string& myType) {
    const DataManager& data = dataManager();
    // The road is two pictures that take turns, each moving a screen's width left and jumping back.
    for (const float x : {kRoadWidth, 0.0f}) {
        auto road = engine::Sprite::createWithFile(data.findResPath(kRoad));
        if (!road) return false;
        road->setAnchorPoint({0, 0});
        road->setPosition({x, kRoadY});
        // Place sets a fixed x after each pass, so small errors in the moves cannot add up to a
        // gap between the pictures.
        road->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(kRoadSeconds, {-kRoadWidth, 0}), engine::Place::create({x, kRoadY}))));
        addChild(std::move(road));
    }

    auto left = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kLeftAt,
        [this](engine::Node*) { menuLeftCallback(); }, "btn_arrow_right_dis.png");
    auto right = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kRightAt,
        [this](engine::Node*) { menuRightCallback(); }, "btn_arrow_right_dis.png");
    auto exit =
        makeButton("UI_exit_btn.png", "UI_exit_btn_over.png", kExitAt, [this](engine::Node*) { menuExitCallback(); });
    auto page = engine::Label::create("", kFont, kPageSize, {kPageWidth, 0}, engine::TextAlign::Center);
    auto remaining = engine::Label::create("", kFont, kRemainingSize, {kRemainingWidth, 0});
    if (!left || !right || !exit || !page || !remaining) return false;
    left_ = left.get();
    right_ = right.get();
    // The left arrow is the right one turned about its middle.
    left->setAnchorPoint({0.5f, 0.5f});
    // Half the size is added so that the lower left corner still lies at kLeftAt now that the
    // position means the middle.
    left->setPosition(kLeftAt + engine::Point{left->getContentSize().width / 2, left->getContentSize().height / 2});
    left->setScaleX(-1);
    left->setEnabled(false);
    right->setEnabled(false);
    addChild(engine::Menu::create(std::move(left), std::move(right), std::move(exit)));

    pageLabel_ = page.get();
    page->setAnchorPoint({0, 1});
    page->setPosition(kPageAt);
    page->setColor(kYellow);
    addChild(std::move(page));

    if (auto track = makePanel("shi_grid.png", kTrackSize, {})) {
        track->setAnchorPoint({0, 0});
        track->setPosition(kTrackAt);
        addChild(std::move(track));
    }
    // The type becomes part of file names, so only 1 to 5 is tried; otherwise own_ stays null and
    // placeOwnConvoy does nothing.
    if (escort::kindOf(myType)) {
        if (auto own = runningCart(myType)) {
            own_ = own.get();
            ownKind_ = myType;
            const float width = own->getContentSize().width;
            // A frame 160 wide gets the scale 0.5; the check avoids a division by zero.
            if (width > 0) own->setScale(kOwnWidth / width);
            own->setPosition(kOwnAt);
            addChild(std::move(own));
        }
    }
    remainingLabel_ = remaining.get();
    remaining->setAnchorPoint({0, 1});
    remaining->setPosition(kRemainingAt);
    remaining->setColor(kYellow);
    addChild(std::move(remaining));

    auto news = engine::Node::create();
    news_ = news.get();
    news->setPosition(kNewsAt);
    addChild(std::move(news));

    auto carts = engine::Node::create();
    carts_ = carts.get();
    addChild(std::move(carts));

    setTargetedTouch(-127, true);
    return true;
}

// The page is kept if it still exists: with page_ at 2, a new list of 8 convoys has one page, so
// page_ becomes 0. pagesFor counts at least one page, so an empty list gives 0 and not -1.
void EscortTreasureLayer::setList(std::vector<MyStruct> convoys) {
    convoys_ = std::move(convoys);
    // A shorter list may end before the page shown.
    page_ = std::min(page_, escort::pagesFor(static_cast<int>(convoys_.size()), 0).count - 1);
    setData();
}

void EscortTreasureLayer::setData() {
    carts_->removeAllChildren();
    auto& random = engine::Random::shared();
    const int size = static_cast<int>(convoys_.size());
    for (int n = page_ * escort::kPerPage; n < (page_ + 1) * escort::kPerPage && n < size; ++n) {
        const MyStruct& convoy = convoys_[static_cast<std::size_t>(n)];
        auto cart = runningCart(convoy.type);
        if (!cart) continue;
        // n counts through the whole list and there are ten places, so page 1 takes 8, 9 and then
        // 0 to 5. Eight numbers in a row never share a remainder by ten, so no two carts of a page
        // get the same place.
        const engine::Point slot = escort::kSlots[n % std::size(escort::kSlots)];
        cart->setTag(n);
        // The start's y is that of the place, so the cart drives level. The time is fixed, so a
        // cart that starts farther back drives faster.
        cart->setPosition({static_cast<float>(-100 - random.index(kEnterSpread)), slot.y});
        cart->runAction(engine::MoveTo::create(kEnterSeconds, slot));
        const engine::Size box = cart->getContentSize();
        const std::string line = "Lv:" + convoy.level + " " + convoy.name;
        const float top = box.height * cart->getScaleY();
        for (const auto& [colour, offset] :
             {std::pair{engine::kBlack, engine::Point{0, -20}}, std::pair{engine::kWhite, engine::Point{1, -19}}}) {
            if (auto name = makeLabel(line, kNameSize, {box.width / 2 + offset.x, top + offset.y}, colour)) {
                name->setAnchorPoint({0.5f, 1});
                cart->addChild(std::move(name));
            }
        }
        carts_->addChild(std::move(cart), size - n % escort::kPerPage);
    }
    const escort::Pages pages = escort::pagesFor(size, page_);
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page_ + 1, pages.count);
    pageLabel_->setString(text);
    left_->setEnabled(pages.left);
    right_->setEnabled(pages.right);
}

void EscortTreasureLayer::menuLeftCallback() {
    // setData does not bring page_ into range, so both page callbacks check the bound before they
    // move it.
    if (page_ <= 0) return;
    --page_;
    setData();
}

void EscortTreasureLayer::menuRightCallback() {
    if (!escort::pagesFor(static_cast<int>(convoys_.size()), page_).right) return;
    ++page_;
    setData();
}

// The layer is hidden, not removed: its list and page stay, and touchBegan refuses touches until
// it is shown again.
void EscortTreasureLayer::menuExitCallback() {
    setVisible(false);
    if (closed_) closed_();
}

void EscortTreasureLayer::showNews(const std::vector<News>& lines) {
    const DataManager& data = dataManager();
    for (const auto& old : news_->getChildren()) {
        // A line may still be on its way out from an earlier call; stopping it leaves one move and
        // one removal running on it.
        old->stopAllActions();
        old->runAction(engine::Sequence::create(engine::MoveTo::create(kNewsSeconds, {kNewsOutX, old->getPosition().y}),
                                                engine::RemoveSelf::create()));
    }
    // The new lines ride in on news_ itself, which goes back to its start first, while the old
    // ones move within it. Stopping the last slide keeps two moves from pulling at the node.
    news_->stopAllActions();
    news_->setPosition(kNewsAt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text =
            data.text(kRobbedBy) + lines[i].robname + data.text(kRobbedTook) + lines[i].silvernum + data.text(kSilver);
        auto line = engine::Label::create(text, kFont, kNewsSize, {kNewsWidth, 0}, engine::TextAlign::Right);
        if (!line) continue;
        line->setAnchorPoint({1, 1});
        line->setColor(kNewsColour);
        line->setPosition({0, -kNewsStep * static_cast<float>(i)});
        news_->addChild(std::move(line), -1);
    }
    news_->runAction(engine::MoveTo::create(kNewsSeconds, {kNewsInX, kNewsAt.y}));
}

void EscortTreasureLayer::placeOwnConvoy(int remaining) {
    if (own_ == nullptr) return;
    const escort::Track track = escort::trackFor(remaining);
    // This ends an earlier drive, but the run animation with it, so that is started anew below.
    own_->stopAllActions();
    if (auto run = animatePacker().getAnimate("mache" + ownKind_ + "run"))
        own_->runAction(engine::RepeatForever::create(run));
    own_->setPosition({track.startX, kOwnAt.y});
    // With 900 seconds left the cart starts at 210 and takes 900 seconds to reach 400. A remaining
    // time of 0 or less gives no seconds, so it stands still.
    if (track.seconds > 0) own_->runAction(engine::MoveTo::create(track.seconds, {kOwnEndX, kOwnAt.y}));
}

void EscortTreasureLayer::wander() {
    auto& random = engine::Random::shared();
    for (const auto& cart : carts_->getChildren()) {
        // The repeating run counts as one action, so a second one means that the cart is still
        // entering or wandering, and it is left alone.
        if (cart->numberOfRunningActions() > 1) continue;
        const float sign = random.index(2) == 0 ? 1.0f : -1.0f;
        const engine::Point at = cart->getPosition();
        const engine::Point to{at.x + sign * static_cast<float>(random.index(kWanderReach)), at.y};
        cart->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(kWanderSeconds, to)));
    }
}

void EscortTreasureLayer::showRemaining(const std::string& line) {
    remainingLabel_->setString(line);
}

bool EscortTreasureLayer::touchBegan(const engine::Touch&) {
    // A hidden road takes no touch: its convoys cannot be seen, so none can be robbed.
    return isVisible();
}

void EscortTreasureLayer::touchEnded(const engine::Touch& touch) {
    // The road may have been hidden since touchBegan.
    if (!isVisible()) return;
    const engine::Point at = carts_->convertToNodeSpace(touch.location);
    std::vector<engine::Rect> boxes;
    std::vector<int> tags;
    for (const auto& cart : carts_->getChildren()) {
        const engine::Size size = cart->getContentSize();
        boxes.emplace_back(cart->getPosition(),
                           engine::Size{size.width * cart->getScaleX(), size.height * cart->getScaleY()});
        tags.push_back(cart->getTag());
    }
    const auto hit = escort::convoyAt(boxes, at);
    if (!hit) return;
    // boxes and tags were filled side by side, so the hit's position in one finds the tag in the
    // other. A negative tag would become a huge number here and fail the size check below.
    const auto index = static_cast<std::size_t>(tags[*hit]);
    if (index >= convoys_.size()) return;
    dataManager().callFight(Request::forPlayer("ExpressService.cutExpress", convoys_[index].uid));
}

}  // namespace rpg
