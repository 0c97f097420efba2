#pragma once

// The shake-phone duels: while the screen is open, every shake of the phone that a look every 2 seconds finds wobbles
// the phone picture and, for 2 ling, asks the server for a duel with a rival met by chance; the outcome is told in a
// line at the top of the message list. When the ling runs out the player is told so and the screen stops looking.

#include <string>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace rpg {

class MyMsgLayer;

class ShakePhoneScene final : public PopupScreen {
public:
    /// How often the shake flag is looked at, in seconds.
    static constexpr float kCheckSeconds = 2.0f;

    static engine::Ref<ShakePhoneScene> create();
    bool init();
    void onEnter() override;

    /// One look at the host's shake flag, which it clears.
    void checkShake();

    int ling() const { return ling_; }
    bool watching() const { return watching_; }
    engine::Label* messageLabel() const { return messageLabel_; }
    engine::Label* hintLabel() const { return hintLabel_; }
    engine::Label* lingLabel() const { return lingLabel_; }
    engine::Sprite* shakeSprite() const { return shakeSprite_; }

private:
    void onInfo(JsonReader& answer);
    void onDuel(JsonReader& answer);
    void showLing();

    int ling_ = 0;
    /// Whether the server has told the ling yet.
    bool lingKnown_ = false;
    bool watching_ = true;
    engine::Label* messageLabel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    engine::Label* lingLabel_ = nullptr;
    engine::Label* costLabel_ = nullptr;
    engine::Sprite* shakeSprite_ = nullptr;
    MyMsgLayer* msgLayer_ = nullptr;
};

}  // namespace rpg
