#include "ui/GuideManager.h"

#include <array>

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "ui/GuideTown.h"
#include "ui/NpcTalkLayer.h"

namespace rpg {

namespace {

/// How an arrow step points, by its "direction": offsets from the marked point.
struct ArrowLook {
    const char* frame;
    engine::Point arrow;
    engine::Point caption;
    bool flipUpsideDown;
    bool mirror;
};

constexpr std::array<ArrowLook, 4> kArrows = {{
    {"arrow_text.png", {-50, 0}, {-45, 16}, false, false},         // 1: text arrow, from the left
    {"arrow_simple.png", {-144, -40}, {-139, -24}, false, false},  // 2: plain arrow, from the left
    {"arrow_text.png", {-53, -21}, {-49, -71}, true, false},       // 3: text arrow upside down, from above
    {"arrow_simple.png", {115, -34}, {19, -18}, false, true},      // any other: plain arrow, from the right
}};

constexpr float kCaptionSize = 22;
constexpr float kBounceSeconds = 2;
constexpr float kBounceHeight = 24;
constexpr int kBounces = 4;

/// The hand starts each sweep here and comes back to rest here.
constexpr engine::Point kHandStart{610, 280};
constexpr engine::Point kSweepDownLeft{-370, -190};
constexpr engine::Point kSweepLeftUp{-150, 40};
constexpr int kSweeps = 4;
constexpr float kSweepSeconds = 1;

const ArrowLook& arrowFor(int direction) {
    return direction >= 1 && direction <= 3 ? kArrows[static_cast<std::size_t>(direction - 1)] : kArrows[3];
}

Row stepRow(int id) {
    return dataManager().getConfig(Table::Guide, id);
}

}  // namespace

GuideManager::GuideManager() : layer_(engine::Layer::create()) {
    Upcall<Tutorial>::install(this);
}

GuideManager::~GuideManager() {
    Upcall<Tutorial>::install(nullptr);
}

void GuideManager::startGuide(int id) {
    layer_->stopAllActions();
    layer_->removeAllChildren();
    layer_->removeFromParent();

    auto& session = dataManager();
    if (id == kFinished) {
        step_ = kFinished;
        // Nothing is left to point at, so nothing may stay held.
        session.guiding = false;
        return;
    }
    if (id == step_) return;
    if (id == kRedraw) id = step_;

    // A step without a row reads as empty: it draws nothing and holds nothing.
    const Row row = stepRow(id);
    session.guiding = row.integer("icon") > 0;

    switch (static_cast<GuideKind>(row.integer("type"))) {
        case GuideKind::Arrow: drawArrow(row); break;
        case GuideKind::HandDownLeft: drawHand(kSweepDownLeft); break;
        case GuideKind::HandLeftUp: drawHand(kSweepLeftUp); break;
        case GuideKind::Talk: drawTalk(row); break;
    }

    if (engine::Scene* scene = engine::Director::instance().getRunningScene()) scene->addChild(layer_, kLayerZ);
    step_ = id;
}

void GuideManager::playGuide() {
    if (step_ == kFinished) return;

    const Row row = stepRow(step_);
    const int next = row.integer("next");
    if (next <= 0) {
        if (step_ == kOpeningTalk) guideTown().addFirstTalk();
        startGuide(kFinished);
        return;
    }

    auto& session = dataManager();
    session.guiding = row.integer("icon") > 0;
    const int scene = row.integer("in");
    step_ = next;
    const Row nextRow = stepRow(next);
    // A next step the table lacks could never be drawn, and would hold the taps for good.
    if (!nextRow) session.guiding = false;
    if (nextRow.integer("in") == scene) startGuide(kRedraw);
}

int GuideManager::checkIn() const {
    if (step_ < 1) return -1;
    return stepRow(step_).integer("in");
}

void GuideManager::redrawAt(GuideScene scene) {
    if (checkIn() == static_cast<int>(scene)) startGuide(kRedraw);
}

void GuideManager::drawArrow(const Row& row) {
    const engine::Point at{static_cast<float>(row.number("play")), static_cast<float>(row.number("fight"))};
    const ArrowLook& look = arrowFor(row.integer("direction"));

    if (auto arrow = makePicture(look.frame, at + look.arrow)) {
        if (look.flipUpsideDown) arrow->setScaleY(-1);
        if (look.mirror) arrow->setScaleX(-1);
        layer_->addChild(arrow);
    }
    auto caption = makeLabel({}, kCaptionSize, at + look.caption, engine::kBlack);
    caption->setString(row.text("content"));
    layer_->addChild(caption);

    layer_->setPosition(0, 0);
    layer_->runAction(
        engine::RepeatForever::create(engine::JumpBy::create(kBounceSeconds, {0, 0}, kBounceHeight, kBounces)));
    if (row.integer("in") == static_cast<int>(GuideScene::Town)) guideTown().showButton();
}

void GuideManager::drawHand(engine::Point sweep) {
    if (auto hand = makePicture("hand.png", {0, 0})) layer_->addChild(hand);
    auto once =
        engine::Sequence::create(engine::Place::create(kHandStart), engine::MoveBy::create(kSweepSeconds, sweep));
    layer_->runAction(
        engine::Sequence::create(engine::Repeat::create(once, kSweeps), engine::Place::create(kHandStart)));
}

void GuideManager::drawTalk(const Row& row) {
    layer_->setPosition(0, 0);
    auto talk = NpcTalkLayer::create();
    if (!talk) return;
    talk->setTalk(row.text("content"));
    talk->setNpc(row.text("direction"));
    layer_->addChild(talk);
}

}  // namespace rpg
