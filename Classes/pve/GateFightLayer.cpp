/*
 * Plays one turn at a time around choice_, which is 0 while no turn is open. Pressing a sign
 * stores it, hides the buttons and sends the request; setResults then stops both hands and
 * animates the outcome, and finishCallback sets everything back for the next turn. A turn that
 * fails goes back through turnFailed instead.
 */
#include "pve/GateFightLayer.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "pve/GateFightClip.h"
#include "pve/GateRules.h"

namespace rpg {

namespace {

constexpr float kBackdropY = 76;
constexpr engine::Size kButtonFrame{250, 80};
constexpr engine::Point kButtonFrameAt{510, 163};

struct SignButton {
    const char* normal;
    const char* pressed;
    engine::Point at;
    void (GateFightLayer::*onTap)();
};
constexpr SignButton kButtons[] = {
    {"btn_guess1_normal.png", "btn_guess1_over.png", {410, 140}, &GateFightLayer::menuOneCallback},
    {"btn_guess2_normal.png", "btn_guess2_over.png", {490, 138}, &GateFightLayer::menuTwoCallback},
    {"btn_guess3_normal.png", "btn_guess3_over.png", {563, 137}, &GateFightLayer::menuSanCallback},
};

constexpr engine::Point kResultAt{400, 320};
constexpr engine::Point kResultRisen{400, 420};

}  // namespace

engine::Ref<GateFightLayer> GateFightLayer::create() {
    return engine::makeNode<GateFightLayer>();
}

bool GateFightLayer::init() {
    auto backdrop = engine::Sprite::createWithFile(dataManager().findResPath("ui/guess_bg.jpg"));
    if (!backdrop) return false;
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, kBackdropY);
    addChild(std::move(backdrop));

    auto buttons = engine::Layer::create();
    buttonLayer_ = buttons.get();
    addChild(std::move(buttons));
    if (auto frame = makePanel("grid_frame.png", kButtonFrame, kButtonFrameAt))
        buttonLayer_->addChild(std::move(frame));
    auto menu = engine::Menu::create();
    if (!menu) return false;
    for (const auto& button : kButtons) {
        auto onTap = button.onTap;
        if (auto item = makeButton(button.normal, button.pressed, button.at,
                                   [this, onTap](engine::Node*) { (this->*onTap)(); }))
            menu->addChild(std::move(item));
    }
    buttonLayer_->addChild(std::move(menu));

    for (const bool own : {true, false}) {
        auto clip = GateFightClip::create();
        if (!clip) return false;
        // Comes before run below, which needs the pictures this makes.
        clip->setSex(own);
        (own ? ownClip_ : rivalClip_) = clip.get();
        addChild(std::move(clip));
    }
    auto results = engine::Layer::create();
    resultLayer_ = results.get();
    addChild(std::move(results));

    ownClip_->run();
    rivalClip_->run();
    return true;
}

void GateFightLayer::choose(int sign) {
    // Kept here because the request does not carry it; setResults needs it to pick the rival's
    // sign.
    choice_ = sign;
    buttonLayer_->setVisible(false);
    dataManager().call(Request::forPlayer("GateService.playGate"));
}

void GateFightLayer::turnFailed() {
    // With no turn open there is nothing to give back.
    if (choice_ == 0) return;
    choice_ = 0;
    buttonLayer_->setVisible(true);
}

void GateFightLayer::setResults(int result) {
    // Also drops a result that arrives with no sign pressed, when choice_ is 0.
    if (!isSign(choice_)) return;
    const Sign own = static_cast<Sign>(choice_);
    const TurnShown shown = showTurn(own, result);
    ownClip_->stopClip(choice_);
    rivalClip_->stopClip(static_cast<int>(shown.rival));

    resultLayer_->removeAllChildren();
    auto image = makePicture(shown.picture, kResultAt);
    // Without a picture there is no animation to end the turn, so it is ended here; otherwise the
    // buttons would stay hidden.
    if (!image) return finishCallback(nullptr);
    // The steps run one after another, 1.0 + 0.5 + 0.3 = 1.8 s, before the buttons return.
    image->runAction(
        engine::Sequence::create(engine::Delay::create(kResultWait), engine::MoveTo::create(kResultRise, kResultRisen),
                                 engine::FadeOut::create(kResultFade),
                                 engine::CallFunc::create([this](engine::Node* target) { finishCallback(target); })));
    resultLayer_->addChild(std::move(image));
}

void GateFightLayer::finishCallback(engine::Node* image) {
    ownClip_->run();
    rivalClip_->run();
    buttonLayer_->setVisible(true);
    choice_ = 0;
    if (image == nullptr) return;
    // The picture goes once its own action has finished.
    auto self = image->self();
    // This is called from within the picture's own action, so the removal is handed to an action
    // of the layer. The captured reference keeps the picture alive until then.
    runAction(engine::CallFunc::create([self] {
        self->stopAllActions();
        self->removeAllChildren();
        self->removeFromParent();
    }));
}

}  // namespace rpg
