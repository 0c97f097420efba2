#include "battle/PKFinalLayer.h"

#include "battle/StoryGuide.h"
#include "core/DataManager.h"
#include "core/VPKData.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "ui/DialogManager.h"
#include "ui/DropViewLayer.h"
#include "ui/Tutorial.h"

namespace rpg {

namespace {

constexpr float kBackgroundScale = 1.28F;
constexpr engine::Point kExitButton{450, 144};
constexpr engine::Point kItems{215, 318};
constexpr int kNoItemsText = 40111;
constexpr float kTextSize = 32;

// Reward lines: three to a row from (216, 390), each 160 wide, the rows 64 apart.
constexpr float kLineX = 216;
constexpr float kLineY = 390;
constexpr float kLineWidth = 160;
constexpr float kLineHeight = 64;
constexpr int kLinesPerRow = 3;

// Items: an icon and its name a line, 40 apart downwards.
constexpr float kItemIconScale = 0.4F;
constexpr float kItemNameX = 42;
constexpr float kItemHeight = 40;

constexpr engine::Point kResult{630, 135};
constexpr float kResultScale = 1.4F;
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

int playerLevel() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 0;
}

}  // namespace

engine::Ref<PKFinalLayer> PKFinalLayer::create() {
    return engine::makeNode<PKFinalLayer>();
}

bool PKFinalLayer::init() {
    auto background = makePicture("pk_final_bg.png", {0, 0});
    if (!background) return false;
    background->setScale(kBackgroundScale);
    addChild(std::move(background));

    auto exit = makeButton("PK_btn_finalexit_normal.png", "PK_btn_finalexit_over.png", kExitButton,
                           [this](engine::Node*) { menuEnterCallback(); });
    if (!exit) return false;
    exit_ = exit.get();
    addChild(engine::Menu::create(std::move(exit)));

    auto lines = engine::Layer::create();
    lines_ = lines.get();
    addChild(std::move(lines));
    auto items = engine::Layer::create();
    items->setPosition(kItems);
    items_ = items.get();
    addChild(std::move(items));
    auto empty = makeLabel(dataManager().text(kNoItemsText), kTextSize, kItems);
    if (empty) {
        empty_ = empty.get();
        addChild(std::move(empty));
    }
    return true;
}

void PKFinalLayer::startShow() {
    lines_->removeAllChildren();
    if (report_ == nullptr) return;
    const Drop drop = report_->getDrop();

    struct Line {
        int caption;
        std::string value;
    };
    const Line lines[] = {
        {kExpText, drop.oriexp},
        {kPowerText, drop.power},
        {kSilverText, drop.silver},
        {kScoreText, drop.score},
        {kIronText, drop.iron > 0 ? DataManager::toString(drop.iron) : std::string()},
    };
    int shown = 0;
    for (const auto& [caption, value] : lines) {
        if (value.empty()) continue;
        const engine::Point at{kLineX + kLineWidth * static_cast<float>(shown % kLinesPerRow),
                               kLineY + kLineHeight * static_cast<float>(shown / kLinesPerRow)};
        if (auto label = makeLabel(dataManager().text(caption) + " " + value, kTextSize, at)) {
            lines_->addChild(std::move(label));
        }
        ++shown;
    }

    addItems();

    if (auto result = makePicture("pk_result_" + std::to_string(report_->getResult()) + ".png", kResult)) {
        result->setScale(kResultScale);
        lines_->addChild(std::move(result));
    }
    runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}));
}

void PKFinalLayer::addItems() {
    items_->removeAllChildren();
    const Drop drop = report_->getDrop();
    int shown = 0;
    for (const std::string* id : {&drop.matter1, &drop.matter2, &drop.matter3}) {
        if (id->empty()) continue;
        if (id == &drop.matter1) {
            if (DropViewLayer* panel = dialogs().getLayer()) panel->addMatter(*id);
        }
        // An item the table lacks is left out of the list.
        const Row item = dataManager().getConfig(Table::Matter, *id);
        if (!item) continue;
        const float y = -kItemHeight * static_cast<float>(shown);
        if (auto icon =
                engine::Sprite::createWithFile(dataManager().findResPath("matter/" + item.text("icon_id") + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(0, y);
            icon->setScale(kItemIconScale);
            items_->addChild(std::move(icon));
        }
        if (auto name = makeLabel(item.text("name"), kTextSize, {kItemNameX, y})) items_->addChild(std::move(name));
        ++shown;
    }
    if (empty_ != nullptr) empty_->setVisible(shown == 0);
}

void PKFinalLayer::menuEnterCallback() {
    if (report_ != nullptr && report_->getPlace() == place::kStory) {
        if (report_->getResult() > kLostAbove) {
            storyGuide().hideArrow();
            const int level = playerLevel();
            if (level > kLostHintLevel) {
                dataManager().lostHint = report_->lost;
                tutorial().setCurrentStep(kLostStepHigh);
            } else if (level >= kMiddleLevel) {
                tutorial().setCurrentStep(kLostStepMiddle);
            } else {
                tutorial().setCurrentStep(kLostStepLow);
            }
        } else {
            storyGuide().playGuide();
        }
    }
    engine::Director::instance().popScene();
}

}  // namespace rpg
