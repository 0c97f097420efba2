/*
 * Offers each touch to the targeted handlers in order, then hands the touches nobody swallowed to
 * the standard ones as one batch. Handlers may register or leave while an event runs, so a removal
 * only nulls the layer pointer, and the indices in use stay valid until the outermost dispatch
 * compacts the list. Additions go to the end and are sorted in when the next outermost touch
 * dispatch starts. Claims live in the handler, swallowed ids in `swallowed_`; both begin at Began
 * and are dropped at Ended or Cancelled.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

namespace {

bool has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Does nothing when the id is absent, so callers need not check first.
void drop(std::vector<int>& ids, int id) {
    std::erase(ids, id);
}

}  // namespace

TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher* const dispatcher = new TouchDispatcher;  // never destroyed: layers may outlive main
    return *dispatcher;
}

// Removed entries have a null layer and never match. The pointer is good only until `handlers_`
// next grows or shrinks.
TouchDispatcher::Handler* TouchDispatcher::find(Layer* layer, bool targeted) {
    for (Handler& handler : handlers_) {
        if (handler.layer == layer && handler.targeted == targeted) return &handler;
    }
    return nullptr;
}

// Registering again replaces the old entry: the layer moves ahead of its equals in priority and
// loses the touches it had claimed.
void TouchDispatcher::addTargeted(Layer& layer, int priority, bool swallows) {
    if (Handler* existing = find(&layer, true)) {
        existing->layer = nullptr;
        dirty_ = true;
    }
    handlers_.push_back({&layer, priority, swallows, true, nextOrder_++, {}});
    unsorted_ = true;
}

void TouchDispatcher::addStandard(Layer& layer) {
    if (find(&layer, false)) return;
    handlers_.push_back({&layer, 0, false, false, nextOrder_++, {}});
    unsorted_ = true;
}

void TouchDispatcher::addKeypad(Layer& layer) {
    if (std::find(keypad_.begin(), keypad_.end(), &layer) == keypad_.end()) keypad_.push_back(&layer);
}

// Leaves `swallowed_` alone, so a swallowed touch stays hidden from the standard listeners. During
// a move, a taker later in the order still gets that same move; an earlier one starts with the
// next event.
void TouchDispatcher::handOver(Layer& from, Layer& to, int touchId) {
    Handler* giver = find(&from, true);
    Handler* taker = find(&to, true);
    if (!giver || !taker || !has(giver->claimed, touchId)) return;
    drop(giver->claimed, touchId);
    if (!has(taker->claimed, touchId)) taker->claimed.push_back(touchId);
}

namespace {

// Bits, so that one call can cover both kinds.
constexpr int kTargeted = 1;
constexpr int kStandard = 2;

}  // namespace

void TouchDispatcher::removeWhere(Layer& layer, int kinds) {
    for (Handler& handler : handlers_) {
        if (handler.layer == &layer && (kinds & (handler.targeted ? kTargeted : kStandard))) {
            handler.layer = nullptr;
            dirty_ = true;
        }
    }
    // Erasing would shift the entries that a running dispatch addresses by index, so it then waits
    // for the end.
    if (!dispatching_) compact();
}

void TouchDispatcher::remove(Layer& layer) {
    removeWhere(layer, kTargeted | kStandard);
}

void TouchDispatcher::removeTargeted(Layer& layer) {
    removeWhere(layer, kTargeted);
}

void TouchDispatcher::removeStandard(Layer& layer) {
    removeWhere(layer, kStandard);
}

void TouchDispatcher::removeKeypad(Layer& layer) {
    std::replace(keypad_.begin(), keypad_.end(), &layer, static_cast<Layer*>(nullptr));
    if (!dispatching_) std::erase(keypad_, nullptr);
}

void TouchDispatcher::reset() {
    handlers_.clear();
    keypad_.clear();
    swallowed_.clear();
    dirty_ = unsorted_ = false;
}

// Erasing keeps the order of the rest, so a sorted list stays sorted.
void TouchDispatcher::compact() {
    if (dirty_) std::erase_if(handlers_, [](const Handler& handler) { return handler.layer == nullptr; });
    dirty_ = false;
    std::erase(keypad_, nullptr);
}

void TouchDispatcher::sortHandlers() {
    // Lower priority first; among equals the later registration first. Standard listeners keep to the same order
    // among themselves; they are asked after every targeted handler anyway.
    std::sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        // With equal priorities, order 7 comes before order 4. No two orders are alike, so the
        // result does not depend on `std::sort` being stable.
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order > b.order;
    });
    unsorted_ = false;
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch>& touches) {
    // A nested call, made from inside a handler, must not move entries under the outer loop.
    if (!dispatching_) {
        compact();
        if (unsorted_) sortHandlers();
    }
    ++dispatching_;
    // Handlers added by a handler wait for the next event.
    const std::size_t count = handlers_.size();
    std::vector<Touch> unswallowed;
    for (const Touch& touch : touches) {
        bool swallowed = false;
        if (phase == TouchPhase::Began) {
            // An id may come down again without its end having been seen, so old claims are
            // cleared before anyone is asked.
            drop(swallowed_, touch.id);
            for (std::size_t i = 0; i < count; ++i) drop(handlers_[i].claimed, touch.id);
            for (std::size_t i = 0; i < count && !swallowed; ++i) {
                Layer* layer = handlers_[i].layer;
                if (!layer || !handlers_[i].targeted) continue;
                // Read before the call, because the handler may change its registration or make
                // the vector reallocate. `keep` holds a reference to the layer in case it leaves
                // the scene meanwhile.
                const bool swallows = handlers_[i].swallows;
                const Ref<Node> keep = layer->self();
                if (!layer->touchBegan(touch)) continue;
                // A layer that left during `touchBegan` gets no claim, yet its answer still
                // swallows the touch.
                if (handlers_[i].layer == layer) handlers_[i].claimed.push_back(touch.id);
                swallowed = swallows;
            }
            if (swallowed) swallowed_.push_back(touch.id);
        } else {
            swallowed = has(swallowed_, touch.id);
            for (std::size_t i = 0; i < count; ++i) {
                Layer* layer = handlers_[i].layer;
                if (!layer || !handlers_[i].targeted || !has(handlers_[i].claimed, touch.id)) continue;
                const bool swallows = handlers_[i].swallows;
                // The claim goes before the callback, so a `handOver` from inside `touchEnded`
                // finds nothing to pass on.
                if (phase != TouchPhase::Moved) drop(handlers_[i].claimed, touch.id);
                const Ref<Node> keep = layer->self();
                switch (phase) {
                    case TouchPhase::Moved: layer->touchMoved(touch); break;
                    case TouchPhase::Ended: layer->touchEnded(touch); break;
                    default: layer->touchCancelled(touch); break;
                }
                // One that handed the touch over during the move lets it go on to the taker.
                const bool stillClaims = phase != TouchPhase::Moved || has(handlers_[i].claimed, touch.id);
                // A claimer that does not swallow lets the loop go on, as later handlers may have
                // claimed the touch too.
                if (swallows && stillClaims) break;
            }
            // Dropped only after `swallowed` was read, so the end of the touch stays hidden from
            // standard listeners as well.
            if (phase != TouchPhase::Moved) drop(swallowed_, touch.id);
        }
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (!unswallowed.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            Layer* layer = handlers_[i].layer;
            if (!layer || handlers_[i].targeted) continue;
            const Ref<Node> keep = layer->self();
            switch (phase) {
                case TouchPhase::Began: layer->touchesBegan(unswallowed); break;
                case TouchPhase::Moved: layer->touchesMoved(unswallowed); break;
                case TouchPhase::Ended: layer->touchesEnded(unswallowed); break;
                case TouchPhase::Cancelled: layer->touchesCancelled(unswallowed); break;
            }
        }
    }
    --dispatching_;
    if (!dispatching_) compact();
}

void TouchDispatcher::dispatchBackKey() {
    ++dispatching_;
    // Every listener hears it, hidden ones too; one removed by an earlier listener is skipped.
    const std::size_t count = keypad_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Layer* layer = keypad_[i];
        if (!layer) continue;
        const Ref<Node> keep = layer->self();
        layer->keyBackClicked();
    }
    --dispatching_;
    if (!dispatching_) compact();
}

}  // namespace engine
