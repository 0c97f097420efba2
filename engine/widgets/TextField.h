#pragma once

// A one-box text input: shows its text or, while empty, its placeholder, and takes typed UTF-8 from the keyboard.

#include <functional>
#include <string>

#include "engine/input/Keyboard.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Label;

/// Anchored at its lower-left corner. A tap on its box attaches it to the keyboard; it lets go when its scene closes
/// or covers it. With a maximum length, typing stops at that many characters.
class TextField : public Layer, public TextInputTarget {
public:
    /// A field in `font` of `fontSize` points. A box of 0 x 0 fits the text.
    static Ref<TextField> create(const std::string& placeholder, const std::string& font, float fontSize, Size box = {},
                                 TextAlign align = TextAlign::Left);
    TextField();
    ~TextField() override;

    const std::string& getString() const { return text_; }
    void setString(std::string text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolder(std::string placeholder);
    /// In characters; 0 for no limit.
    void setMaxLength(std::size_t characters);
    std::size_t getMaxLength() const { return maxLength_; }
    /// Colour of the text; the placeholder shows in a paler one.
    void setColor(Color3 color) override;
    void setPlaceHolderColor(Color3 color);
    /// Called after each change of the text by typing.
    void setOnChange(std::function<void(TextField&)> onChange) { onChange_ = std::move(onChange); }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;

    void insertText(std::string_view utf8) override;
    void deleteBackward() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    void refresh();

    Ref<Label> label_;
    std::string text_;
    std::string placeholder_;
    std::function<void(TextField&)> onChange_;
    std::size_t maxLength_ = 0;
    Color3 placeholderColor_{170, 170, 170};
    Color3 textColor_ = kWhite;
    Size minimum_;
    bool fitsText_ = true;
};

}  // namespace engine
