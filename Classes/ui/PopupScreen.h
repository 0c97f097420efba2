#pragma once

// The shape that every pop-up screen pushed over the town shares: its sprite sheets, the parchment backdrop, the exit
// button, the player's info bar and a tips line, and a close that happens once.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Screen.h"
#include "engine/base/Geometry.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

namespace rpg {

class MiniInfoLayer;
class TipsGuideLayer;

/// What a pop-up screen has of the common frame; a screen keeps one as a constant near the top of its file:
///
///     constexpr PopupLayout kLayout{
///         .sheets = {"ui/hero_popup.plist"},
///         .tips = "42013|42014|42015",
///         .closingRequest = "HeroService.getFight",
///     };
struct PopupLayout {
    /// The screen's sprite sheets under the resource root, loaded as it is built and unloaded as it closes.
    std::array<std::string_view, 3> sheets{};
    /// The full-screen picture under everything, under the resource root.
    /// The picture under everything, under the resource root.
    std::string_view backdrop = "ui/pop_up_bg.jpg";
    /// The player's info bar at the top of the screen.
    bool infoBar = true;
    /// The tips line's "|"-joined text ids; none without.
    std::string_view tips;
    /// Where the exit button stands.
    engine::Point exit{850, 4};
    /// A request with the player id that the screen sends as it closes, for the screen beneath (as a rule the town,
    /// which shows the new combat power); none without.
    std::string_view closingRequest;
};

/// A screen's `init` calls `initPopup` first and then adds its own parts at z 0 or so: the backdrop lies under them,
/// and the exit menu, the tips line and the info bar lie over them, in that order.
///
/// A pop-up closes once: the first tap on exit pops it, and a second tap before the switch, or any later call, does
/// nothing, so the screen beneath is never popped with it. A screen whose exit waits on a tutorial step gives the exit
/// button a call-back of its own that passes the step's gate and then calls `close`.
class PopupScreen : public Screen {
public:
    static constexpr int kBackdropZ = -10;
    /// The exit menu, the tips line and the info bar; overlays (dialogs, the tutorial) stay above at 100.
    static constexpr int kChromeZ = 50;

    /// Unloads the screen's sheets, unless another living pop-up uses them too.
    ~PopupScreen() override;

    /// The exit button's handler. Sends the closing request and pops the screen; its sheets go with it.
    void close();

    /// The menu of the exit button, which a screen may give further buttons.
    engine::Menu* menu() const { return menu_; }
    engine::MenuItem* exitButton() const { return exit_; }
    /// Null when the layout has none.
    MiniInfoLayer* infoBar() const { return infoBar_; }
    TipsGuideLayer* tips() const { return tips_; }

protected:
    /// Loads the sheets and adds the backdrop, the exit button and, as the layout asks, the tips line and the info
    /// bar. False when the backdrop, the exit button or the bar cannot be made.
    bool initPopup(const PopupLayout& layout);

    /// Runs as the screen closes, before its sheets go; a screen that must tell someone it closed does it here.
    virtual void willClose() {}

private:
    PopupLayout layout_;
    /// Full paths of the sheets this screen loaded.
    std::vector<std::string> loadedSheets_;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* exit_ = nullptr;
    MiniInfoLayer* infoBar_ = nullptr;
    TipsGuideLayer* tips_ = nullptr;
    bool closing_ = false;
};

}  // namespace rpg
