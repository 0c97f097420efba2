#pragma once

// Another player's profile, pushed over the screen that names the player (the town, the hall, the friends list, the
// leaderboards, the arena): it asks for that player's heroes each time it shows, and its layer shows them. Nothing
// here changes the other player.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class OtherInfoLayer;

class OtherInfoScene final : public PopupScreen {
public:
    /// The tutorial step that the exit button completes.
    static constexpr int kExitStep = 700026;

    static engine::Ref<OtherInfoScene> create();
    bool init();
    void onEnter() override;

    /// The player whose profile this is, as decimal text; before the push, for the request goes as it shows.
    void setTarget(const std::string& uid);
    const std::string& target() const { return targetUid_; }

    void menuExitCallback();

    OtherInfoLayer* layer() const { return layer_; }

private:
    void onHeroInfo(JsonReader& answer);

    std::string targetUid_;
    OtherInfoLayer* layer_ = nullptr;
};

}  // namespace rpg
