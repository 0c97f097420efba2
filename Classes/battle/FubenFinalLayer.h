#pragma once

// The panel that ends a dungeon fight: the experience, martial soul and silver that it brought, up to three items,
// the won or lost picture, and the one button that leaves the battle.

#include "battle/ResultPanel.h"
#include "core/VFbPkData.h"
#include "engine/scene/Scene.h"

namespace rpg {

/// Made empty with the fight and parked above the screen; the fight fills it with the report's reward and slides it
/// into view after the last step. It hears the back key for the whole fight.
class FubenFinalLayer final : public engine::Layer {
public:
    /// Null when the battle sheet lacks the background or the exit button.
    static engine::Ref<FubenFinalLayer> create();

    bool init();
    /// Fills the panel; a second call replaces what the first laid.
    void initData(const FBDrop& drop, bool win);
    /// Leaves the battle for the screen beneath the lobby.
    void menuEnterCallback();
    /// The quit box, over the running battle.
    void keyBackClicked() override;

    engine::MenuItem* getExitButton() const { return panel_.exit(); }
    engine::Node* getLinesLayer() const { return panel_.lines(); }
    engine::Node* getItemsLayer() const { return panel_.items(); }

private:
    ResultPanel panel_;
};

}  // namespace rpg
