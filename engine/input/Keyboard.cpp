/*
 * Routes typed text and deletions to the one target that holds the keyboard, and drops them when
 * there is none. `target_` changes before any callback runs, so a callback already sees the new
 * state.
 */
#include "engine/input/Keyboard.h"

namespace engine {

Keyboard& Keyboard::instance() {
    static Keyboard* const keyboard = new Keyboard;  // never destroyed: fields may outlive main
    return *keyboard;
}

void Keyboard::attach(TextInputTarget& target) {
    if (target_ == &target) return;
    TextInputTarget* previous = target_;
    target_ = &target;
    if (previous) previous->keyboardDetached();
    // A move from one field to another is not reported, since the keyboard stays open.
    if (!previous && listener_) listener_(true);
}

void Keyboard::detach(TextInputTarget& target) {
    if (target_ != &target) return;
    target_ = nullptr;
    target.keyboardDetached();
    if (listener_) listener_(false);
}

void Keyboard::insertText(std::string_view utf8) {
    if (target_) target_->insertText(utf8);
}

void Keyboard::deleteBackward() {
    if (target_) target_->deleteBackward();
}

}  // namespace engine
