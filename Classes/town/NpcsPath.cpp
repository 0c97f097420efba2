/*
 * Runs the scrolling town map: its art layers, portals, story NPC buttons, the hero and the other
 * players. A tap, an NPC button or runTo() sends the hero walking; when he stops, his sprite calls
 * checkPosition(), which opens the NPC he reached or passes him through a portal to switchSence().
 * That rebuilds the area and calls checkAim(), so an automatic walk goes on from area to area
 * until its target is reached. Meanwhile update() scrolls the layers after the hero and keeps the
 * characters in depth order. walkers_ and selectNpc_ are plain pointers into characterLayer_ and
 * must be cleared whenever their characters are removed.
 */
#include "town/NpcsPath.h"

#include <algorithm>
#include <memory>

#include "core/DataManager.h"
#include "core/Messages.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "town/NpcSprite.h"
#include "town/TownDisplay.h"
#include "town/TownRules.h"
#include "ui/AnimatePacker.h"
#include "ui/GuideView.h"

namespace rpg {

namespace {

namespace rules = townrules;

// Children of the map, back to front.
enum Z {
    kFarZ = 0,
    kMiddleZ = 2,
    kGroundZ = 3,
    kPortalZ = 4,
    kNpcMenuZ = 6,
    kTapMarkZ = 7,
    kTrailZ = 8,
    kCharacterZ = 9,
    kLevelEffectZ = 9,
    kTalkZ = 20,
};
// Applied to the far, middle and ground layers, whose children are therefore placed in unscaled
// units.
constexpr float kArtScale = 1.5f;

constexpr engine::Point kHeroStart{500, 70};
constexpr engine::Point kPathingMark{512, 440};
constexpr engine::Point kRingEffect{970, 529};
constexpr int kRingOnDisplayZ = 50;
constexpr int kRingFromLevel = 2;
constexpr int kRingToLevel = 29;

// The area's art, from its sheet.
constexpr engine::Point kFarPicture{0, 101};
constexpr engine::Point kMiddlePictures[] = {{0, 32}, {1024, 32}};
// Side by side: at a scale of 1.5 the second tile starts 1536 map units to the right of the first.
constexpr engine::Point kGroundTiles[] = {{0, 0}, {1024, 0}};
constexpr const char* kAreaFrames[] = {"ft.png", "md.png", "bg.png"};

// Story NPC buttons: standing at this height, their names top to bottom beside them.
constexpr float kNpcY = 160;
constexpr float kNpcDropFromY = 700;
constexpr float kNpcDropSeconds = 0.5f;
constexpr float kNameSize = 26;
constexpr engine::Color3 kNameColor{255, 240, 0};
constexpr engine::Point kNameTop{142, 174};
// Each further piece of the name sits one step lower, so the third is at 174 - 2 * 25 = 124.
constexpr float kNameStep = 25;
constexpr engine::Point kBossBadge{52, 180};

// The tap marker swells and fades where the hero walks to.
constexpr float kTapMarkScale = 0.2f;
// A factor on the starting scale: the marker grows from 0.2 to 0.8 in one second, then fades for
// three.
constexpr float kTapMarkGrowth = 4;
constexpr float kTapMarkGrowSeconds = 1;
constexpr float kTapMarkFadeSeconds = 3;

// Other players come in from the left and leave through the right.
constexpr engine::Point kEntering{50, 30};
// On foot the whole way from kEntering takes 2810 / 200, about 14 seconds.
constexpr engine::Point kLeaving{2860, 30};

// The hero marker rides over the hero's head.
constexpr float kTrailOverHead = 100;

// The opening's hints bounce above the first NPC, then the first fight.
constexpr engine::Point kFirstArrow{660, 237};
constexpr engine::Point kFirstHint{664, 247};
constexpr engine::Point kSecondArrow{1020, 237};
constexpr engine::Point kSecondHint{1024, 247};
constexpr int kHintText = 40199;
constexpr float kHintSize = 22;
constexpr float kHintJumpSeconds = 2;
constexpr float kHintJumpHeight = 30;
// All four jumps fit into kHintJumpSeconds, so one bounce lasts half a second.
constexpr int kHintJumps = 4;
constexpr engine::Point kEntrance{304, 32};
constexpr int kEntranceZ = 150;

constexpr engine::Point kLevelEffectOffset{20, 90};

engine::ParticleConfig trailConfig() {
    engine::ParticleConfig c;
    c.totalParticles = 60;
    c.duration = engine::ParticleConfig::kEndless;
    c.positions = engine::ParticleConfig::Positions::Relative;
    c.gravity = {0, -1};
    c.angle = 90;
    c.angleVariance = 360;
    c.speed = 50;
    c.speedVariance = 10;
    c.tangentialAcceleration = 30;
    c.life = 4;
    c.lifeVariance = 3;
    c.startSize = 16;
    c.startSizeVariance = 10;
    c.endSize = engine::ParticleConfig::kSameAsStart;
    c.startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 1.0f};
    c.endColor = {0.1f, 0.1f, 0.1f, 0.2f};
    c.endColorVariance = {0.1f, 0.1f, 0.1f, 0.2f};
    // 60 particles over a mean life of 4 seconds make 15 a second, which keeps the number alive
    // near the total.
    c.emissionRate = static_cast<float>(c.totalParticles) / c.life;
    c.blend = engine::Blend::Additive;
    return c;
}

engine::Ref<engine::Layer> artLayer() {
    auto layer = engine::Layer::create();
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    layer->setScale(kArtScale);
    return layer;
}

// Gives 0 when no user is loaded, so callers need no test of their own.
int storyOfPlayer() {
    const auto& user = dataManager().user;
    return user ? engine::toInt(user->getStory()) : 0;
}

int levelOfPlayer() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 0;
}

void setX(engine::Node& node, float x) {
    node.setPosition(x, node.getPositionY());
}

// Held weakly, so the map's lifetime is left to its owner and getInstance() returns null once the
// map is gone. Callers have to check for that.
std::weak_ptr<NpcsPath>& instance() {
    static std::weak_ptr<NpcsPath> map;
    return map;
}

}  // namespace

// Reads the area's NPC list, ids parted by '|', and keeps those whose "in" and "out" fit the
// player's story step. It uses no state of the map, so wanderers call it too when they look for a
// place to walk to. An unknown area or an empty list yields no NPCs.
std::vector<NpcsPath::AreaNpc> NpcsPath::presentNpcs(std::string_view area) {
    const auto& session = dataManager();
    const Row scene = session.getConfig(Table::Scene, area);
    std::vector<AreaNpc> present;
    const int story = storyOfPlayer();
    const std::string npcs = scene.text("npcs");
    for (const auto id : engine::split(npcs, '|')) {
        // A "0" in the list names no NPC.
        if (id == "0") continue;
        Row row = session.getConfig(Table::Target, id);
        // An id the target table lacks stands nowhere.
        if (row && rules::storyPresent(row.integer("in"), row.integer("out"), story))
            present.push_back({std::string(id), std::move(row)});
    }
    return present;
}

engine::Ref<NpcsPath> NpcsPath::create() {
    return engine::makeNode<NpcsPath>();
}

NpcsPath* NpcsPath::getInstance() {
    return instance().lock().get();
}

void NpcsPath::setInstance(const engine::Ref<NpcsPath>& map) {
    instance() = map;
}

// Fails without a loaded user, as the hero is built from that record. No area is shown yet when it
// returns; switchSence() has to be called for that, and it counts on the layers and the hero made
// here.
bool NpcsPath::init() {
    auto& session = dataManager();
    if (!session.user) return false;
    setTouchEnabled(true);

    farLayer_ = artLayer();
    middleLayer_ = artLayer();
    groundLayer_ = artLayer();
    portalLayer_ = engine::Layer::create();
    npcMenu_ = engine::Menu::create();
    npcMenu_->setPosition(0, 0);
    addChild(farLayer_, kFarZ);
    addChild(middleLayer_, kMiddleZ);
    addChild(groundLayer_, kGroundZ);
    addChild(portalLayer_, kPortalZ);
    addChild(npcMenu_, kNpcMenuZ);

    trail_ = engine::ParticleSystem::create(
        trailConfig(), engine::TextureCache::instance().load(session.findResPath("ui/EF_path_out.png")));
    if (!trail_) return false;
    trail_->setAutoRemoveOnFinish(true);
    addChild(trail_, kTrailZ);

    characterLayer_ = engine::Layer::create();
    hero_ = NpcSprite::create();
    if (!hero_) return false;
    const VUser& player = *session.user;
    hero_->setNpc(player, true);
    hero_->setPosition(kHeroStart);
    addChild(characterLayer_, kCharacterZ);
    // Only the opening's first step keeps a new hero away until his entrance.
    const int storyGuide = session.getConfig(Table::Story, player.getStory()).integer("guide");
    // For a newcomer this is false: taps do nothing, and the hero and his marker stay hidden until
    // comeintarget() turns all three on.
    controllable_ = !rules::isNewcomer(player.getLevel(), engine::toInt(player.getGold()), storyGuide);
    hero_->setVisible(controllable_);
    trail_->setVisible(controllable_);
    characterLayer_->addChild(hero_, 0, kHeroTag);

    pathingMark_ = engine::Sprite::createWithFrameName("pathing.png");
    if (!pathingMark_) pathingMark_ = engine::Sprite::create();
    pathingMark_->setAnchorPoint({0.5f, 0.5f});
    pathingMark_->setPosition(kPathingMark);
    pathingMark_->setVisible(false);

    animatePacker().loadAnimations(session.findResPath("ui/btn_round_eff.xml"));
    ringEffect_ = engine::Sprite::createWithFrameName("round_eff (1).png");
    if (!ringEffect_) ringEffect_ = engine::Sprite::create();
    ringEffect_->setAnchorPoint({0.5f, 0.5f});
    ringEffect_->setPosition(kRingEffect);
    // Attached to the display and not to this layer, so it stays in place while the map scrolls.
    if (auto* display = TownDisplay::getInstance()) display->addChild(ringEffect_, kRingOnDisplayZ);
    talkLayer_ = engine::Layer::create();
    addChild(talkLayer_, kTalkZ);
    refreshRing();

    animatePacker().loadAnimations(session.findResPath("ui/effect_sj.xml"));
    session.autoWalking = false;
    // Marks that no area has been entered. switchSence() skips portals leading to 0 or below, so
    // the first area never counts as a return through a portal.
    session.sceneId = "0";
    scheduleUpdate();
    return true;
}

// Shows the ring for levels 2 to 29, both included. Without a user the level counts as 0 and the
// ring hides. If the animation is missing the ring still appears, but stands still.
void NpcsPath::refreshRing() {
    ringEffect_->stopAllActions();
    const int level = levelOfPlayer();
    if (level < kRingFromLevel || level > kRingToLevel) {
        ringEffect_->setVisible(false);
        return;
    }
    if (auto animate = animatePacker().getAnimate("btn_round_eff"))
        ringEffect_->runAction(engine::RepeatForever::create(animate));
    ringEffect_->setVisible(true);
}

// Characters higher up the map are farther away and must be drawn first. The children are usually
// in order already, so one pass checks that and the sorting is done just when it fails.
void NpcsPath::sortByDepth() {
    // The lists keep their room, so that a frame of the town allocates nothing.
    depthNodes_.clear();
    depthYs_.clear();
    bool sorted = true;
    for (const auto& child : characterLayer_->getChildren()) {
        // With heights 70, 30, 50 the third child breaks the order. Equal heights do not, so
        // characters on one line keep their places and do not flicker.
        if (!depthYs_.empty() && child->getPositionY() > depthYs_.back()) sorted = false;
        depthNodes_.push_back(child.get());
        depthYs_.push_back(child->getPositionY());
    }
    if (sorted) return;
    rules::depthOrder(depthYs_, depthOrder_);
    depthZs_.clear();
    for (std::size_t rank = 0; rank < depthOrder_.size(); ++rank)
        depthZs_.emplace_back(depthNodes_[depthOrder_[rank]], static_cast<int>(rank));
    characterLayer_->reorderChildren(depthZs_);
}

void NpcsPath::update(float) {
    const engine::Point hero = hero_->getPosition();
    // Done before the early return below, because others may have walked while the hero stood
    // still.
    sortByDepth();
    if (hero.x == lastHeroX_ && hero.y == lastHeroY_) return;

    trail_->setPosition(hero.x, hero.y + kTrailOverHead + hero_->lift());
    if (hero.x != lastHeroX_) {
        // When follow() gives nothing, the layers stay where they are.
        if (const auto scroll = rules::follow(hero.x, getPositionX())) {
            setX(*this, scroll->layerX);
            // Just the tile tagged 1 is moved here; switchSence() hands out the tags.
            if (auto* tile = groundLayer_->getChildByTag(1)) setX(*tile, scroll->groundTileX);
            setX(*middleLayer_, scroll->middleX);
            setX(*farLayer_, scroll->farX);
        }
    }
    lastHeroX_ = hero.x;
    lastHeroY_ = hero.y;
}

// Ends the automatic mode but not the walk itself: the hero goes on to his present target unless a
// new walk replaces it.
void NpcsPath::hidePathing() {
    dataManager().autoWalking = false;
    pathingMark_->setVisible(false);
}

// Handles a tap in a fixed order: it ends automatic walking, closes the open buttons, then looks
// for a character under the finger, and walks if there is none. Picking a player therefore never
// moves the hero.
void NpcsPath::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (!controllable_ || touches.empty()) return;
    const engine::Point tap = touches.front().location;

    hidePathing();
    if (selectNpc_ != nullptr) {
        selectNpc_->closeTool();
        selectNpc_ = nullptr;
    }
    // runTo() hid the ring for the automatic walk; a tap ends that walk and brings it back.
    if (!ringEffect_->isVisible()) refreshRing();

    const float layerX = getPositionX();
    for (const auto& child : characterLayer_->getChildren()) {
        auto* character = dynamic_cast<NpcSprite*>(child.get());
        // The hero is never picked, nor a player who has walked out and hides.
        if (character == nullptr || character->isOwn() || !character->isVisible()) continue;
        if (!rules::hitsCharacter(character->getPosition(), character->lift(), layerX, tap)) continue;
        character->openTool();
        selectNpc_ = character;
        return;
    }

    // The layer's offset is passed along because the tap is on the screen while the hero walks in
    // map units. A tap that gives no target is dropped.
    const auto walkTo = rules::tapTarget(tap, layerX);
    if (!walkTo) return;
    hero_->runTo(*walkTo);
    if (auto mark = engine::Sprite::createWithFrameName("MN_point_bg.png")) {
        mark->setAnchorPoint({0.5f, 0.5f});
        mark->setScale(kTapMarkScale);
        mark->setPosition(*walkTo);
        mark->runAction(engine::Sequence::create(engine::ScaleBy::create(kTapMarkGrowSeconds, kTapMarkGrowth),
                                                 engine::FadeOut::create(kTapMarkFadeSeconds),
                                                 engine::CallFunc::create([](engine::Node* n) { finishCallback(n); })));
        addChild(mark, kTapMarkZ);
    }
}

// Starts an automatic walk to a point in an area, which may be another one than the present. The
// flag has to be set before checkAim(), which does nothing without it.
void NpcsPath::runTo(int scene, int x, int y) {
    ringEffect_->stopAllActions();
    ringEffect_->setVisible(false);
    dataManager().autoWalking = true;
    pathingMark_->setVisible(true);
    targetScene_ = scene;
    walkTarget_ = {static_cast<float>(x), static_cast<float>(y)};
    checkAim();
}

// Sends the hero on the next leg: towards the x that leads on to the target area, or to the final
// point when nextLegX() has none to give. switchSence() calls it after each change of area, which
// is how the legs are joined.
void NpcsPath::checkAim() {
    if (!dataManager().autoWalking) return;
    const int current = engine::toInt(dataManager().sceneId);
    if (const auto legX = rules::nextLegX(current, targetScene_)) {
        hero_->runTo({*legX, rules::kLegY});
    } else {
        hero_->runTo(walkTarget_);
    }
}

// Called when the hero has stopped, or directly when he already stands by a pressed NPC. NPCs are
// tested before portals and the first one reached ends the search, so standing by an NPC never
// changes the area.
void NpcsPath::checkPosition(engine::Point stop) {
    auto& session = dataManager();
    for (const auto& npc : presentNpcs(session.sceneId)) {
        if (!rules::reachesNpc(static_cast<float>(npc.row.integer("x")), stop)) continue;
        // An automatic walk ends at the NPC without asking the guide; the player has to press the
        // NPC to go on.
        if (session.autoWalking) {
            hidePathing();
            if (session.user && session.user->getStory() == kSecondHintStory) addSecondTalk();
            return;
        }
        auto* guide = GuideView::getInstance();
        if (guide != nullptr && guide->checkGuide(npc.id) == GuideView::kNotTarget) messages().showWord(kNotNowText);
        return;
    }
    // Portals react below this height alone, so walking past one higher up does not leave the
    // area.
    if (stop.y >= rules::kPortalBelowY) return;
    for (const auto& portal : rules::kPortals) {
        const auto* picture = portalLayer_->getChildByTag(portal.tag);
        // A portal that the area does not use has no picture under its tag and is skipped.
        if (picture == nullptr || !rules::insidePortal(picture->getPositionX(), stop.x)) continue;
        switchSence(sceneRow_.text(portal.column));
        return;
    }
}

// Replaces the whole area by the one named `id`; an unknown id is logged and leaves the present
// one as it is. The hero is kept and the other characters are dropped. The steps depend on each
// other: the new sheet must be loaded before pictures are made, and the old sceneId is needed
// until the portals are done.
void NpcsPath::switchSence(const std::string& id) {
    auto& session = dataManager();
    const Row row = session.getConfig(Table::Scene, id);
    if (!row) {
        engine::logMessage("no such town area: ", id);
        return;
    }
    // Decided anew at each change of area. At a low frame rate the far and middle layers stay
    // empty and the area's other players are not asked for.
    showOthers_ = engine::Director::instance().getFrameRate() > kFullModeFrameRate;
    auto& frames = engine::SpriteFrameCache::instance();
    // The pictures below are looked up under the same three names in each area, so the old frames
    // must leave the cache before the new sheet is added.
    for (const char* frame : kAreaFrames) frames.removeSpriteFrameByName(frame);

    // Everyone but the hero stays behind, the open buttons with them.
    selectNpc_ = nullptr;
    // The pointers are dropped before the layer lets go of the characters they point to.
    walkers_.clear();
    // hero_ holds its own reference, so he survives being taken out and can be added again.
    characterLayer_->removeChild(hero_.get(), false);
    characterLayer_->removeAllChildren();
    characterLayer_->addChild(hero_, 0, kHeroTag);

    frames.addSpriteFramesWithFile(session.findResPath("scene/SC_" + row.text("icon") + ".plist"));

    farLayer_->removeAllChildren();
    middleLayer_->removeAllChildren();
    if (showOthers_) {
        session.call(Request::forPlayer("LoginService.getUserRound", id));
        auto far = makePicture("bg.png", kFarPicture);
        if (!far) return;
        farLayer_->addChild(far);
        for (const auto at : kMiddlePictures) {
            auto middle = makePicture("md.png", at);
            if (!middle) return;
            middleLayer_->addChild(middle);
        }
    }
    groundLayer_->removeAllChildren();
    // The tiles get the tags 1 and 2; update() finds the first by its tag.
    for (int tag = 1; const auto at : kGroundTiles) {
        auto tile = makePicture("ft.png", at);
        if (!tile) return;
        groundLayer_->addChild(tile, 0, tag++);
    }

    portalLayer_->removeAllChildren();
    for (const auto& portal : rules::kPortals) {
        const std::string leadsTo = row.text(portal.column);
        if (engine::toInt(leadsTo) <= 0) continue;
        if (auto picture = makePicture("patal.png", portal.picture))
            portalLayer_->addChild(picture, portal.z, portal.tag);
        if (auto name = engine::Sprite::createWithFile(session.findResPath("scene/" + leadsTo + ".png"))) {
            name->setAnchorPoint({0, 0});
            name->setPosition(portal.namePicture);
            portalLayer_->addChild(name, 0);
        }
        // Coming back through the portal that leads where he came from, the hero steps out of it.
        if (!session.sceneId.empty() && session.sceneId == leadsTo) {
            setX(*hero_, portal.arrivalX);
            // update() scrolls just when the remembered x differs from the hero's, so it is
            // replaced before the call. The layers and the marker then fit the arrival at once and
            // not a frame later.
            lastHeroX_ = portal.cameFromX;
            update(0);
            setX(*hero_, portal.settledX);
        }
    }

    sceneRow_ = row;
    // Set after the portals, which compare the area he left with where they lead, and before
    // checkAim() and buildNpcMenu(), which read the new area.
    session.sceneId = id;
    checkAim();
    if (areaEntered_) areaEntered_(id);
    buildNpcMenu();
}

void NpcsPath::buildNpcMenu() {
    npcMenu_->removeAllChildren();
    for (const auto& npc : presentNpcs(dataManager().sceneId)) {
        auto button = makeNpcButton(npc.row, npc.id, npc.row.integer("boss") > 0);
        if (!button) continue;
        button->setPosition(static_cast<float>(npc.row.integer("x")), kNpcY);
        npcMenu_->addChild(button);
    }
}

// Returns null when the picture cannot be loaded, and callers then leave the NPC out. The button's
// name carries the target id. The name pieces and the badge are its children, so they move with
// it, as when it drops in.
engine::Ref<engine::Node> NpcsPath::makeNpcButton(const Row& target, const std::string& id, bool withBadge) {
    const auto& session = dataManager();
    const std::string picture = session.findResPath("npc/stand/npc_" + target.text("iconId") + ".png");
    auto normal = engine::Sprite::createWithFile(picture);
    auto selected = engine::Sprite::createWithFile(picture);
    if (!normal || !selected) return nullptr;
    auto button =
        engine::MenuItemSprite::create(normal, selected, [this](engine::Node* pressed) { menuEnterCallback(pressed); });
    button->setAnchorPoint({0.5f, 0});
    button->setName(id);
    const auto pieces = rules::verticalName(target.text("name"));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::Point at{kNameTop.x, kNameTop.y - kNameStep * static_cast<float>(i)};
        if (auto label = makeLabel(pieces[i], kNameSize, at, kNameColor)) button->addChild(label);
    }
    if (withBadge) {
        if (auto badge = makePicture("boss.png", kBossBadge)) button->addChild(badge);
    }
    return button;
}

// Adds one NPC to the present area without rebuilding the menu: it falls from 700 to 160 in half a
// second. The button lasts until the next buildNpcMenu(), which shows it again if the story then
// allows it.
void NpcsPath::comeIn(std::string_view targetId) {
    const Row row = dataManager().getConfig(Table::Target, targetId);
    if (!row) return;
    auto button = makeNpcButton(row, std::string(targetId), false);
    if (!button) return;
    const auto x = static_cast<float>(row.integer("x"));
    button->setPosition(x, kNpcDropFromY);
    button->runAction(engine::MoveTo::create(kNpcDropSeconds, {x, kNpcY}));
    npcMenu_->addChild(button);
}

void NpcsPath::menuEnterCallback(engine::Node* button) {
    if (dataManager().guiding) return;
    if (auto* guide = GuideView::getInstance(); guide != nullptr && guide->framesIn()) {
        guide->touchesEnded({});
        return;
    }
    talkLayer_->stopAllActions();
    talkLayer_->removeAllChildren();

    const engine::Point hero = hero_->getPosition();
    // No approach means that the hero need not walk. No walk would then end and report his stop,
    // so the position is checked here directly.
    if (const auto approach = rules::npcApproach(button->getPositionX(), hero)) {
        hero_->runTo(*approach);
    } else {
        checkPosition(hero);
    }
}

// Takes a message about another player entering or leaving; one that cannot be parsed is ignored.
// A leaving player walks to the right edge and hides there, but stays in walkers_ until his place
// is needed, he enters again or the area changes.
void NpcsPath::changeNpc(std::string_view descriptor, bool entering) {
    const auto walker = rules::parseDescriptor(descriptor);
    if (!walker) return;
    if (entering) {
        if (!admitWalker(walker->id)) return;
        VUser record;
        record.setID(walker->id);
        record.setModelID(walker->model, dataManager().tables);
        record.setLevel(walker->level);
        record.setCar(walker->car);
        record.setName(walker->name);
        auto character = NpcSprite::create();
        if (!character) return;
        character->setNpc(record, false);
        character->setPosition(kEntering);
        character->autoRun();
        walkers_.push_back(character.get());
        characterLayer_->addChild(character);
        return;
    }
    const int id = engine::toInt(walker->id);
    for (const auto& child : characterLayer_->getChildren()) {
        auto* character = dynamic_cast<NpcSprite*>(child.get());
        if (character == nullptr || character->isOwn() || engine::toInt(character->getRecord().getID()) != id) continue;
        // Set before the walk, as finishCallback() reads it on arrival to hide the character and
        // not let him wander on.
        character->setLeaving(true);
        character->runTo(kLeaving);
    }
}

// For players already in the area: they start at a random point, where changeNpc() lets newcomers
// walk in from the left.
void NpcsPath::addHero(const VUser& record) {
    if (!admitWalker(record.getID())) return;
    auto character = NpcSprite::create();
    if (!character) return;
    character->setNpc(record, false);
    auto& random = engine::Random::shared();
    // Two separate statements fix the order of the draws, which C++ leaves open between the
    // arguments of one call.
    const int r1 = random.next();
    const int r2 = random.next();
    character->setPosition(rules::anywhere(r1, r2));
    character->autoRun();
    walkers_.push_back(character.get());
    characterLayer_->addChild(character);
}

// Decides whether a player may be added and makes room for him. An id already walking is refused,
// so nobody shows twice; one that is on his way out is dropped and may come in afresh. At
// kMaxWalkers the longest present go first, as new ones are added at the back.
bool NpcsPath::admitWalker(std::string_view id) {
    // Ids compare as numbers, as a player's leaving does.
    const int wanted = engine::toInt(id);
    const auto same = std::ranges::find_if(
        walkers_, [wanted](const NpcSprite* walker) { return engine::toInt(walker->getRecord().getID()) == wanted; });
    if (same != walkers_.end()) {
        if (!(*same)->isLeaving()) return false;
        dropWalker(same);
    }
    while (walkers_.size() >= kMaxWalkers) dropWalker(walkers_.begin());
    return true;
}

// The pointer leaves walkers_ and selectNpc_ before the layer gives up the character, so neither
// is left dangling. The erase invalidates the caller's iterator, which must not be used again.
void NpcsPath::dropWalker(std::deque<NpcSprite*>::iterator walker) {
    NpcSprite* gone = *walker;
    walkers_.erase(walker);
    if (selectNpc_ == gone) selectNpc_ = nullptr;
    characterLayer_->removeChild(gone, true);
}

void NpcsPath::updateNpc() {
    if (!dataManager().user) return;
    // A walk under way ends with the old look; the new one stands.
    hero_->stop();
    hero_->setNpc(*dataManager().user, true);
}

void NpcsPath::stopNpc() {
    hero_->stop();
}

void NpcsPath::runLevelEffect() {
    auto effect = engine::Sprite::createWithFrameName("shengji (1).png");
    if (!effect) return;
    effect->setAnchorPoint({0.5f, 0.5f});
    // Taken once, so the effect stays where the hero was if he walks on.
    effect->setPosition(hero_->getPositionX() + kLevelEffectOffset.x, hero_->getPositionY() + kLevelEffectOffset.y);
    auto done = engine::CallFunc::create([](engine::Node* node) { finishCallback(node); });
    if (auto animate = animatePacker().getAnimate("shengji_eff")) {
        effect->runAction(engine::Sequence::create(animate, done));
    } else {
        // Without the animation the effect is removed straight away and does not stay on the map.
        effect->runAction(done);
    }
    addChild(effect, kLevelEffectZ);
}

// Clears up a node that has played out. Leaving the parent comes last, since that may release the
// node.
void NpcsPath::finishCallback(engine::Node* node) {
    node->stopAllActions();
    node->removeAllChildren();
    node->removeFromParent();
}

namespace {

void addHint(engine::Layer& layer, engine::Point arrow, engine::Point hint) {
    // Clears the former hint and its bouncing, so that two hints never overlap.
    layer.stopAllActions();
    layer.removeAllChildren();
    if (auto picture = makePicture("arrow_simple.png", arrow)) layer.addChild(picture);
    if (auto label = makeLabel(dataManager().text(kHintText), kHintSize, hint, engine::kBlack)) layer.addChild(label);
    // The layer itself jumps, which keeps arrow and text together. The offset of {0, 0} ends each
    // round where it began, so repeating it does not drift.
    layer.runAction(
        engine::RepeatForever::create(engine::JumpBy::create(kHintJumpSeconds, {0, 0}, kHintJumpHeight, kHintJumps)));
}

}  // namespace

// Shows the first hint and plays the hero's entrance on the ground layer; control is handed over
// when the animation ends.
void NpcsPath::addFirstTalk() {
    addHint(*talkLayer_, kFirstArrow, kFirstHint);
    auto entrance = makePicture("npc_out (1).png", kEntrance);
    auto animate = animatePacker().getAnimate("create_npc");
    // If a piece is missing the hero appears at once; otherwise a newcomer would stay hidden and
    // unable to move.
    if (!entrance || !animate) {
        comeintarget();
        return;
    }
    groundLayer_->addChild(entrance, kEntranceZ);
    entrance->runAction(engine::Sequence::create(animate, engine::CallFunc::create([this] { comeintarget(); })));
}

void NpcsPath::addSecondTalk() {
    addHint(*talkLayer_, kSecondArrow, kSecondHint);
}

// Undoes the three settings init() makes for a newcomer; for a hero already in control it changes
// nothing.
void NpcsPath::comeintarget() {
    controllable_ = true;
    hero_->setVisible(true);
    trail_->setVisible(true);
}

}  // namespace rpg
