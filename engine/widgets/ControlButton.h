#pragma once

// A push button with a stretchable background and a title, placed by its centre, that fires when touched down.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

/// The backgrounds are any nodes, usually nine-slices; each is centred in the button and sized to it. The highlighted
/// background shows while a finger is on the button. The button claims a touch on its box through a targeted handler
/// (priority 0 unless set) that swallows, fires `onTouchDown` at once and `onTouchUpInside` on release inside.
class ControlButton : public Layer {
public:
    static Ref<ControlButton> create(Ref<Node> background, Ref<Node> highlighted = nullptr, Ref<Node> title = nullptr);
    /// Backgrounds that are nine-slices of frames of the frame cache, at `preferredSize`; null when a frame it names is
    /// missing. An empty highlighted frame gives no highlight.
    static Ref<ControlButton> createWithFrames(const std::string& normalFrame, const std::string& highlightedFrame,
                                               Size preferredSize, Ref<Node> title = nullptr);
    ControlButton();

    /// Sets the button's size; the backgrounds follow.
    void setPreferredSize(Size size);
    Size getPreferredSize() const { return getContentSize(); }
    void setOnTouchDown(MenuCallback callback) { touchDown_ = std::move(callback); }
    void setOnTouchUpInside(MenuCallback callback) { touchUpInside_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    void setTouchPriority(int priority);
    Node* getTitle() const { return title_.get(); }
    Node* getBackground() const { return background_.get(); }
    /// The normal background's frame name when made from frames, which a scripted driver presses buttons by.
    const std::string& getNormalName() const { return normalName_; }

    void setContentSize(Size size) override;
    void onEnter() override;
    bool touchBegan(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    void layout();
    void setHighlighted(bool highlighted);

    Ref<Node> background_;
    Ref<Node> highlightedBackground_;
    Ref<Node> title_;
    std::string normalName_;
    MenuCallback touchDown_;
    MenuCallback touchUpInside_;
    int buttonPriority_ = 0;
    bool enabled_ = true;
    bool highlighted_ = false;
};

}  // namespace engine
