#include "side/BugLayer.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/widgets/TextField.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

constexpr engine::Size kOuterSize{982, 452};
constexpr engine::Point kOuterCentre{515, 305};
constexpr engine::Size kInputFrameSize{635, 235};
constexpr engine::Point kInputFrameCentre{384, 361};
constexpr engine::Point kSubmitAt{536, 163};
constexpr engine::Point kPictureAt{751, 83};
constexpr engine::Point kTitleAt{262, 482};
constexpr float kTitleSize = 32;
constexpr engine::Point kFieldAt{79, 275};
constexpr engine::Size kFieldSize{615, 200};
constexpr float kFieldFontSize = 32;
constexpr float kLineSize = 28;
constexpr float kGuideX = 62;
constexpr float kGuideTop = 206;
constexpr float kGuideStep = 27;
constexpr int kGuideLines = 4;
constexpr engine::Point kNoteAt{62, 98};
/// On the line of the third guidance text, which introduces it.
constexpr engine::Point kAddressAt{200, 152};

/// The box in which a touch opens the keyboard, edges excluded.
constexpr float kBoxLeft = 72, kBoxRight = 702, kBoxBottom = 245, kBoxTop = 473;

// Text ids.
constexpr int kTitle = 42094;
constexpr int kPlaceholder = 42082;
constexpr int kFirstGuide = 42083;
constexpr int kNote = 42095;
/// The customer-service address is a setting of the resource pack, in its text table.
constexpr int kServiceAddress = 42096;

void addLine(engine::Node& parent, const std::string& text, float size, engine::Point at) {
    if (auto label = makeLabel(text, size, at, engine::kBlack)) parent.addChild(std::move(label));
}

}  // namespace

bool inFeedbackBox(engine::Point at) {
    return kBoxLeft < at.x && at.x < kBoxRight && kBoxBottom < at.y && at.y < kBoxTop;
}

engine::Ref<BugLayer> BugLayer::create() {
    return engine::makeNode<BugLayer>();
}

bool BugLayer::init() {
    setKeypadEnabled(true);
    const DataManager& data = dataManager();
    if (auto frame = makePanel("grid_frame.png", kOuterSize, kOuterCentre)) addChild(std::move(frame));
    if (auto frame = makePanel("grid_frame.png", kInputFrameSize, kInputFrameCentre)) addChild(std::move(frame));
    if (auto submit = makeButton("btn_tjjy_normal.png", "btn_tjjy_over.png", kSubmitAt,
                                 [this](engine::Node*) { menuTjCallback(); }))
        addChild(engine::Menu::create(std::move(submit)));
    if (auto picture = makePicture("npc_girl_bg.png", kPictureAt)) addChild(std::move(picture));
    if (auto title = makeLabel(data.text(kTitle), kTitleSize, kTitleAt, engine::kBlack)) {
        title->setAnchorPoint({0.5f, 0});
        addChild(std::move(title));
    }
    if (auto field = engine::TextField::create(data.text(kPlaceholder), kFont, kFieldFontSize, kFieldSize)) {
        field->setColor(engine::kBlack);
        field->setPosition(kFieldAt);
        // The form decides where a touch opens the keyboard, not the field's own box.
        field->clearTargetedTouch();
        inputField_ = field.get();
        addChild(std::move(field));
    }
    for (int i = 0; i < kGuideLines; ++i)
        addLine(*this, data.text(kFirstGuide + i), kLineSize,
                {kGuideX, kGuideTop - kGuideStep * static_cast<float>(i)});
    addLine(*this, data.text(kNote), kLineSize, kNoteAt);
    addLine(*this, data.text(kServiceAddress), kLineSize, kAddressAt);
    setTouchEnabled(true);
    return true;
}

void BugLayer::menuTjCallback() {
    const std::string message = inputField_ != nullptr ? inputField_->getString() : std::string();
    // The message is one value, encoded like any other: a comma or an ampersand in it cannot change the request.
    dataManager().call(Request::forPlayer("SuggestService.insertSuggest", message));
    if (inputField_ != nullptr) inputField_->setString("");
}

void BugLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || inputField_ == nullptr) return;
    if (inFeedbackBox(touches.front().location)) inputField_->attachWithIME();
}

void BugLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
