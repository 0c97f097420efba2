/*
 * Builds a tutorial talk box from a dimmed backdrop, two mirrored dialog halves, a portrait and
 * two labels, then waits for a tap. The setters write straight to the labels that init makes, so
 * init must have run before them. A tap strips the layer and hands control to the guide.
 */
#include "ui/NpcTalkLayer.h"

#include <string>

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

constexpr std::uint8_t kBackdropOpacity = 190;
constexpr engine::Point kLeftDialog{254, 184};
constexpr engine::Point kRightDialog{774, 184};  // mirrored, so it reaches left from here
constexpr engine::Point kPortrait{237, 186};

constexpr float kTalkSize = 24;
constexpr engine::Size kTalkBox{358, 93};
constexpr engine::Point kTalkAt{410, 270};  // its upper-left corner

constexpr float kNameSize = 33;
constexpr engine::Point kNameAt{402, 278};
constexpr engine::Color3 kNameColor{230, 240, 0};

// A picture that cannot be made is left out, and the rest of the box still shows. A scaleX of -1
// mirrors it.
void addPicture(engine::Node& parent, const std::string& frame, engine::Point at, float scaleX = 1) {
    auto picture = makePicture(frame, at);
    if (!picture) return;
    picture->setScaleX(scaleX);
    parent.addChild(picture);
}

}  // namespace

engine::Ref<NpcTalkLayer> NpcTalkLayer::create() {
    return engine::makeNode<NpcTalkLayer>();
}

bool NpcTalkLayer::init() {
    if (auto backdrop = engine::Sprite::createWithFile(dataManager().findResPath("ui/black_bg.jpg"))) {
        backdrop->setAnchorPoint({0, 0});
        backdrop->setOpacity(kBackdropOpacity);
        addChild(backdrop);
    }
    addPicture(*this, "dialog_bg.png", kLeftDialog);
    addPicture(*this, "dialog_bg.png", kRightDialog, -1);

    text_ = engine::Label::create({}, kFont, kTalkSize, kTalkBox, engine::TextAlign::Left);
    // With this anchor the box hangs from kTalkAt: x runs from 410 to 768, and y from 270 down to
    // 177.
    text_->setAnchorPoint({0, 1});
    text_->setPosition(kTalkAt);
    addChild(text_);

    name_ = makeLabel({}, kNameSize, kNameAt, kNameColor);
    addChild(name_);

    addPicture(*this, "npc_bg.png", kPortrait);
    setTouchEnabled(true);
    return true;
}

void NpcTalkLayer::setTalk(std::string_view text) {
    text_->setString(engine::concat(kIndent, text));
}

void NpcTalkLayer::setNpc(std::string_view name) {
    name_->setString(name);
}

void NpcTalkLayer::touchesBegan(const std::vector<engine::Touch>& /*touches*/) {
    // Moving the tutorial on takes this box off the screen; it stays alive until its handler is done.
    const auto keep = self();
    // Off before the guide runs, so that a second tap does not move the tutorial on twice.
    setTouchEnabled(false);
    // The labels leave the tree, but text_ and name_ still hold them, so the setters and getters
    // keep working.
    removeAllChildren();
    guide().playGuide();
}

void NpcTalkLayer::touchesEnded(const std::vector<engine::Touch>& /*touches*/) {}

}  // namespace rpg
