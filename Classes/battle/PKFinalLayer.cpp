/*
 * Fills and slides in the closing panel of a duel, then decides where its exit leads. `startShow`
 * reads the reward and the result from the report handed over beforehand. The exit button built in
 * `init` ends in `menuEnterCallback`, which looks at the same report again before it pops the
 * scene.
 */
#include "battle/PKFinalLayer.h"

#include "core/DataManager.h"
#include "core/VPKData.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "ui/DialogManager.h"
#include "ui/GuideView.h"
#include "ui/Tutorial.h"

namespace rpg {

namespace {

constexpr int kNoItemsText = 40111;
constexpr float kTextSize = 32;
constexpr float kSlideSeconds = 0.3F;

// The captions of the reward lines, in the order they are laid out.
constexpr int kExpText = 40019;
constexpr int kPowerText = 40047;
constexpr int kSilverText = 40020;
constexpr int kScoreText = 40170;
constexpr int kIronText = 40268;

constexpr int kLostAbove = 3;
constexpr int kLostHintLevel = 14;
constexpr int kMiddleLevel = 12;

// Level 0 stands in when no user is loaded, so such a loss falls into the lowest tutorial branch.
int playerLevel() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 0;
}

}  // namespace

engine::Ref<PKFinalLayer> PKFinalLayer::create() {
    return engine::makeNode<PKFinalLayer>();
}

bool PKFinalLayer::init() {
    if (!panel_.build(*this, [this](engine::Node*) { menuEnterCallback(); })) return false;
    auto empty = makeLabel(dataManager().text(kNoItemsText), kTextSize, ResultPanel::kItems);
    if (empty) {
        empty_ = empty.get();
        addChild(std::move(empty));
    }
    return true;
}

void PKFinalLayer::startShow() {
    if (report_ == nullptr) {
        panel_.fillLines({});
        return;
    }
    const Drop drop = report_->getDrop();
    panel_.fillLines({
        {kExpText, drop.oriexp},
        {kPowerText, drop.power},
        {kSilverText, drop.silver},
        {kScoreText, drop.score},
        {kIronText, drop.iron > 0 ? DataManager::toString(drop.iron) : std::string()},
    });
    const int items = panel_.fillItems({drop.matter1, drop.matter2, drop.matter3});
    // The text lies at the place of the item row, so it shows only when no item was laid.
    if (empty_ != nullptr) empty_->setVisible(items == 0);
    panel_.showResult("pk_result_" + std::to_string(report_->getResult()) + ".png");
    runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}));
}

void PKFinalLayer::menuEnterCallback() {
    if (report_ != nullptr && report_->getPlace() == place::kStory) {
        // A result of 4 or more counts as lost and parks a tutorial step; 3 or less lets the story
        // guide play on.
        if (report_->getResult() > kLostAbove) {
            if (GuideView* story = GuideView::getInstance()) story->hideArrow();
            const int level = playerLevel();
            // Level 15 takes the high step, 14 and 12 the middle one, 11 the low one.
            if (level > kLostHintLevel) {
                dataManager().lostHint = report_->lost;
                tutorial().setCurrentStep(kLostStepHigh);
            } else if (level >= kMiddleLevel) {
                tutorial().setCurrentStep(kLostStepMiddle);
            } else {
                tutorial().setCurrentStep(kLostStepLow);
            }
        } else {
            if (GuideView* story = GuideView::getInstance()) story->playGuide();
        }
    }
    engine::Director::instance().popScene();
}

}  // namespace rpg
