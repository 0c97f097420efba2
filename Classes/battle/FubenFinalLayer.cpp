#include "battle/FubenFinalLayer.h"

#include "battle/RewardList.h"
#include "core/Widgets.h"
#include "engine/scene/Director.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

constexpr float kBackgroundScale = 1.28F;
constexpr float kResultScale = 1.4F;

// The captions of the reward lines, in the order they are laid out.
constexpr int kExpText = 40019;
constexpr int kPowerText = 40047;
constexpr int kSilverText = 40020;

constexpr const char* kWonPicture = "pk_result_2.png";
constexpr const char* kLostPicture = "pk_result_5.png";

}  // namespace

engine::Ref<FubenFinalLayer> FubenFinalLayer::create() {
    return engine::makeNode<FubenFinalLayer>();
}

bool FubenFinalLayer::init() {
    setKeypadEnabled(true);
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
    return true;
}

void FubenFinalLayer::initData(const FBDrop& drop, bool win) {
    reward::fillLines(*lines_, {{kExpText, drop.oriexp}, {kPowerText, drop.power}, {kSilverText, drop.silver}});
    reward::fillItems(*items_, {drop.matter1, drop.matter2, drop.matter3});
    if (auto result = makePicture(win ? kWonPicture : kLostPicture, kResult)) {
        result->setScale(kResultScale);
        lines_->addChild(std::move(result));
    }
}

void FubenFinalLayer::menuEnterCallback() {
    // The fight lets its battle sheet go as it leaves the stage.
    engine::Director::instance().popScene();
}

void FubenFinalLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
