#pragma once

// The game's one confirmation box: it asks before an action and sends the action's request on confirm, it makes the
// player acknowledge a server message, it is the quit box of the back key, and it lists a received gift.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

class JsonReader;

/// Nothing shows until `show`, and only one shown box is on screen at a time: while one is, `show` drops the new box
/// with its request unsent. The box takes no touches but its buttons', so the screen beneath stays usable.
class DialogViewLayer final : public engine::Layer {
public:
    enum Type {
        /// Two buttons; confirm sends the stored request, if any, and closes.
        TwoButtons = 0,
        /// Confirm only, as a message that needs acknowledging.
        OneButton = 2,
        /// The quit box: confirm ends the game, unless a request is stored, which is sent instead.
        Quit = 3,
    };

    static engine::Ref<DialogViewLayer> create();
    /// The back key's answer on every screen that takes it: the quit box with its question.
    static void showQuit();

    bool init();
    void onEnter() override;
    void onExit() override;

    void setDialog(std::string_view text);
    /// A request body, sent as it stands (the session id follows) when the player confirms.
    void setServer(std::string body);
    /// Any value but the three above behaves as `TwoButtons`.
    void setType(int type);
    /// Adds the box to the running scene, unless another box shows.
    void show();
    /// Turns the box into a gift list of the gift's amounts and first two items. Whether the gift was readable; on
    /// false the box is left as it was and should not be shown.
    bool setGift(const JsonReader& gift);

    void sureCallback();
    void finishCallback();

    const std::string& getRequest() const { return request_; }
    int getType() const { return type_; }

private:
    void releaseFlag();
    void close();

    engine::Label* label_ = nullptr;
    engine::MenuItem* sure_ = nullptr;
    engine::MenuItem* cancel_ = nullptr;
    std::string request_;
    int type_ = TwoButtons;
    bool hasRequest_ = false;
    /// Put on screen by `show`.
    bool shown_ = false;
    /// This box set the session's one-box flag, and clears it when it goes.
    bool holdsFlag_ = false;
};

}  // namespace rpg
