#pragma once

// The skill upgrade screen: the player's skills in a grid, and one button that spends martial soul to train the
// chosen one toward its next level, with fireworks when a press completes a level.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class SkillLayer;

class SkillPopupScene final : public PopupScreen {
public:
    static engine::Ref<SkillPopupScene> create();
    bool init();
    void onEnter() override;

    /// The exit button: it waits out a tutorial step, but asks for the list again while nothing has loaded.
    void menuExitCallback();

    SkillLayer* layer() const { return layer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void askList();
    void onSkillInfo(JsonReader& answer);
    void onUpSkill(JsonReader& answer);

    SkillLayer* layer_ = nullptr;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
