#pragma once

// The bag, pushed over the town: it asks for the player's items, lets the panel use or sell the chosen one, and adds
// what a use yields. Each answer changes the item that its request named.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class PackageLayer;

class PackagePopupScene final : public PopupScreen {
public:
    /// The tutorial step that the exit completes; the exit works at any step.
    static constexpr int kExitStep = 700108;

    static engine::Ref<PackagePopupScene> create();
    bool init();
    void onEnter() override;
    void menuExitCallback();

    PackageLayer* layer() const { return layer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void onInfo(JsonReader& answer);
    void onUse(JsonReader& answer);
    void onSell(JsonReader& answer);
    /// The item that the request in hand named, or "".
    std::string answeredItem() const;

    PackageLayer* layer_ = nullptr;
    std::string answering_;
};

}  // namespace rpg
