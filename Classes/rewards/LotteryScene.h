#pragma once

// The lottery wheel, pushed over the town: a ten-sector wheel whose pointer turns to the prize the server drew. A
// single spin uses the day's free spins first; ten or a hundred draws are bought at once after a confirmation. The
// prizes then fly out of the wheel one after another. Two tabs list today's and yesterday's keenest players, and the
// player claims a gift for his own line of yesterday's list.

#include <string>
#include <vector>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Layer;
class MenuItem;
class Sprite;
}  // namespace engine

namespace rpg {

class LotteryScene final : public PopupScreen {
public:
    /// The tabs' tags.
    enum Tab { kToday = 1, kYesterday = 2 };
    /// Seconds from a tap on start to the spin's request, while the lamps blink.
    static constexpr float kSpinDelay = 0.5f;

    static engine::Ref<LotteryScene> create();
    bool init();
    void onEnter() override;

    void menuLotteryCallback();
    void menuTenCallback();
    void menuHunCallback();
    void menuSelectCallback(int tag);
    void menuLingjiangCallback(engine::Node* sender);

    int count() const { return count_; }
    /// The prizes of the last draw still to fly out, the next one last.
    const std::vector<std::string>& drops() const { return drops_; }
    engine::Sprite* pointer() const { return pointer_; }
    engine::Node* lights() const { return lights_; }
    engine::Node* blinkLights() const { return blinkLights_; }
    engine::Node* dropLayer() const { return dropLayer_; }
    engine::Node* todayPage() const { return todayPage_; }
    engine::Node* yesterdayPage() const { return yesterdayPage_; }
    engine::Node* yesterdayList() const { return yesterdayList_; }
    engine::Label* countLabel() const { return countLabel_; }
    engine::MenuItem* startButton() const { return start_; }

protected:
    void requestFailed(const FailedRequest& failure) override;

private:
    void coldCallback();
    void onDraw(JsonReader& answer);
    void onLists(JsonReader& answer);
    void onGift(JsonReader& answer);
    /// A spin of the pointer has ended: the lamps stop and the prizes fly.
    void animateCallback();
    void animateDrop();
    void finishCallback(engine::Node* prize);
    void showCount();
    void confirm(int priceText, const char* price, const char* method);

    int count_ = 0;
    std::vector<std::string> drops_;
    /// Seconds between two prizes of the parade, chosen when the spin ends.
    float prizePause_ = 0;
    engine::Sprite* pointer_ = nullptr;
    engine::Node* lights_ = nullptr;
    engine::Node* blinkLights_ = nullptr;
    engine::Node* dropLayer_ = nullptr;
    engine::Node* todayPage_ = nullptr;
    engine::Node* yesterdayPage_ = nullptr;
    engine::Node* yesterdayList_ = nullptr;
    engine::MenuItem* todayTab_ = nullptr;
    engine::MenuItem* yesterdayTab_ = nullptr;
    engine::MenuItem* start_ = nullptr;
    engine::Label* countLabel_ = nullptr;
};

}  // namespace rpg
