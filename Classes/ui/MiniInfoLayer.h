#pragma once

// The strip at the top of a pop-up screen with the player's level, name and resources. It also gives its screen the
// back key, which opens the quit box.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

namespace rpg {

/// Shows what the last `updateInfo` read; screens call it after an answer that changed the player.
class MiniInfoLayer final : public engine::Layer {
public:
    /// Where the pop-up screens place the bar: the top of the screen.
    static constexpr engine::Point kPlace{0, 517};

    /// Null when the bar's background frame is not loaded.
    static engine::Ref<MiniInfoLayer> create();

    bool init();
    void keyBackClicked() override;

    /// Reads the logged-in player again; shows nothing for a player not logged in.
    void updateInfo();

    struct Labels {
        engine::Label* name = nullptr;
        engine::Label* level = nullptr;
        engine::Label* gold = nullptr;
        engine::Label* silver = nullptr;
        engine::Label* physical = nullptr;
        engine::Label* power = nullptr;
    };
    const Labels& labels() const { return labels_; }

private:
    Labels labels_;
};

/// What the bar shows of a stamina value: a negative amount reads as "0", any other text as it stands.
std::string shownPhysical(std::string_view physical);

}  // namespace rpg
