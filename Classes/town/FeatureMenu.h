#pragma once

// The display's sliding menu of features: a row of buttons that slides in from the right edge when the main button
// turns, pushing the chat strip down out of its way, and slides back out on the next free tap.

#include <vector>

#include "engine/widgets/Menu.h"

namespace rpg {

/// Lives in the display's main container, closed at first. Main thread only.
class FeatureMenu final : public engine::Menu {
public:
    static constexpr float kSlideSeconds = 0.36f;
    static constexpr float kTurnSeconds = 0.4f;
    /// Where the chat strip stands while the menu is open, and while it is closed.
    static constexpr engine::Point kStripAside{0, -80};
    static constexpr engine::Point kStripHome{0, 0};

    static engine::Ref<FeatureMenu> create();
    bool init();

    /// Puts `entries` in place of the old ones, from the left end one step apart.
    void setEntries(const std::vector<engine::Ref<engine::MenuItem>>& entries);
    int getCount() const { return count_; }

    /// The main button, which turns a full circle each time the menu slides.
    void setMainButton(engine::Node* button) { mainButton_ = button; }

    /// Slides in, and marks the menu open (or, for a tutorial step that holds it open, closed: free taps then leave
    /// it where it is).
    void open(bool markOpen = true);
    /// Slides out and marks the menu closed, whether or not it was open.
    void close();
    bool isMarkedClosed() const { return markedClosed_; }
    void setMarkedClosed(bool closed) { markedClosed_ = closed; }

    engine::Point openPlace() const;
    static engine::Point closedPlace();

private:
    void slide(engine::Point to, float turn, engine::Point strip);

    engine::Node* mainButton_ = nullptr;
    int count_ = 0;
    bool markedClosed_ = true;
};

}  // namespace rpg
