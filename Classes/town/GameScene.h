#pragma once

// The scene that holds the game after login: the town map with its heads-up display, story guide and reward panel.
// Every feature screen is pushed over it and popped back to it, so it also handles the answers to the requests that
// screens send as they close, and those of the keep-alive.

#include <memory>
#include <string>

#include "core/ConfigTable.h"
#include "core/Screen.h"
#include "engine/widgets/Label.h"

namespace rpg {

class TownHooks;

/// Made once by the login road and never popped. Main thread only.
class GameScene : public Screen {
public:
    /// The one-second tick of the display's countdowns.
    static constexpr float kTickSeconds = 1;
    /// The town is built this long after the scene is made, so that the loading line shows first.
    static constexpr float kBuildDelaySeconds = 0.03f;
    /// A battle's chat notice goes out this long after its answer.
    static constexpr float kCallDelaySeconds = 2;

    static engine::Ref<GameScene> create();
    GameScene();
    ~GameScene() override;

    /// The loading line and the tables; the town follows shortly.
    bool init();
    void onEnter() override;
    void onExit() override;

    /// Builds the town and enters the player's story area.
    void render();
    /// The display's countdowns.
    void checkPhysical();
    /// Locks or unlocks the town's touches; with `hideDisplay`, the display shows exactly while unlocked.
    void lockMouse(bool lock, bool hideDisplay);
    /// Shows the story task of a story-table row and walks the hero to its target.
    void runTo(const Row& story);
    /// The fade of an area switch and the story marker of the new area.
    void switchSence(const std::string& area);
    /// Sends the chat line of the last battle answer.
    void onCall();

    bool isRendered() const { return rendered_; }
    const std::string& getCallLine() const { return callLine_; }
    engine::Node* getFadeLayer() const { return fadeLayer_.get(); }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void onBattle(JsonReader& answer, bool townDuel);
    void onPlayStory(JsonReader& answer);
    void onUserRound(JsonReader& answer);
    void onHighGift(JsonReader& answer);
    void onBranchFinish(JsonReader& answer);
    void onBranchGift(JsonReader& answer);
    void onDeleteFuben(JsonReader& answer);
    void onOnlinePrise(JsonReader& answer);
    void onGoldNumber(JsonReader& answer);
    void refreshDisplay();
    /// Writes a line on the chat connection.
    void sendChat(const std::string& line);

    bool rendered_ = false;
    std::string callLine_;
    engine::Ref<engine::Layer> fadeLayer_;
    engine::Ref<engine::Label> loadingLabel_;
    std::unique_ptr<TownHooks> hooks_;
};

}  // namespace rpg
