#pragma once

// Everything the cultivation screen shows: the player's own cultivation (the four lengths to choose from, the
// countdown with its paid speed-up, the collect button), the two counters of the day, and the other players who are
// cultivating, seated eight to a page, each with a button that interrupts them by a duel.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "growth/GrowthWidgets.h"
#include "growth/StudyRules.h"
#include "ui/Pager.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
}  // namespace engine

namespace rpg {

/// Another player who is cultivating now.
struct Students {
    std::string uid;
    std::string icon;
    std::string level;
    std::string name;
    /// The kind of that player's cultivation, "1" to "4".
    std::string type;
    /// Kept as the server sends it; not shown.
    std::string number;
};

/// The answer's "self": what the player's own cultivation is at. Every member may be missing.
struct StudySelf {
    std::optional<int> gCount;
    std::optional<int> aCount;
    std::optional<int> bCount;
    /// Seconds left; missing while no cultivation runs.
    std::optional<int> time;
    std::optional<int> type;
};

class StudyViewLayer final : public engine::Layer {
public:
    /// The lengths' buttons are tagged from this, kind 1 first.
    static constexpr int kFirstKindTag = 6;
    /// How long an interrupt button rests after a press, and the speed-up button, in seconds.
    static constexpr float kInterruptRest = 10;
    static constexpr float kSpeedUpRest = 1;

    static engine::Ref<StudyViewLayer> create();
    bool init();

    /// The other cultivators, in answer order, and their page drawn.
    void initDatas(std::vector<Students> students);
    /// The counters, the speed-up count and the own cultivation's state.
    void initSelf(const StudySelf& self);
    /// The two counters only.
    void initCount(const StudySelf& self);
    /// Seats the cultivators of the shown page.
    void updateItems();
    /// Chooses a length, 1 to 4.
    void selectItem(int kind);
    /// One second of the countdown.
    void checkTimer();

    void menuDoCallback();
    void menuGetCallback();
    void menuReduceCallback();
    void menuCutCallback(engine::MenuItem& button, const std::string& uid);
    void menuLeftCallback();
    void menuRightCallback();
    void keyBackClicked() override;

    // What the screen shows, for its tests.
    int kind() const { return kind_; }
    int remaining() const { return remaining_; }
    int bCount() const { return bCount_; }
    const Pager& pager() const { return pager_; }
    const std::vector<Students>& students() const { return students_; }
    engine::MenuItemImage* leftArrow() const { return arrows_.back; }
    engine::MenuItemImage* rightArrow() const { return arrows_.forward; }
    engine::MenuItemImage* startButton() const { return start_; }
    engine::MenuItemImage* collectButton() const { return collect_; }
    engine::MenuItemImage* speedUpButton() const { return speedUp_; }
    engine::MenuItemImage* kindButton(int kind) const;
    engine::Layer* runningPanel() const { return running_; }
    engine::Layer* figures() const { return figures_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Label* runningCaption() const { return runningCaption_; }
    engine::Label* gainsLine() const { return gains_; }
    engine::Label* timeLabel() const { return time_; }
    engine::Label* priceLine() const { return price_; }
    engine::Label* firstCounter() const { return firstCounter_; }
    engine::Label* secondCounter() const { return secondCounter_; }

private:
    bool buildKinds(engine::Menu& menu);
    bool buildRunningPanel();
    void showIdle();
    void showOwn(int seconds);
    void showPage();

    PageArrows arrows_;
    engine::MenuItemImage* start_ = nullptr;
    engine::MenuItemImage* collect_ = nullptr;
    engine::MenuItemImage* speedUp_ = nullptr;
    std::vector<engine::MenuItemImage*> kinds_;
    TabGroup kindTabs_;
    engine::Label* pageLabel_ = nullptr;
    engine::Label* runningCaption_ = nullptr;
    engine::Label* gains_ = nullptr;
    engine::Label* time_ = nullptr;
    engine::Label* price_ = nullptr;
    engine::Label* firstCounter_ = nullptr;
    engine::Label* secondCounter_ = nullptr;
    engine::Layer* running_ = nullptr;
    engine::Layer* figures_ = nullptr;

    std::vector<Students> students_;
    Pager pager_{study::kPerPage};
    int kind_ = 0;
    int bCount_ = 0;
    int remaining_ = 0;
};

}  // namespace rpg
