#pragma once

// The lake: its map of plots with the player's own at the centre, the player's ling, a button back home, and the
// buttons of the lake's contests, each shown from the level the parameter table sets for it. The map's two requests
// are answered here: the owners of the plots in view, and the duel against a plot's owner.

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

class LakeLayer;

class LakeScene final : public PopupScreen {
public:
    /// The contests' buttons, left to right.
    enum class Feature { XiangYang, PresentMonarch, JieFuJiPin, ShakePhone };

    static engine::Ref<LakeScene> create();
    bool init();
    void onEnter() override;

    void menuHomeCallback();
    void menuXiangYangCallback() {}
    void menuPresentMonarchCallback();
    void menuJieFuJiPinCallback();
    void menuShakePhoneCallback();

    LakeLayer* lakeLayer() const { return lakeLayer_; }
    engine::Label* rowLabel() const { return rowLabel_; }
    engine::Label* colLabel() const { return colLabel_; }
    engine::Label* lingLabel() const { return lingLabel_; }
    int ling() const { return ling_; }
    /// Null when the player's level does not show it.
    engine::MenuItem* featureButton(Feature feature) const { return features_[static_cast<int>(feature)]; }

private:
    void onInfo(JsonReader& answer);
    void onMap(JsonReader& answer);
    void onDuel(JsonReader& answer);
    void showCentre();

    LakeLayer* lakeLayer_ = nullptr;
    engine::Label* rowLabel_ = nullptr;
    engine::Label* colLabel_ = nullptr;
    engine::Label* lingLabel_ = nullptr;
    int ling_ = 0;
    engine::MenuItem* features_[4] = {};
};

}  // namespace rpg
