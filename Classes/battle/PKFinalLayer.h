#pragma once

// The panel that ends every duel: what the battle brought (experience, martial soul, silver, score, iron and up to
// three items), the result picture, and the one button that leaves the battle. Its exit hands a story battle back to
// the tutorial or the story guide.

#include <string>
#include <vector>

#include "battle/ResultPanel.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

class VPKData;

/// Waits above the screen at (0, 576) until `startShow` fills it and slides it down.
class PKFinalLayer final : public engine::Layer {
public:
    /// Tutorial steps that a lost story battle parks, by the player's level.
    static constexpr int kLostStepHigh = 700070;    // above level 14, with the reason of the loss kept
    static constexpr int kLostStepMiddle = 700012;  // levels 12 to 14
    static constexpr int kLostStepLow = 700001;

    static engine::Ref<PKFinalLayer> create();

    bool init();
    /// The report to show; it outlives the panel.
    void initData(const VPKData* report) { report_ = report; }
    /// Fills the panel from the report and slides it into view; a second call rebuilds it.
    void startShow();
    /// The exit: a story battle's result goes to the tutorial or the story, then the battle closes.
    void menuEnterCallback();

    engine::MenuItem* getExitButton() const { return panel_.exit(); }
    engine::Node* getLinesLayer() const { return panel_.lines(); }
    engine::Node* getItemsLayer() const { return panel_.items(); }
    engine::Label* getEmptyLabel() const { return empty_; }

private:
    const VPKData* report_ = nullptr;
    ResultPanel panel_;
    engine::Label* empty_ = nullptr;
};

}  // namespace rpg
