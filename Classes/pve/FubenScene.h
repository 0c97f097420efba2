#pragma once

// The dungeon team lobby: one dungeon at a time with its rewards and stamina cost, the open teams of that dungeon,
// four a page, and, once the player is in a team, its four seats. The lobbies of a team stay in step through the
// chat connection: each change writes a team-room line, and the strip turns the pushes that come back into lobby
// requests whose answers reach the lobby like its own.

#include <string>
#include <vector>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class MenuItemImage;
}  // namespace engine

namespace rpg {

class FubenScene final : public PopupScreen {
public:
    /// An open team of the shown dungeon.
    struct Team {
        std::string name;
        std::string id;
    };
    /// A member of the player's team, in seat order with the empty seats left out.
    struct Member {
        std::string id;
        std::string name;
        std::string level;
        std::string mid;
    };

    /// The call for members works once in this many seconds.
    static constexpr int kCallCoolDown = 30;

    static engine::Ref<FubenScene> create();
    bool init();
    /// Asks for the lobby and takes the chat strip.
    void onEnter() override;

    // The buttons.
    void menuUpCallback();
    void menuDnCallback();
    void menuLeftCallback();
    void menuRightCallback();
    void menuCreateCallback();
    void menuJoinCallback(int teamId);
    void menuBackCallback();
    void menuStartCallback();
    void menuHaoZhaoallback();
    void menuRemoveCallback(int memberId);
    /// The call button's once-a-second tick.
    void check();

    bool inTeam() const { return inTeam_; }
    bool isLeader() const { return isLeader_; }
    int teamPage() const { return teamPage_; }
    int staminaCost() const { return staminaCost_; }
    int coolDown() const { return coolDown_; }
    const std::vector<Team>& teams() const { return teams_; }
    const std::vector<Member>& members() const { return members_; }

    engine::Label* countLabel() const { return countLabel_; }
    engine::Label* coolDownLabel() const { return coolDownLabel_; }
    engine::Node* teamLayer() const { return teamLayer_; }
    engine::Node* memberLayer() const { return memberLayer_; }
    engine::MenuItemImage* prevItem() const { return prevItem_; }
    engine::MenuItemImage* nextItem() const { return nextItem_; }
    engine::MenuItemImage* createItem() const { return createItem_; }
    engine::MenuItemImage* startItem() const { return startItem_; }
    engine::MenuItemImage* leaveItem() const { return leaveItem_; }
    engine::MenuItemImage* callItem() const { return callItem_; }

protected:
    void willClose() override;
    void requestFailed(const FailedRequest& failure) override;

private:
    void onDungeon(JsonReader& answer, bool first);
    void onTeam(JsonReader& answer, const std::string& method);
    void onExitTeam(JsonReader& answer);
    void onReport(JsonReader& answer);

    // What the answers draw.
    void setData(const std::string& mid, const JsonReader& teams);
    void setMenu(const std::string& mid);
    void setList(const JsonReader& list);
    void setCount(const std::string& count);
    void updateTeams();
    void updateMembers();
    /// The dungeon arrows as the shown dungeon allows them.
    void updateArrows();
    void showBrowsing();
    void endCoolDown();

    int maxMid_ = 0;
    bool inTeam_ = false;
    int teamPage_ = 0;
    bool isLeader_ = false;
    int staminaCost_ = 0;
    int coolDown_ = 0;
    engine::Label* countLabel_ = nullptr;
    engine::Label* coolDownLabel_ = nullptr;
    engine::Node* dungeonPanel_ = nullptr;
    engine::Node* teamLayer_ = nullptr;
    engine::Node* memberLayer_ = nullptr;
    engine::MenuItemImage* nextItem_ = nullptr;
    engine::MenuItemImage* prevItem_ = nullptr;
    engine::MenuItemImage* pageLeftItem_ = nullptr;
    engine::MenuItemImage* pageRightItem_ = nullptr;
    engine::MenuItemImage* createItem_ = nullptr;
    engine::MenuItemImage* startItem_ = nullptr;
    engine::MenuItemImage* callItem_ = nullptr;
    engine::MenuItemImage* leaveItem_ = nullptr;
    std::vector<Team> teams_;
    std::vector<Member> members_;
};

}  // namespace rpg
