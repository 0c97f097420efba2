#pragma once

// The entry points through which a host hands over fingers, the back key and typed text. Main thread only.
//
// Each call hands the event to the running scene and then applies any scene switch that a handler asked for, so the
// next event already reaches the new scene.

#include <functional>
#include <span>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One finger as a host sees it: window pixels, origin at the top left, y down.
struct WindowTouch {
    int id = 0;
    float x = 0;
    float y = 0;
};

/// Fingers in window pixels; they are converted onto the logical screen.
void handleTouches(TouchPhase phase, std::span<const WindowTouch> touches);
/// The same on the logical screen (origin at the bottom left), as a scripted driver gives them.
void handleLogicalTouches(TouchPhase phase, std::span<const WindowTouch> touches);
/// The phone's back key (Escape on the desktop).
void handleBackKey();
/// Text typed or composed, UTF-8, for the text field that holds the keyboard.
void handleTextInput(std::string_view utf8);
/// The delete key: takes the last character off the field that holds the keyboard.
void handleDeleteBackward();
/// Whether a text field holds the keyboard, so that a host shows its keyboard or input method.
bool isTextInputActive();
/// Told each time a field takes or lets go of the keyboard, so that a host can show or hide its own.
void setTextInputListener(std::function<void(bool active)> listener);

}  // namespace engine
