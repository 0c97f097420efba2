#pragma once

// The masters screen's layer: the player's masters, six a page, and the chosen one's name, relation and the one or
// two skills it teaches, each on a page of an open book with its learn button. Two tabs, silver and gold, each give
// an add button and a one-key button that raise the relation with the chosen master.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"
#include "growth/MasterRules.h"
#include "ui/Pager.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace engine

namespace rpg {

/// One master of the player: the master-table row it is, and the relation built with it.
struct MasterEntry {
    /// The master's id as the server names it: what the requests send.
    std::string userid;
    /// Its row of the master table.
    Row row;
    std::int64_t relation = 0;
};

/// One gain of an add answer: its kind (1 or less plain, above lucky) and the relation it adds.
struct RelationGain {
    int kind = 0;
    std::string value;
};

class MasterLayer : public engine::Layer {
public:
    /// The requests that the layer's buttons ask of the scene, for the master with that id.
    struct Requests {
        /// Kind 1 silver add, 2 silver one-key, 3 gold add, 4 gold one-key.
        std::function<void(const std::string& userid, int kind)> add;
        /// Skill 1 or 2 of the master.
        std::function<void(const std::string& userid, int skill)> learn;
    };

    enum Tab : std::size_t { Silver = 0, Gold = 1 };

    /// How long an add button rests after a press, whatever the answer.
    static constexpr float kColdSeconds = 0.5F;
    /// The gains' notices follow one another this far apart.
    static constexpr float kNoticeSeconds = 0.5F;

    static engine::Ref<MasterLayer> create(Requests requests);
    bool init(Requests requests);

    /// The learned skills of a list answer, in place of those before.
    void initSkills(const std::vector<std::string>& skills);
    /// The masters of a list answer, in place of those before: the first page, its first master chosen.
    void initDatas(std::vector<MasterEntry> masters);
    /// The gains of an add answer for the master `userid`: one notice each, and its relation raised by their sum. A
    /// master no longer listed changes nothing.
    void add(const std::string& userid, const std::vector<RelationGain>& gains);
    /// A learn answer's skill: learned from now on.
    void addSkill(const std::string& skillId);

    void menuSilverCallback();
    void menuGoldCallback();
    void menuLeftCallback();
    void menuRightCallback();
    void menuAddCallback(engine::MenuItemImage* button, int kind);
    void menuSkillCallback();
    void menuLearnCallback(int skill);
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    bool loaded() const { return loaded_; }
    const std::vector<MasterEntry>& masters() const { return masters_; }
    /// The chosen master, or null.
    const MasterEntry* current() const;
    const LearnedSkills& learned() const { return learned_; }
    const Pager& pager() const { return pager_; }
    std::size_t activeTab() const { return tabs_.active(); }
    bool showingSecond() const { return showingSecond_; }

    engine::Node* listLayer() const { return list_; }
    engine::Node* detailLayer() const { return detail_; }
    engine::Node* page(int skill) const { return skill == 1 ? firstPage_ : secondPage_; }
    engine::Node* panel(Tab tab) const { return tab == Silver ? silverPanel_ : goldPanel_; }
    engine::Sprite* openBook() const { return openBook_; }
    engine::Sprite* selection() const { return selection_; }
    engine::MenuItemImage* tab(Tab tab) const { return tab == Silver ? silverTab_ : goldTab_; }
    engine::MenuItemImage* bookButton(int skill) const { return skill == 1 ? firstBook_ : secondBook_; }
    engine::MenuItemImage* leftArrow() const { return left_; }
    engine::MenuItemImage* rightArrow() const { return right_; }
    /// Kind 1 to 4, as the requests send it.
    engine::MenuItemImage* addButton(int kind) const;
    /// The learn button and the status label of page 1 or 2; null before a master is drawn.
    engine::MenuItemImage* learnButton(int skill) const { return learn_[skill == 1 ? 0 : 1]; }
    engine::Label* statusLabel(int skill) const { return status_[skill == 1 ? 0 : 1]; }
    engine::Label* relationLabel() const { return relation_; }
    engine::Label* pageLabel() const { return pageLabel_; }

private:
    void buildFrames();
    void buildMenu();
    engine::Node* buildPanel(int captionA, int captionB, int addKind, int oneKind);
    void showTab(Tab tab);
    void updateItems();
    void setAddsEnabled(bool enabled);

    // The detail and the skill pages (MasterLayerPages.cpp).
    void setTarget(std::size_t index);
    void showPage(bool second);
    void drawSkill(int skill, const std::string& skillId, int need, int shown);
    void showRelation();

    Requests requests_;
    std::vector<MasterEntry> masters_;
    /// The chosen master's index in `masters_`, or past the end for none.
    std::size_t current_ = 0;
    LearnedSkills learned_;
    Pager pager_{MasterListShape::kRows};
    TabGroup tabs_;
    bool showingSecond_ = false;
    bool loaded_ = false;

    engine::Node* list_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::Node* firstPage_ = nullptr;
    engine::Node* secondPage_ = nullptr;
    engine::Node* silverPanel_ = nullptr;
    engine::Node* goldPanel_ = nullptr;
    engine::Sprite* openBook_ = nullptr;
    engine::Sprite* selection_ = nullptr;
    engine::MenuItemImage* silverTab_ = nullptr;
    engine::MenuItemImage* goldTab_ = nullptr;
    engine::MenuItemImage* firstBook_ = nullptr;
    engine::MenuItemImage* secondBook_ = nullptr;
    engine::MenuItemImage* left_ = nullptr;
    engine::MenuItemImage* right_ = nullptr;
    /// By kind 1 to 4.
    engine::MenuItemImage* adds_[4] = {};
    engine::MenuItemImage* learn_[2] = {};
    engine::Label* status_[2] = {};
    engine::Label* relation_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
};

}  // namespace rpg
