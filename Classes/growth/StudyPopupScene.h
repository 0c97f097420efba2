#pragma once

// The cultivation screen: the player cultivates for one, four, eight or twenty-four hours for experience and silver,
// may pay to hurry it and collects it at the end; other players cultivating now sit on the left, and a tap on one
// interrupts that player by a duel, which plays at once.

#include "ui/PopupScreen.h"

namespace rpg {

class StudyViewLayer;

class StudyPopupScene final : public PopupScreen {
public:
    static engine::Ref<StudyPopupScene> create();
    bool init();
    /// Asks for the state again each time the screen shows, after an interrupting duel too.
    void onEnter() override;

    /// The one-second tick of the own cultivation's countdown.
    void checkTimer();

    StudyViewLayer* view() const { return view_; }

private:
    void onStudyInfo(JsonReader& answer);
    void onSelf(JsonReader& answer);
    void onFinish(JsonReader& answer);
    void onCut(JsonReader& answer);

    StudyViewLayer* view_ = nullptr;
};

}  // namespace rpg
