#pragma once

// The shake screen's message area: a fixed window of the screen through which its text shows, hanging down from the
// window's top-left corner; what grows below the window is cut off, and the area neither scrolls nor takes touches.

#include "engine/scene/Scene.h"

namespace rpg {

class MyMsgLayer final : public engine::Layer {
public:
    /// The window, in the logical screen.
    static constexpr engine::Rect kWindow{140, 85, 770, 160};

    static engine::Ref<MyMsgLayer> create();
    bool init();

    /// What shows through the window; its top-left corner stands at the window's.
    engine::Node* content() const { return content_; }

private:
    engine::Node* content_ = nullptr;
};

}  // namespace rpg
