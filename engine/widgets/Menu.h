#pragma once

// A layer of menu items that claims a finger on one of them and fires it on release.

#include <initializer_list>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

/// Placed by its lower-left corner, at (0, 0) unless moved. It handles its touches through a targeted handler at
/// `kMenuTouchPriority` that swallows, whatever its layer touch switch says. It claims a touch only on a visible,
/// enabled item whose ancestors are all visible and whose spot no clipping ancestor hides; it fires the item when the
/// finger is lifted on it. It may be removed or destroyed by the item's own call-back, or while a finger holds it.
/// Inside a scroll view, a finger that drags off its first spot lets the item go and scrolls the view instead.
class Menu : public Layer {
public:
    static Ref<Menu> create();
    static Ref<Menu> create(std::vector<Ref<MenuItem>> items);
    template <class... Items>
    static Ref<Menu> create(Ref<Items>... items) {
        return create(std::vector<Ref<MenuItem>>{std::move(items)...});
    }
    Menu();

    void setTouchPriority(int priority);
    /// A disabled menu claims nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The item under a point of the logical screen that a touch there would press, if any.
    MenuItem* itemAt(Point world) const;

    void onEnter() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void onExit() override;

private:
    /// Passes a dragging finger to the nearest scroll view around the menu; false when there is none to take it.
    bool handToScroller(const Touch& touch);

    Ref<MenuItem> tracked_;
    int finger_ = -1;  // the touch this menu claimed, or -1
    int menuPriority_ = kMenuTouchPriority;
    bool enabled_ = true;
};

}  // namespace engine
