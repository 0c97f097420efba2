#pragma once

// The gift codes of the gift pop-up: a field in which the player types a code, and a button that hands it to the
// server, which turns it into a gift.

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class TextField;
}

namespace rpg {

/// Whether a touch that ends at `at` opens the keyboard: the field's box, edges excluded.
bool inCodeBox(engine::Point at);

class GiftLipinLayer : public engine::Layer {
public:
    static engine::Ref<GiftLipinLayer> create();
    bool init();

    /// Sends the code as typed, then empties the field.
    void menuGetCallback(engine::Node* sender);
    void menuInputCallback(engine::Node* sender);
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

    engine::TextField* codeField() const { return codeField_; }

private:
    engine::TextField* codeField_ = nullptr;
};

}  // namespace rpg
