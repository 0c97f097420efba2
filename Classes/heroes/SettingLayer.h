#pragma once

// The working surface of the hero screen: the line-up and the bench, the selected hero's values, its equipment or
// skill page beside the bag, and the improve panel. Heroes, skills and items are dragged between them; every move
// is a request, and only the answer, which the scene hands over, moves anything.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"
#include "heroes/HeroRoster.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace rpg {

class JsonReader;
class Request;

/// Made empty by the scene and filled once with `setRoster`; most buttons wait until then. There is
/// one selected hero, whose id every hero request names; with no hero at all the panel is empty and the buttons
/// that act on a hero do nothing.
class SettingLayer final : public engine::Layer {
public:
    /// What is being dragged.
    enum class Drag { None = 0, Hero = 1, Skill = 2, Matter = 3 };

    static engine::Ref<SettingLayer> create();
    bool init();

    /// Takes the heroes, skills and items of the info answer and shows them: the first hero is selected (the first
    /// of the line-up, when it has any), the equipment page first.
    void setRoster(std::unique_ptr<HeroRoster> roster);

    // Redraws.
    /// The line-up and the shown bench page; the selection falls to the first line-up hero when the selected hero
    /// is not in the line-up.
    void updateHeros();
    /// The selected hero's values, level, stars and training cost; an empty panel for null.
    void setTarget(VUser* hero);
    /// The selected hero's worn items (or held skills) and, on their page, the bag page.
    void updateMatters();
    void updateSkills();
    /// The detail area for an item or a skill.
    void setMatter(const VMatter& item);
    void setSkill(const VSkill& skill);
    /// The bag area (true) or the improve panel, which slides in (false).
    void setBag(bool show);

    // The answers, each about the hero that its request named.
    /// A checked list of position changes.
    void updateData(const JsonReader& content);
    /// A star answer: the hero's star rank and star experience, and the player's insight.
    void updateGanwu(std::string_view heroId, int starexp, int star);
    /// A training answer: the hero's level and experience, each when given.
    void updateInfo(std::string_view heroId, std::optional<int> level, std::optional<int> exp);
    /// The hero was dismissed.
    void removeNpc(std::string_view heroId);
    /// A request of the layer came to nothing: its button works again.
    void requestEnded(std::string_view method);

    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesMoved(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    // The buttons.
    void menuLeftCallback();
    void menuRightCallback();
    void menuLockCallback(int lock);
    void menuToolsCallback();
    void menuSkillCallback();
    void menuDnLeftCallback();
    void menuDnRightCallback();
    void menuBetterCallback();
    void menuAddExpCallback();
    void menuAddZZCallback();
    void menuRemoveNpcCallback();
    void menuQimaCallback();

    // What is shown, for those who look at it.
    const HeroRoster* roster() const { return roster_.get(); }
    /// The selected hero, or null when there is none.
    VUser* selected() const;
    const std::string& selectedId() const { return selectedId_; }
    bool onEquipmentPage() const;
    bool isDragging() const { return drag_ != Drag::None; }

    engine::Node* heroIcons() const { return heroIcons_; }
    engine::Node* heroDecor() const { return heroDecor_; }
    engine::Node* matterIcons() const { return matterIcons_; }
    engine::Node* skillIcons() const { return skillIcons_; }
    engine::Node* detailPanel() const { return detailPanel_; }
    engine::Node* improvePanel() const { return improvePanel_; }
    engine::Node* bagCells() const { return bagCells_; }
    engine::Node* morePanel() const { return morePanel_; }
    engine::Node* lessPanel() const { return lessPanel_; }
    engine::Sprite* pointer() const { return pointer_; }
    engine::Sprite* highlight() const { return highlight_; }
    engine::ProgressBar* expBar() const { return expBar_; }
    engine::ProgressBar* starBar() const { return starBar_; }

    struct Labels {
        engine::Label* name = nullptr;
        engine::Label* level = nullptr;
        engine::Label* cost = nullptr;
        engine::Label* star = nullptr;
        engine::Label* ganwu = nullptr;
        engine::Label* attack = nullptr;
        engine::Label* defense = nullptr;
        engine::Label* hp = nullptr;
        engine::Label* body = nullptr;
        engine::Label* force = nullptr;
        engine::Label* sword = nullptr;
    };
    const Labels& labels() const { return labels_; }

    struct Buttons {
        engine::MenuItem* left = nullptr;
        engine::MenuItem* right = nullptr;
        engine::MenuItem* bagLeft = nullptr;
        engine::MenuItem* bagRight = nullptr;
        engine::MenuItem* tools = nullptr;
        engine::MenuItem* skill = nullptr;
        engine::MenuItem* better = nullptr;
        engine::MenuItem* remove = nullptr;
        engine::MenuItem* mount = nullptr;
        engine::MenuItem* addExp = nullptr;
        engine::MenuItem* addStar = nullptr;
        engine::MenuItem* lock1 = nullptr;
        engine::MenuItem* lock2 = nullptr;
    };
    const Buttons& buttons() const { return buttons_; }

private:
    // The fixed layout, by area.
    bool buildHeroPanel();
    bool buildRows();
    bool buildSlots();
    bool buildBag();
    bool buildImprovePanel();

    /// Makes `hero` the selected one; its equipment and skills are drawn again when the selection changes.
    void select(VUser* hero);
    /// Shows one bag page of icons at the six cells; the first entry's details, or the highlight off screen.
    template <class T>
    void drawBagPage(const std::vector<T*>& bag, engine::Node& icons);
    /// The drag copy of a picked icon, at the touch.
    void startDrag(Drag kind, const engine::Sprite& icon, engine::Point at);
    void endDrag();
    /// Sends an action request for the selected hero, with its button held until the answer.
    void sendAction(const Request& request, engine::MenuItem* button);

    std::unique_ptr<HeroRoster> roster_;
    std::string selectedId_;
    int heroPage_ = 0;
    int bagPage_ = 0;
    bool ready_ = false;

    Drag drag_ = Drag::None;
    std::string dragId_;
    engine::Point touchStart_;
    engine::Sprite* dragSprite_ = nullptr;

    engine::Menu* mainMenu_ = nullptr;
    engine::Node* heroIcons_ = nullptr;
    engine::Node* heroNames_ = nullptr;
    engine::Node* heroDecor_ = nullptr;
    engine::Node* lineupFrames_ = nullptr;
    engine::Node* bagCells_ = nullptr;
    engine::Node* morePanel_ = nullptr;
    engine::Node* lessPanel_ = nullptr;
    engine::Node* improvePanel_ = nullptr;
    engine::Node* matterIcons_ = nullptr;
    engine::Node* skillIcons_ = nullptr;
    engine::Node* matterFrames_ = nullptr;
    engine::Node* skillFrames_ = nullptr;
    engine::Node* detailPanel_ = nullptr;
    engine::Node* bagFrames_ = nullptr;
    engine::Sprite* pointer_ = nullptr;
    engine::Sprite* highlight_ = nullptr;
    engine::ProgressBar* expBar_ = nullptr;
    engine::ProgressBar* starBar_ = nullptr;
    Labels labels_;
    Buttons buttons_;
};

}  // namespace rpg
