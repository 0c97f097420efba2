#pragma once

// The tutorial: one step at a time, each a row of the guide table, drawn over whatever screen is running (an arrow
// with a caption, a sweeping hand or an NPC's talk box) and holding the player's taps while it shows. The step lives
// in memory only, so each start of the game begins with none.

#include "core/ConfigTable.h"
#include "core/Singleton.h"
#include "engine/scene/Scene.h"
#include "ui/Tutorial.h"

namespace rpg {

/// The screens on which a step is drawn: the "in" column of its row. A screen that owns one calls `redrawAt` with it
/// whenever it has shown its data.
enum class GuideScene : int {
    Town = 1,  // the heads-up display, which holds its feature menu open for the step
    Heroes = 2,
    Repair = 3,
    Shop = 4,
    Rank = 5,
    Home = 6,
    Hotel = 7,
    Tour = 8,
    Tech = 9,
    Branch = 10,
    Gate = 11,
    Skill = 12,
    Drive = 13,
    Master = 14,
    Package = 15,
    Pavilion = 16,
    Study = 17,
    Hall = 18,
    Lake = 19,
    TownNoMenu = 71,  // the heads-up display, menu left alone
};

/// The kinds of step, from the "type" column. Rows of other kinds belong to the story and draw nothing here.
enum class GuideKind : int {
    Arrow = 4,         // a bouncing arrow with a caption at ("play", "fight")
    HandDownLeft = 5,  // a hand that sweeps down and left
    HandLeftUp = 6,    // a hand that sweeps left and up
    Talk = 7,          // an NPC's talk box, "direction" its name and "content" its words
};

/// `Singleton<GuideManager>::getInstance()`, or `guide()`. Made on first use, when it takes over the dialogs' calls
/// to the tutorial, and kept for the process. Main thread only.
///
/// The current step is drawn into one layer that moves onto the running scene each time a step is drawn; pushing
/// another scene leaves the drawing on the scene beneath until the next one is drawn. While a step with an "icon"
/// above 0 is drawn or being left, `DataManager::guiding` holds every gated button but the one the step points at
/// (see `passGuideGate`).
class GuideManager final : public Tutorial {
public:
    /// The tutorial is over.
    static constexpr int kFinished = 0;
    /// `startGuide(kRedraw)` draws the current step again.
    static constexpr int kRedraw = -1;
    /// The z at which the drawing lies on the running scene.
    static constexpr int kLayerZ = 100;
    /// The talk with which the opening story hands over to the town; its end opens the map's first talk.
    static constexpr int kOpeningTalk = 700071;

    GuideManager();
    ~GuideManager() override;
    GuideManager(const GuideManager&) = delete;
    GuideManager& operator=(const GuideManager&) = delete;

    /// Draws step `id` on the running scene. `kFinished` ends the tutorial and lets go of the taps; `kRedraw` draws
    /// the current step again; the current step's own id takes its drawing away and changes nothing else.
    void startGuide(int id) override;
    /// Completes the current step and moves to its "next": drawn at once when it belongs to the same screen, left for
    /// its own screen to draw otherwise. A step without a "next" ends the tutorial.
    void playGuide() override;
    /// The "in" of the current step, or -1 while none is active.
    int checkIn() const;
    /// Draws the current step again when it belongs to `scene`; what a screen calls once it has shown its data.
    void redrawAt(GuideScene scene);

    /// The guide-table id of the current step: `kNoStep`, `kFinished` or a row id.
    int currentStep() const override { return step_; }
    /// Moves to a step without drawing it; its screen draws it when it next redraws the tutorial.
    void setCurrentStep(int step) override { step_ = step; }

    /// Where the current step is drawn; it has no parent while nothing is drawn.
    engine::Layer* getLayer() const { return layer_.get(); }

private:
    void drawArrow(const Row& row);
    void drawHand(engine::Point sweep);
    void drawTalk(const Row& row);

    engine::Ref<engine::Layer> layer_;
    int step_ = kNoStep;
};

inline GuideManager& guide() {
    return Singleton<GuideManager>::getInstance();
}

}  // namespace rpg
