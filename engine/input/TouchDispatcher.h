#pragma once

// Hands touches to the layers of the running scene, and the back key to those that listen for it.

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Touch.h"

namespace engine {

class Layer;

/// Targeted handlers are asked first, one touch at a time: lower priority numbers first, and among equal ones the
/// last registered first. A handler that claims a touch in `touchBegan` receives its moves and its end; one that
/// also swallows hides it from everybody after it. Standard listeners then receive the touches nobody swallowed, in
/// every phase, whatever the priorities. Layers register when they enter the running scene and leave when they exit,
/// which may happen in the middle of a handler: a layer that leaves gets no further phase of its touches.
class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    /// Touches on the logical screen.
    void dispatch(TouchPhase phase, const std::vector<Touch>& touches);
    void dispatchBackKey();

    void addTargeted(Layer& layer, int priority, bool swallows);
    void addStandard(Layer& layer);
    void addKeypad(Layer& layer);
    /// Passes a claimed touch on: `to` gets its later phases in place of `from`, as when a scroll view takes over a
    /// drag that began on a button inside it. `to` must have a targeted handler.
    void handOver(Layer& from, Layer& to, int touchId);
    /// Takes the layer off every touch list.
    void remove(Layer& layer);
    void removeTargeted(Layer& layer);
    void removeStandard(Layer& layer);
    void removeKeypad(Layer& layer);

    /// Forgets every handler and every finger.
    void reset();

private:
    struct Handler {
        Layer* layer;
        int priority;
        bool swallows;
        bool targeted;
        unsigned long order;
        std::vector<int> claimed;  // touch ids this handler claimed
    };
    void sortHandlers();
    void removeWhere(Layer& layer, int kinds);
    void compact();
    Handler* find(Layer* layer, bool targeted);

    std::vector<Handler> handlers_;
    std::vector<Layer*> keypad_;
    std::vector<int> swallowed_;  // touch ids a handler swallowed
    unsigned long nextOrder_ = 0;
    int dispatching_ = 0;
    bool dirty_ = false;
    bool unsorted_ = false;
};

}  // namespace engine
