#pragma once

// The feedback form: a box to type a suggestion or a problem in, a button that sends it, and a few lines on what to
// write and where else to write to.

#include "engine/scene/Scene.h"

namespace engine {
class TextField;
}  // namespace engine

namespace rpg {

class BugLayer final : public engine::Layer {
public:
    static engine::Ref<BugLayer> create();
    bool init();

    /// Sends what the box holds, whatever it is, and empties the box for the next message.
    void menuTjCallback();
    /// A touch that ends inside the box, edges excluded, opens the keyboard for it.
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    engine::TextField* inputField() const { return inputField_; }

private:
    engine::TextField* inputField_ = nullptr;
};

/// Whether a touch ending at `at` (logical screen) opens the keyboard: strictly inside the typing box.
bool inFeedbackBox(engine::Point at);

}  // namespace rpg
