/*
 * Turns a host's events into calls on the TouchDispatcher and the Keyboard, then lets the Director
 * apply a pending scene switch. A WindowTouch carries only the current point, so touches first
 * pass through a table of fingers that are down, which supplies the start and previous points. A
 * finger enters the table at Began and leaves it at Ended or Cancelled.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

struct Finger {
    int id;
    Point start;
    Point last;
};

std::vector<Finger>& fingers() {
    static std::vector<Finger>* const down = new std::vector<Finger>;
    return *down;
}

// With points already logical, a finger that begins at (10, 20) and moves to (15, 20) and then
// (18, 20) reports (15, 20) as previous and (10, 20) as start on the second move.
void dispatch(TouchPhase phase, std::span<const WindowTouch> touches, bool window) {
    const Director& director = Director::instance();
    std::vector<Touch> logical;
    logical.reserve(touches.size());
    for (const WindowTouch& each : touches) {
        const Point at = window ? director.windowToLogical({each.x, each.y}) : Point{each.x, each.y};
        auto finger =
            std::find_if(fingers().begin(), fingers().end(), [&](const Finger& f) { return f.id == each.id; });
        if (phase == TouchPhase::Began) {
            if (finger == fingers().end()) {
                fingers().push_back({each.id, at, at});
                // `push_back` may reallocate, so the iterator is taken afresh.
                finger = fingers().end() - 1;
            } else {
                *finger = {each.id, at, at};
            }
        } else if (finger == fingers().end()) {
            continue;  // a finger that came down before a scene or the dispatcher knew it
        }
        logical.push_back({each.id, at, finger->last, finger->start});
        finger->last = at;
        // The touch in `logical` holds copies, so the entry can go before any handler runs.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) fingers().erase(finger);
    }
    if (logical.empty()) return;
    TouchDispatcher::instance().dispatch(phase, logical);
    // Waits until the handlers have returned, so a scene is not replaced while its own layers are
    // still being called.
    Director::instance().applyPendingSwitch();
}

}  // namespace

void handleTouches(TouchPhase phase, std::span<const WindowTouch> touches) {
    dispatch(phase, touches, true);
}

void handleLogicalTouches(TouchPhase phase, std::span<const WindowTouch> touches) {
    dispatch(phase, touches, false);
}

void handleBackKey() {
    TouchDispatcher::instance().dispatchBackKey();
    Director::instance().applyPendingSwitch();
}

void handleTextInput(std::string_view utf8) {
    Keyboard::instance().insertText(utf8);
    Director::instance().applyPendingSwitch();
}

void handleDeleteBackward() {
    Keyboard::instance().deleteBackward();
    Director::instance().applyPendingSwitch();
}

bool isTextInputActive() {
    return Keyboard::instance().isActive();
}

void setTextInputListener(std::function<void(bool active)> listener) {
    Keyboard::instance().setListener(std::move(listener));
}

}  // namespace engine
