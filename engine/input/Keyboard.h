#pragma once

// Which text field the keyboard types into.

#include <functional>
#include <string_view>

namespace engine {

/// What typed text goes to.
class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    /// Called when the keyboard goes to another target or closes.
    virtual void keyboardDetached() {}
};

/// One target at a time holds the keyboard.
class Keyboard {
public:
    static Keyboard& instance();

    void attach(TextInputTarget& target);
    /// Lets go only if `target` holds the keyboard.
    void detach(TextInputTarget& target);
    TextInputTarget* target() const { return target_; }
    bool isActive() const { return target_ != nullptr; }
    void setListener(std::function<void(bool active)> listener) { listener_ = std::move(listener); }

    void insertText(std::string_view utf8);
    void deleteBackward();

private:
    TextInputTarget* target_ = nullptr;
    std::function<void(bool)> listener_;
};

}  // namespace engine
