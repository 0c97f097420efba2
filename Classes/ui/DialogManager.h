#pragma once

// Short-lived feedback over whatever scene is running: a floating line, a floating reward summary and the opening
// that leads from a battle answer into the duel. It also keeps the town's reward-detail panel.

#include <memory>
#include <string_view>

#include "core/Messages.h"
#include "core/Singleton.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

namespace rpg {

class BattleScene;
class DropViewLayer;
class JsonReader;

/// `Singleton<DialogManager>::getInstance()`, or `dialogs()`. Made on first use, when it takes over the session's
/// messages, and kept for the process. Main thread only.
///
/// Every overlay goes to the scene running at that moment, at z 100, and goes away with it.
class DialogManager final : public Messages {
public:
    /// The z of every overlay that belongs to no particular screen.
    static constexpr int kOverlayZ = 100;
    /// A floating line or summary lives this long, in seconds.
    static constexpr float kFloatSeconds = 1.5f;
    /// The battle opening shows this long before the battle scene is pushed.
    static constexpr float kOpeningSeconds = 0.6f;

    DialogManager();
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    /// The text of a text-table row, floating; the three acknowledged ids open the one-button dialog instead.
    /// An id the table lacks shows nothing.
    void showWord(std::string_view textId) override;
    /// The text as it stands, floating.
    void showNotice(std::string_view text) override;
    void showQuit() override;
    /// A floating summary of a reward object, with its side effects on the panel, the tutorial, the skill bar and
    /// the mount. A member of the wrong shape shows and changes nothing at all.
    void showDrop(const JsonReader& reward);
    /// Plays the opening over the running scene, then pushes `battle`, which already has its report, unless a
    /// battle is running already. Either way the next battle request is let through.
    void showPk(engine::Ref<BattleScene> battle);

    /// Makes the reward-detail panel, hidden at its place in the town; the town adds it to itself and owns it.
    /// A later call replaces it.
    engine::Ref<DropViewLayer> setLayer();
    /// The panel, while the town that holds it lives; null before and after.
    DropViewLayer* getLayer() const { return panel_.lock().get(); }

private:
    std::weak_ptr<DropViewLayer> panel_;
};

inline DialogManager& dialogs() {
    return Singleton<DialogManager>::getInstance();
}

}  // namespace rpg
