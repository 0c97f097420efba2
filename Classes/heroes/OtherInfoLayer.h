#pragma once

// Another player's line-up, read only: the heroes on the three line-up places, and for the chosen one its name,
// level, experience, stars, type, attack, defence and hit points, its skills and its equipment. A touch on a hero's
// icon chooses it; the friend button asks the other player to be friends.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace rpg {

class HeroRoster;
class VUser;

class OtherInfoLayer final : public engine::Layer {
public:
    /// Tutorial steps that any touch on the profile completes, and the one that choosing a hero completes.
    static constexpr int kTouchSteps[] = {700023, 700025};
    static constexpr int kPickStep = 700060;

    static engine::Ref<OtherInfoLayer> create();
    OtherInfoLayer();
    ~OtherInfoLayer() override;
    bool init();

    /// The other player, whom the friend request names.
    void setUid(std::string uid) { targetUid_ = std::move(uid); }
    const std::string& uid() const { return targetUid_; }

    /// Shows a roster in place of the one shown: its line-up, and its first hero chosen. An empty roster leaves the
    /// panel empty, with nothing chosen.
    void setRoster(std::unique_ptr<HeroRoster> roster);

    void menuFriendCallback();
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    /// The chosen hero; null before a roster came, or with an empty one.
    const VUser* selected() const { return selected_; }
    engine::Node* heroIcons() const { return heroIcons_; }
    engine::Node* heroNames() const { return heroNames_; }
    engine::Node* heroDecor() const { return heroDecor_; }
    engine::Node* skillIcons() const { return skillIcons_; }
    engine::Node* matterIcons() const { return matterIcons_; }
    engine::Sprite* pointer() const { return pointer_; }
    engine::ProgressBar* expBar() const { return expBar_; }
    engine::Label* nameLabel() const { return nameLabel_; }
    engine::Label* levelLabel() const { return levelLabel_; }
    engine::Label* attackLabel() const { return attackLabel_; }
    engine::Label* hpLabel() const { return hpLabel_; }

private:
    void updateHeros();
    void setTarget(const VUser* hero);
    void updateSkills();
    void updateMatters();

    std::unique_ptr<HeroRoster> roster_;
    std::string targetUid_;
    const VUser* selected_ = nullptr;
    engine::Node* heroIcons_ = nullptr;
    engine::Node* heroNames_ = nullptr;
    engine::Node* heroDecor_ = nullptr;
    engine::Node* skillIcons_ = nullptr;
    engine::Node* matterIcons_ = nullptr;
    engine::Sprite* pointer_ = nullptr;
    engine::ProgressBar* expBar_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* attackLabel_ = nullptr;
    engine::Label* defenseLabel_ = nullptr;
    engine::Label* hpLabel_ = nullptr;
};

}  // namespace rpg
