#pragma once

// The town's story overlay: an NPC's words in a letter-box frame with a portrait, a bouncing marker over the NPC to
// visit next, full-screen captions, and the requests that start a story battle or report a story step as played when
// the hero reaches that NPC.

#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

/// One lives in the town, made when the town is first shown and reached through `getInstance`. It reads the player's
/// story id, the story table, the guide table's story rows and the target table. Main thread only.
///
/// Each row shown is pushed on a stack of ids; finishing a row pops it and shows what follows: the row's "next", the
/// new story step's first row when the story has moved on, or the row beneath on the stack.
class GuideView : public engine::Layer {
public:
    /// The kinds of story row, from the guide table's "type" column.
    enum class Kind : int { Talk = 1, Marker = 2, Caption = 3 };
    /// What `checkGuide` says of the NPC the hero has reached.
    enum Arrival : int { kNotTarget = 0, kTalking = 1, kBattle = 2 };

    /// The story's first row, which also opens the tutorial.
    static constexpr int kOpeningRow = 500001;
    /// The row that points at the town with a hand.
    static constexpr std::string_view kHandRow = "500002";
    /// Rows of these ids are never shown again from the stack.
    static constexpr int kOnceFirst = 600000;
    static constexpr int kOnceLast = 699999;
    /// Seconds between two battle requests from arrivals at the NPC.
    static constexpr float kBattleWaitSeconds = 1;
    /// Seconds after a touch during which the next one is ignored.
    static constexpr float kTouchDebounceSeconds = 0.3f;

    static engine::Ref<GuideView> create();
    bool init();

    /// The town's overlay, or null while there is no town.
    static GuideView* getInstance();
    /// The town keeps the view as its child; this only remembers it.
    static void setInstance(const engine::Ref<GuideView>& view);

    /// Shows the guide row `id`.
    void startGuide(const std::string& id);
    /// The hero has stopped at the NPC of target id `npc`.
    Arrival checkGuide(const std::string& npc);
    /// Finishes the row on screen and shows what follows.
    void doPlayGuide();
    /// Goes on after the story moved on: the row's "next", or the new story step's first row.
    void playGuide();
    /// Drops the row on screen and shows the story step's first row again, as after a lost story battle.
    void hideArrow();
    /// Shows the marker while the player is in the area of its NPC, and hides it elsewhere.
    void switchSence(const std::string& area);
    /// Takes away the portrait, the effects and the marker.
    void clearGuide();
    /// A caption has faded out.
    void finishShow();
    /// Battle requests from arrivals may go out again.
    void finishWaitCallback();
    /// Touches may move the talk on again.
    void canCallback();

    /// The town hides the battle hint at the start of every answer it receives.
    void hideBattleHint();
    bool isBattleHintShown() const;
    /// Set by the town when an answer carries a new story id, so that the end of the talk leads to the new task.
    void setContinue(bool storyMoved) { continue_ = storyMoved; }
    bool getContinue() const { return continue_; }

    /// The guide row last shown.
    const Row& getCurrentRow() const { return row_; }
    const std::vector<std::string>& getShownIds() const { return shown_; }
    /// Whether the letter-box frame is in view or on its way there.
    bool framesIn() const;
    engine::Node* getMarker() const { return marker_.get(); }
    engine::Label* getNameLabel() const { return name_.get(); }
    engine::Label* getTextLabel() const { return text_.get(); }
    engine::Node* getPortraitLayer() const { return portraits_.get(); }
    engine::Node* getEffectsLayer() const { return effects_.get(); }

    void touchesEnded(const std::vector<engine::Touch>& touches) override;

private:
    void showTalk();
    void showMarker();
    void showCaption();
    void slideIn();
    void slideOut();
    void slide(bool in, float seconds, engine::Point lower, engine::Point upper);
    /// Unlocks the town and takes the frame out of view.
    void release();
    /// Whether the story battle's request went out.
    bool requestBattle();
    void startStoryStep();
    void bounceMarker(bool inArea, float height);

    bool canWait_ = true;
    engine::Ref<engine::Layer> portraits_;
    engine::Ref<engine::Layer> effects_;
    engine::Ref<engine::Layer> marker_;
    Row row_;
    std::vector<std::string> shown_;
    engine::Ref<engine::Layer> lowerFrame_;
    engine::Ref<engine::Sprite> markerIcon_;
    engine::Ref<engine::Label> name_;
    engine::Ref<engine::Label> text_;
    engine::Ref<engine::Label> hint_;
    bool debounced_ = false;
    engine::Ref<engine::Sprite> upperFrame_;
    engine::Ref<engine::Sprite> battleHint_;
    bool continue_ = false;
    bool framesIn_ = false;
};

}  // namespace rpg
