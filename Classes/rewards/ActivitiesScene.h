#pragma once

// The events screen: the running server events by title, six a page, and the chosen one's page with its reward steps
// to claim. It takes the chat strip in while it is shown.

#include <optional>
#include <vector>

#include "rewards/ActivitiesLayer.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace rpg {

class ActivitiesScene : public PopupScreen {
public:
    static constexpr int kTitlesPerPage = 6;
    /// The page arrows' tags.
    enum Arrow { kBack = 1, kForward = 2 };

    static engine::Ref<ActivitiesScene> create();
    bool init();
    void onEnter() override;

    /// Rebuilds the title buttons of the current title page.
    void updataTitle();
    /// A title was chosen: its event's page is shown.
    void menuVisitCallback(engine::Node* sender);
    /// Turns the title page.
    void menuPageCallback(engine::Node* sender);

    int page() const { return page_; }
    ActivitiesLayer* eventLayer() const { return eventLayer_; }
    engine::Node* titleLayer() const { return titleLayer_; }
    engine::Label* titleLabel() const { return titleLabel_; }
    engine::MenuItem* arrow(Arrow which) const { return which == kBack ? back_ : forward_; }

    /// Reads the events of an answer's "allact"; the reader fails on an event or step that lacks a member.
    static std::vector<ActivitiesLayer::MyStruct> readEvents(const JsonReader& list);

private:
    void willClose() override;
    void onActivities(JsonReader& answer);
    void onClaim(JsonReader& answer);
    void show(int index);
    void updateArrows();

    engine::Sprite* highlight_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Node* titleLayer_ = nullptr;
    ActivitiesLayer* eventLayer_ = nullptr;
    engine::MenuItem* back_ = nullptr;
    engine::MenuItem* forward_ = nullptr;
    int page_ = 0;
};

}  // namespace rpg
