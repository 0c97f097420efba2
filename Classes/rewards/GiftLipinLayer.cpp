/*
 * Builds the gift-code tab: a text field over a stretched picture, a claim button and a second
 * button that opens the keyboard. The typed text stays in the field; the claim path reads it,
 * sends it through the data manager and clears it. The keyboard opens from the input button or
 * from a touch that ends in the code box. init has to succeed before any callback runs, as they
 * use codeField_ without a null check.
 */
#include "rewards/GiftLipinLayer.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/widgets/TextField.h"
#include "rewards/ClaimButton.h"

namespace rpg {

namespace {

constexpr engine::Point kPromptAt{210, 330};
constexpr float kPromptSize = 30;
constexpr engine::Point kInputFrameAt{204, 253};
constexpr float kInputFrameScaleX = 1.5f;
constexpr float kInputFrameScaleY = 0.9f;
constexpr engine::Point kFieldAt{240, 260};
constexpr float kFieldSize = 40;
constexpr engine::Point kClaimAt{700, 253};
constexpr engine::Point kInputAt{146, 243};

// Sizes are written as far edge minus near edge: 494 wide and 54 high.
constexpr engine::Rect kCodeBox{216, 256, 710 - 216, 310 - 256};

constexpr int kPrompt = 42067;

}  // namespace

bool inCodeBox(engine::Point at) {
    // Strict comparisons on both axes: (217, 257) is inside, (216, 257) is not.
    return kCodeBox.origin.x < at.x && at.x < kCodeBox.origin.x + kCodeBox.size.width && kCodeBox.origin.y < at.y &&
           at.y < kCodeBox.origin.y + kCodeBox.size.height;
}

engine::Ref<GiftLipinLayer> GiftLipinLayer::create() {
    return engine::makeNode<GiftLipinLayer>();
}

bool GiftLipinLayer::init() {
    if (auto prompt = makeLabel(dataManager().text(kPrompt), kPromptSize, kPromptAt, engine::kBlack))
        addChild(std::move(prompt));
    auto frame = makePicture("CR_name_input_bg.jpg", kInputFrameAt);
    if (!frame) return false;
    frame->setScaleX(kInputFrameScaleX);
    frame->setScaleY(kInputFrameScaleY);
    addChild(std::move(frame));

    auto field = engine::TextField::create("", kFont, kFieldSize);
    if (!field) return false;
    field->setColor(engine::kBlack);
    field->setPosition(kFieldAt);
    // Taken before the move, which leaves the local reference empty.
    codeField_ = field.get();
    addChild(std::move(field));

    auto menu = engine::Menu::create();
    if (auto claim = makeClaimButton(kClaimAt, [this](engine::Node* s) { menuGetCallback(s); }))
        menu->addChild(std::move(claim));
    if (auto input = makeButton("chat_input_normal.png", "chat_input_over.png", kInputAt,
                                [this](engine::Node* s) { menuInputCallback(s); }))
        menu->addChild(std::move(input));
    addChild(std::move(menu));
    return true;
}

void GiftLipinLayer::menuGetCallback(engine::Node*) {
    // The code goes as a value of its own, encoded like any other: a comma or an ampersand cannot change the request.
    dataManager().call(Request::forPlayer("VerifyCodeService.recvGiftpackage", codeField_->getString()));
    codeField_->setString("");
}

void GiftLipinLayer::menuInputCallback(engine::Node*) {
    codeField_->attachWithIME();
}

void GiftLipinLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    // The empty test protects front(); the visibility test keeps a hidden tab from opening the
    // keyboard.
    if (touches.empty() || !isVisible()) return;
    if (inCodeBox(touches.front().location)) codeField_->attachWithIME();
}

}  // namespace rpg
