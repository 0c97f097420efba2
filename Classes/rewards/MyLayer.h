#pragma once

// The draggable content of the events page: it follows the finger up and down inside the page's window, springs back
// when released past either end, and hides what lies wholly out of view.

#include "engine/scene/Scene.h"

namespace rpg {

class MyLayer : public engine::Layer {
public:
    /// Where the finger may drag the page: the page's window on the logical screen, edges excluded.
    static constexpr engine::Rect kDragArea{230, 80, 985 - 230, 450 - 80};
    /// Where the page's top stands at rest.
    static constexpr engine::Point kRest{240, 450};

    static engine::Ref<MyLayer> create();
    bool init();

    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

    /// Shows each element whose box reaches into the window, and hides the others.
    void setElementVisible();
    /// Asks for the reward of the step whose claim button was pressed; the answer disables the button.
    void menuGetGiftCallback(engine::Node* sender);
    /// Slides the page to `to` and culls again at the end.
    void slideTo(engine::Point to);

private:
    float beginY_ = 0;
};

}  // namespace rpg
