#pragma once

// The tournament bracket: five groups of eight behind five tabs, the paths each player has won, each group's leader
// and the last champion, and a look button on every match that plays its report back.

#include <array>
#include <string>

#include "pvp/PvpRules.h"
#include "ui/PopupScreen.h"

namespace rpg {

class HuashanScene final : public PopupScreen {
public:
    /// One place of a group.
    struct npc {
        std::string uid;
        std::string name;
        std::string iconId;
        std::string level;
        unsigned win = 0;
    };
    using Group = std::array<npc, pvp::kPlaces>;

    static engine::Ref<HuashanScene> create();
    bool init();
    void onEnter() override;

    /// Builds the bracket from the places and the champion's name.
    void setNpcData();
    void menuGroupCallback(int group);
    /// A look button by its tag: 10 g + m asks for match m + 1 of group g + 1; 50 opens the fifth group's finals.
    void menuLookCall(int tag);

    const std::array<Group, pvp::kGroups>& npcs() const { return npcs_; }
    const std::string& championName() const { return championName_; }
    /// The layer of group `g`; null before the bracket is built.
    engine::Node* groupLayer(int g) const { return groupLayers_[static_cast<std::size_t>(g)]; }
    engine::Node* bracket() const { return bracket_; }

protected:
    void requestFailed(const FailedRequest& failure) override;

private:
    void onGroups(JsonReader& answer);
    void onMatch(JsonReader& answer);
    void drawGroup(int g);

    std::array<Group, pvp::kGroups> npcs_{};
    std::array<engine::Node*, pvp::kGroups> groupLayers_{};
    std::array<engine::MenuItem*, pvp::kGroups> tabs_{};
    /// Everything the bracket draws, replaced whole by each answer.
    engine::Node* bracket_ = nullptr;
    std::string championUid_;
    std::string championName_;
    bool requested_ = false;
};

}  // namespace rpg
