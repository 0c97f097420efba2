#pragma once

// The gift pop-up: four tabs (daily gifts, growth tasks, the VIP daily gift, gift codes), one shown at a time. The
// scene asks for the gift state on every entry and is the one answer entry of its four layers.

#include <array>

#include "ui/PopupScreen.h"

namespace rpg {

class GiftGrowLayer;
class GiftHotLayer;
class GiftLipinLayer;
class GiftVipLayer;

class GiftPopupScene : public PopupScreen {
public:
    /// The tabs' tags.
    enum Tab { kDaily = 1, kGrowth = 2, kVip = 3, kCodes = 4 };

    static engine::Ref<GiftPopupScene> create();
    bool init();
    void onEnter() override;

    /// Shows the tab's layer and gives it touches; the chosen tab's button shows its disabled look.
    void menuSelectCallback(engine::Node* sender);

    GiftHotLayer* hotLayer() const { return hotLayer_; }
    GiftGrowLayer* growLayer() const { return growLayer_; }
    GiftVipLayer* vipLayer() const { return vipLayer_; }
    GiftLipinLayer* lipinLayer() const { return lipinLayer_; }

private:
    /// Shows the answer's "info" and refreshes the info bar.
    void showReward(JsonReader& answer);
    void select(int tab);

    std::array<engine::MenuItem*, 4> tabs_{};
    std::array<engine::Layer*, 4> layers_{};
    GiftHotLayer* hotLayer_ = nullptr;
    GiftGrowLayer* growLayer_ = nullptr;
    GiftVipLayer* vipLayer_ = nullptr;
    GiftLipinLayer* lipinLayer_ = nullptr;
};

}  // namespace rpg
