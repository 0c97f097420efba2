#pragma once

// The talk box of a tutorial step: an NPC's portrait, name and words over a darkened screen. A tap anywhere ends the
// talk and moves the tutorial on.

#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"

namespace rpg {

class NpcTalkLayer : public engine::Layer {
public:
    /// The talk's first line is indented by this.
    static constexpr std::string_view kIndent = "        ";

    static engine::Ref<NpcTalkLayer> create();
    bool init();

    /// The NPC's words, indented.
    void setTalk(std::string_view text);
    /// The NPC's name, as it stands.
    void setNpc(std::string_view name);

    engine::Label* getTalkLabel() const { return text_.get(); }
    engine::Label* getNameLabel() const { return name_.get(); }

    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

private:
    engine::Ref<engine::Label> text_;
    engine::Ref<engine::Label> name_;
};

}  // namespace rpg
