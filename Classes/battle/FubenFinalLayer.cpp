#include "battle/FubenFinalLayer.h"

#include "engine/scene/Director.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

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
    return panel_.build(*this, [this](engine::Node*) { menuEnterCallback(); });
}

void FubenFinalLayer::initData(const FBDrop& drop, bool win) {
    panel_.fillLines({{kExpText, drop.oriexp}, {kPowerText, drop.power}, {kSilverText, drop.silver}});
    panel_.fillItems({drop.matter1, drop.matter2, drop.matter3});
    panel_.showResult(win ? kWonPicture : kLostPicture);
}

void FubenFinalLayer::menuEnterCallback() {
    // The fight lets its battle sheet go as it leaves the stage.
    engine::Director::instance().popScene();
}

void FubenFinalLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
