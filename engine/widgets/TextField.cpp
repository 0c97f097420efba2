/*
 * Keeps the typed text apart from the label that shows it, and has refresh copy the text or the
 * placeholder, with its colour, into the label after each change. A tap that ends on the box
 * attaches the field to the shared keyboard, whose input arrives through insertText and
 * deleteBackward. Lengths are counted in UTF-8 characters, not bytes.
 */
#include "engine/widgets/TextField.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"

namespace engine {

Ref<TextField> TextField::create(const std::string& placeholder, const std::string& font, float fontSize, Size box,
                                 TextAlign align) {
    auto field = std::make_shared<TextField>();
    field->label_ = Label::create(placeholder, font, fontSize, box, align, VerticalAlign::Top);
    if (!field->label_) return nullptr;
    field->label_->setAnchorPoint({0, 0});
    field->label_->setPosition(0, 0);
    field->addChild(field->label_);
    field->placeholder_ = placeholder;
    field->fitsText_ = box.width <= 0 && box.height <= 0;
    // Keeps a field that fits its text at least fontSize wide and high, so that an empty one can
    // still be tapped.
    field->minimum_ = {fontSize, fontSize};
    if (!field->fitsText_) field->setContentSize(box);
    field->refresh();
    return field;
}

TextField::TextField() {
    // Placed by its lower-left corner like a label, not as a full-screen layer.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    setContentSize({});
    setTargetedTouch(0, false);
}

TextField::~TextField() {
    // The keyboard must not keep a field that is gone.
    Keyboard::instance().detach(*this);
}

void TextField::setString(std::string text) {
    text_ = std::move(text);
    if (maxLength_ > 0) {
        // The views point into text_, so the start of the first extra character is the byte length
        // to keep: with a limit of 2, the characters of "aéb" start at bytes 0, 1 and 3, and 3
        // bytes stay.
        const auto characters = utf8Characters(text_);
        if (characters.size() > maxLength_)
            text_.resize(static_cast<std::size_t>(characters[maxLength_].data() - text_.data()));
    }
    refresh();
}

void TextField::setPlaceHolder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refresh();
}

void TextField::setMaxLength(std::size_t characters) {
    maxLength_ = characters;
    // Cuts text that is already too long at once; raising the limit later does not bring it back.
    setString(text_);
}

void TextField::setColor(Color3 color) {
    Layer::setColor(color);
    textColor_ = color;
    refresh();
}

void TextField::setPlaceHolderColor(Color3 color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::refresh() {
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : textColor_);
    if (fitsText_) {
        const Size text = label_->getContentSize();
        setContentSize({std::max(text.width, minimum_.width), std::max(text.height, minimum_.height)});
    }
}

void TextField::attachWithIME() {
    Keyboard::instance().attach(*this);
}

void TextField::detachWithIME() {
    Keyboard::instance().detach(*this);
}

bool TextField::isAttached() const {
    return Keyboard::instance().target() == this;
}

void TextField::insertText(std::string_view utf8) {
    // The return key closes the keyboard.
    const std::size_t end = utf8.find('\n');
    // Text after the line break is dropped; without one, end is npos and substr takes it all.
    const std::string_view typed = utf8.substr(0, end);
    std::string next = text_;
    std::size_t have = utf8Characters(next).size();
    for (std::string_view character : utf8Characters(typed)) {
        if (maxLength_ > 0 && have >= maxLength_) break;
        next += character;
        ++have;
    }
    // A bare return or a full field changes nothing, so onChange_ is not called.
    const bool changed = next != text_;
    text_ = std::move(next);
    refresh();
    if (changed && onChange_) onChange_(*this);
    if (end != std::string_view::npos) detachWithIME();
}

void TextField::deleteBackward() {
    // back() below needs at least one character.
    if (text_.empty()) return;
    const auto characters = utf8Characters(text_);
    text_.resize(static_cast<std::size_t>(characters.back().data() - text_.data()));
    refresh();
    if (onChange_) onChange_(*this);
}

void TextField::onEnter() {
    Layer::onEnter();
}

void TextField::onExit() {
    detachWithIME();
    Layer::onExit();
}

bool TextField::touchBegan(const Touch& touch) {
    if (!isShownAt(touch.location)) return false;
    return Rect({0, 0}, getContentSize()).contains(convertToNodeSpace(touch.location));
}

void TextField::touchEnded(const Touch& touch) {
    // A finger that slid off the box before lifting does not attach the field.
    if (Rect({0, 0}, getContentSize()).contains(convertToNodeSpace(touch.location))) attachWithIME();
}

}  // namespace engine
