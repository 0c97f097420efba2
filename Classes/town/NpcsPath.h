#pragma once

// The side-scrolling town: the current area's three art layers, its portals and story NPCs, the player's hero and
// the other players walking there. It follows the hero with the camera, turns taps into walks and picks, walks the
// hero through portals towards a target area on its own, and starts the story when the hero reaches an NPC.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

class NpcSprite;
class VUser;

/// One lives in the town, made by the town scene and reached through `getInstance`. An area is a row of the scene
/// table by its id, which `DataManager::sceneId` holds once the area is entered. Main thread only.
class NpcsPath : public engine::Layer {
public:
    /// The hero's tag in the character layer.
    static constexpr int kHeroTag = 1;
    /// The most other players an area keeps. They wander a band about 4,000 wide, and a figure is about 80: fifty
    /// stand side by side, and more would only pile up on one another, at a cost every frame.
    static constexpr std::size_t kMaxWalkers = 50;
    /// Other players and the background layers are shown only above this frame rate.
    static constexpr float kFullModeFrameRate = 15;
    /// The text of an NPC who is not the story's next.
    static constexpr std::string_view kNotNowText = "40478";
    /// The story step at which reaching an NPC on an auto-walk shows the second opening hint.
    static constexpr std::string_view kSecondHintStory = "30002";

    /// A story NPC of an area, by its target-table id.
    struct AreaNpc {
        std::string id;
        Row row;
    };
    /// The NPCs of an area that stand there at the player's story step.
    static std::vector<AreaNpc> presentNpcs(std::string_view area);

    static engine::Ref<NpcsPath> create();
    bool init();

    /// The town's map, or null while there is none.
    static NpcsPath* getInstance();
    /// The town keeps the map as its child; this only remembers it.
    static void setInstance(const engine::Ref<NpcsPath>& map);

    void update(float seconds) override;
    void touchesBegan(const std::vector<engine::Touch>& touches) override;

    /// Starts an auto-walk to (`x`, `y`) of area `scene`, through as many portals as it takes.
    void runTo(int scene, int x, int y);
    /// The next leg of an auto-walk, if one runs.
    void checkAim();
    /// The hero has stopped at `stop`: an NPC there takes over, or a portal there leads on.
    void checkPosition(engine::Point stop);
    /// Builds area `id` and enters it.
    void switchSence(const std::string& id);
    /// A story NPC of the target table drops into the area.
    void comeIn(std::string_view targetId);
    /// Another player of a chat push, "id|model|level|car|name", entered or left the area.
    void changeNpc(std::string_view descriptor, bool entering);
    /// Another player of the area's answer starts wandering here.
    void addHero(const VUser& record);
    /// Rebuilds the hero from the logged-in player, as after a new mount, level or look.
    void updateNpc();
    void stopNpc();
    /// The level-up flourish over the hero.
    void runLevelEffect();
    /// The opening's hints: the first with the hero's entrance, the second at the first fight.
    void addFirstTalk();
    void addSecondTalk();
    /// The entrance is over: the hero shows and takes taps.
    void comeintarget();
    /// A story NPC's button was pressed.
    void menuEnterCallback(engine::Node* button);

    /// Told of each area entered, after the map has built it: the scene's fade and story marker.
    void setAreaListener(std::function<void(const std::string&)> listener) { areaEntered_ = std::move(listener); }

    NpcSprite* getHero() const { return hero_.get(); }
    /// The auto-walk marker, which the town scene puts over the map.
    const engine::Ref<engine::Sprite>& getPathingMark() const { return pathingMark_; }
    engine::Sprite* getRingEffect() const { return ringEffect_.get(); }
    NpcSprite* getSelected() const { return selectNpc_; }
    engine::Node* getCharacterLayer() const { return characterLayer_.get(); }
    engine::Menu* getNpcMenu() const { return npcMenu_.get(); }
    engine::Node* getPortalLayer() const { return portalLayer_.get(); }
    engine::Node* getGroundLayer() const { return groundLayer_.get(); }
    engine::Node* getMiddleLayer() const { return middleLayer_.get(); }
    engine::Node* getFarLayer() const { return farLayer_.get(); }
    engine::Node* getTalkLayer() const { return talkLayer_.get(); }
    engine::ParticleSystem* getTrail() const { return trail_.get(); }
    bool isControllable() const { return controllable_; }
    bool showsOthers() const { return showOthers_; }
    int getTargetScene() const { return targetScene_; }

private:
    /// Makes room for another player of `id`: false when one of that id walks here already. One walking out gives way
    /// to his return; past the bound, the one who came first goes.
    bool admitWalker(std::string_view id);
    void dropWalker(std::deque<NpcSprite*>::iterator walker);
    engine::Ref<engine::Node> makeNpcButton(const Row& target, const std::string& id, bool withBadge);
    /// Runs the round effect while the player's level asks for it.
    void refreshRing();
    void buildNpcMenu();
    void sortByDepth();
    /// Takes a finished one-shot effect away.
    static void finishCallback(engine::Node* node);
    void hidePathing();

    bool showOthers_ = false;
    bool controllable_ = true;
    engine::Point walkTarget_;
    int targetScene_ = 0;
    float lastHeroX_ = 0;
    float lastHeroY_ = 0;
    engine::Ref<engine::Layer> groundLayer_;
    engine::Ref<engine::Layer> middleLayer_;
    engine::Ref<engine::Layer> farLayer_;
    engine::Ref<engine::Layer> portalLayer_;
    engine::Ref<engine::Sprite> pathingMark_;
    engine::Ref<engine::Sprite> ringEffect_;
    engine::Ref<engine::Layer> talkLayer_;
    engine::Ref<engine::Layer> characterLayer_;
    // The depth sort's lists, kept from frame to frame.
    std::vector<engine::Node*> depthNodes_;
    std::vector<float> depthYs_;
    std::vector<std::size_t> depthOrder_;
    std::vector<std::pair<engine::Node*, int>> depthZs_;
    engine::Ref<engine::Menu> npcMenu_;
    engine::Ref<engine::ParticleSystem> trail_;
    Row sceneRow_;
    engine::Ref<NpcSprite> hero_;
    /// The character whose buttons are open; it lives in the character layer until the next area.
    NpcSprite* selectNpc_ = nullptr;
    /// The other players in the character layer, in the order they came.
    std::deque<NpcSprite*> walkers_;
    std::function<void(const std::string&)> areaEntered_;
};

}  // namespace rpg
