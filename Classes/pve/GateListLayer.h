#pragma once

// The list face of the gate: three buttons that start a run at a difficulty, a gold button that buys points, and
// the recruits on offer in two tabs of six, priced by the frame they stand in.

#include "engine/scene/Scene.h"

namespace engine {
class MenuItemImage;
}

namespace rpg {

class GateListLayer final : public engine::Layer {
public:
    /// The tutorial step that a recruit button completes.
    static constexpr int kRecruitStep = 700057;

    static engine::Ref<GateListLayer> create();
    bool init();

    void menuNormalCallback() { startRun(0); }
    void menuHighCallback() { startRun(1); }
    void menuZunCallback() { startRun(2); }
    void menuGoldCallback();
    void menuBuyCallback(int npcId);
    void menuNanCallback() { selectTab(true); }
    void menuNvCallback() { selectTab(false); }

    engine::Node* nanPanel() const { return nanPanel_; }
    engine::Node* nvPanel() const { return nvPanel_; }
    engine::MenuItemImage* nvTab() const { return nvTab_; }

private:
    void startRun(int difficulty);
    void selectTab(bool men);
    void addDifficulties();
    void addOffers();

    engine::Node* nanPanel_ = nullptr;
    engine::Node* nvPanel_ = nullptr;
    engine::MenuItemImage* nanTab_ = nullptr;
    engine::MenuItemImage* nvTab_ = nullptr;
};

}  // namespace rpg
