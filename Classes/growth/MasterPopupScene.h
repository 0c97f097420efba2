#pragma once

// The masters screen: the player's masters, whose relation silver and gold raise, and the skills each teaches once
// the relation reaches their need.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class MasterLayer;

class MasterPopupScene final : public PopupScreen {
public:
    static engine::Ref<MasterPopupScene> create();
    bool init();
    void onEnter() override;

    /// The exit button: it closes during any tutorial step, and completes the step that waits for it.
    void menuExitCallback();

    MasterLayer* layer() const { return layer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void onMasterInfo(JsonReader& answer);
    void onAdd(JsonReader& answer);
    void onLearn(JsonReader& answer);

    MasterLayer* layer_ = nullptr;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
