#pragma once

// The pavilion: the player's pavilion girl and three pages of things to do with her. She goes to work for a reward,
// she performs (five boxes jump, then five pictures show how often her favourite came up, and insight is won), and
// she can be raised to her next level. Work and performance each rest for a while after use, counted down here.

#include <array>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class MenuItem;
class Node;
}  // namespace engine

namespace rpg {

class PavillionPopupScene final : public PopupScreen {
public:
    /// The tabs' tags: the performance page, the work page and the upgrade page.
    enum Page { Performance = 1, Work = 2, Upgrade = 3 };
    /// The performance answer is asked for this long after the button, while the boxes jump; its result shows this
    /// long before the page is ready again.
    static constexpr float kShowSeconds = 2;
    static constexpr float kResultSeconds = 5;

    static engine::Ref<PavillionPopupScene> create();
    bool init();
    void onEnter() override;

    void menuSelectCallback(int page);
    /// The work button.
    void menuDoCallback();
    /// The performance button.
    void menuWorkCallback();
    void menuUpdateCallback();
    /// The once-a-second tick of both rests.
    void checkTimer();

    int favourite() const { return favourite_; }
    int amLeft() const { return amLeft_; }
    int yyLeft() const { return yyLeft_; }
    int amCold() const { return amcold_; }
    engine::MenuItem* tab(int page) const;
    engine::MenuItem* workButton() const { return amButton_; }
    engine::MenuItem* showButton() const { return yyButton_; }
    engine::MenuItem* upButton() const { return upButton_; }
    engine::Node* panel(int page) const;
    engine::Label* amColdLabel() const { return amColdLabel_; }
    engine::Label* amCountLabel() const { return amCountLabel_; }
    engine::Label* yyCountLabel() const { return yyCountLabel_; }
    engine::Label* ganwuLabel() const { return ganwuLabel_; }
    engine::Node* limitLayer() const { return limitLayer_; }
    engine::Node* figureLayer() const { return figureLayer_; }
    engine::Node* nextLayer() const { return nextLayer_; }
    engine::Node* nextFigureLayer() const { return nextFigureLayer_; }
    engine::Node* upTextLayer() const { return upTextLayer_; }
    engine::Node* boxLayer() const { return boxLayer_; }
    engine::Node* favLayer() const { return favLayer_; }

private:
    bool buildPerformancePage();
    bool buildWorkPage();
    bool buildUpgradePage();
    void finishShow();
    void endShow();
    /// Puts the five still boxes in their places, in place of any there are.
    void resetBoxes();
    void setInfo(const JsonReader& girl);
    void writeCounts(bool works, bool shows);

    void onGirl(JsonReader& answer, bool upgrade);
    void onWork(JsonReader& answer);
    void onPerformance(JsonReader& answer);
    void requestFailed(const FailedRequest& failure) override;

    int favourite_ = 1;
    bool loaded_ = false;
    int amLeft_ = 0, yyLeft_ = 0;
    int amcount_ = 0, yycount_ = 0;
    int amLimit_ = 0, yyLimit_ = 0;
    int amcold_ = 0, yycold_ = 0;
    std::array<engine::MenuItem*, 3> tabs_{};
    std::array<engine::Node*, 3> panels_{};
    engine::MenuItem* amButton_ = nullptr;
    engine::MenuItem* yyButton_ = nullptr;
    engine::MenuItem* upButton_ = nullptr;
    engine::Label* amColdLabel_ = nullptr;
    engine::Label* amCountLabel_ = nullptr;
    engine::Label* yyColdLabel_ = nullptr;
    engine::Label* yyCountLabel_ = nullptr;
    engine::Label* ganwuLabel_ = nullptr;
    engine::Node* mainLayer_ = nullptr;
    engine::Node* limitLayer_ = nullptr;
    engine::Node* figureLayer_ = nullptr;
    engine::Node* nextLayer_ = nullptr;
    engine::Node* nextFigureLayer_ = nullptr;
    engine::Node* upTextLayer_ = nullptr;
    engine::Node* topLevelLine_ = nullptr;
    engine::Node* boxLayer_ = nullptr;
    engine::Node* favLayer_ = nullptr;
};

}  // namespace rpg
