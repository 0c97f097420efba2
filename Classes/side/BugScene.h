#pragma once

// The feedback screen, pushed over the town: the player types a suggestion or a problem and sends it to the game
// server. It reads nothing of the answer but what every answer shows.

#include "ui/PopupScreen.h"

namespace rpg {

class BugLayer;

class BugScene final : public PopupScreen {
public:
    static engine::Ref<BugScene> create();
    bool init();

    BugLayer* form() const { return form_; }

private:
    BugLayer* form_ = nullptr;
};

}  // namespace rpg
