#pragma once

// The town's small panel about the latest notable reward (an item, a skill, a hero or a master), with a look button
// that opens the screen where it can be used.

#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

namespace rpg {

/// Hidden until the first add; each add replaces what it showed. An id that its table lacks changes nothing. While a
/// story talk holds the town the panel is held back, so that it stands neither over the speaker's portrait nor under
/// the player's taps; it shows again, with whatever came meanwhile, once the talk lets the town go.
class DropViewLayer final : public engine::Layer {
public:
    /// What the look button opens.
    enum Opens { Nothing = 0, HeroScreen = 1, MasterScreen = 2 };

    static engine::Ref<DropViewLayer> create();

    bool init();
    void keyBackClicked() override;

    void addMatter(std::string_view id);
    void addSkill(std::string_view id);
    void addHero(std::string_view id);
    void addMaster(std::string_view id);

    void menuFindCallback();

    /// Hides the panel while `held`, and gives it back as it would otherwise stand once not.
    void holdBack(bool held);
    bool isHeldBack() const { return held_; }

    Opens getType() const { return type_; }
    const engine::Label* getCaption() const { return caption_; }
    const engine::Label* getNameLabel() const { return name_; }
    const engine::Node* getIconHolder() const { return iconHolder_; }

    /// One kind of reward: its table, icon and caption.
    struct Kind;

private:
    void fill(const Kind& kind, std::string_view id);

    engine::Label* caption_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Node* iconHolder_ = nullptr;
    Opens type_ = Nothing;
    bool held_ = false;
    bool shownBeforeHold_ = false;
};

}  // namespace rpg
