/*
 * Walks a hero along a horizontal map and turns its position into camera scrolling and battle
 * requests. A tap starts a walk; `update` then reads each frame how far the hero has come, shifts
 * this whole layer against it and compares the step just made with the checkpoints. `lastX_` and
 * `lastY_` hold the end of the previous step, so code that places the hero must set them too.
 * `setAllData` builds a quest's pictures and `setData` places the hero among them. In both, target
 * 10013 means quest 10010, checkpoint 3.
 */
#include "pve/BranchPlayLayer.h"

#include <vector>

#include "battle/PKNpcSprite.h"
#include "core/DataManager.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pve/PveWidgets.h"

namespace rpg {

namespace {

constexpr float kCheckpointX[] = {500, 800, 1400, 2000, 2600};
constexpr float kBeyondX = 3200;

constexpr float kSceneryScale = 1.5f;
constexpr float kBackY = 161;
constexpr float kMidY = 82;
constexpr float kFrontY = 60;
// Tiles lie 1024 apart before the 1.5 scale, so 1536 apart on the map.
constexpr float kTileWidth = 1024;
constexpr int kMidTiles = 2;
constexpr int kFrontTiles = 3;

constexpr float kNpcY = 160;
constexpr float kHeroY = 100;
/// The hero stands this far before the checkpoint ahead.
constexpr float kStandBefore = 150;

// The camera keeps the hero at the middle of the screen, once it is that far in and until the map's end.
constexpr float kMiddle = 512;
constexpr float kMapEnd = 6000;
constexpr float kMidRate = 0.44f;
constexpr float kBackRate = 0.84f;

// Taps: nothing above the top band; none lower than the path.
constexpr float kTapCeiling = 460;
constexpr float kPathTop = 160;

constexpr engine::Point kTopMask{0, 468};
constexpr engine::Point kBottomMask{0, -70};
constexpr engine::Point kGo{770, 385};
constexpr float kBlinkSeconds = 2;
constexpr int kBlinks = 3;

constexpr float kMarkerScale = 0.2f;
constexpr float kMarkerGrowth = 4;
constexpr float kMarkerGrowSeconds = 1;
constexpr float kMarkerFadeSeconds = 3;

engine::Node* addLayer(engine::Node& parent, float scale = 1) {
    auto layer = engine::Node::create();
    layer->setAnchorPoint({0, 0});
    layer->setScale(scale);
    engine::Node* kept = layer.get();
    parent.addChild(std::move(layer));
    return kept;
}

void addPicture(engine::Node& layer, const std::string& frame, engine::Point at) {
    if (auto picture = makePicture(frame, at)) layer.addChild(std::move(picture));
}

}  // namespace

engine::Ref<BranchPlayLayer> BranchPlayLayer::create() {
    return engine::makeNode<BranchPlayLayer>();
}

// Index 5 lies outside the table, so the last checkpoint is at 3200, as is any index out of range.
float BranchPlayLayer::getX(int index) {
    return index >= 0 && index < kCheckpoints ? kCheckpointX[index] : kBeyondX;
}

bool BranchPlayLayer::init() {
    auto hud = engine::Node::create();
    hudLayer_ = hud.get();
    backLayer_ = addLayer(*this, kSceneryScale);
    midLayer_ = addLayer(*this, kSceneryScale);
    frontLayer_ = addLayer(*this, kSceneryScale);
    npcLayer_ = addLayer(*this);

    auto hero = PKNpcSprite::create();
    if (!hero) return false;
    const DataManager& data = dataManager();
    hero->setNpc(data.user ? data.user->getModelId() : std::string());
    hero_ = hero.get();
    addChild(std::move(hero));

    addPicture(*hudLayer_, "SY_up_mask.png", kTopMask);
    addPicture(*hudLayer_, "CR_dn_mask.png", kBottomMask);
    if (auto go = makePicture("go.png", kGo)) {
        go->runAction(engine::RepeatForever::create(engine::Blink::create(kBlinkSeconds, kBlinks)));
        hudLayer_->addChild(std::move(go));
    }
    // Added last, after the scenery and the hero, so that the masks and the go sign come over
    // them.
    addChild(std::move(hud));
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void BranchPlayLayer::setAllData(std::string_view target) {
    hudLayer_->setPosition({0, hudLayer_->getPositionY()});
    target_ = target;
    const DataManager& data = dataManager();
    const int quest = engine::toInt(target) / 10 * 10;
    const Row row = data.getConfig(Table::Branch, quest);

    backLayer_->removeAllChildren();
    midLayer_->removeAllChildren();
    frontLayer_->removeAllChildren();
    addPicture(*backLayer_, "bg.png", {0, kBackY});
    for (int tile = 0; tile < kMidTiles; ++tile) addPicture(*midLayer_, "md.png", {kTileWidth * tile, kMidY});
    for (int tile = 0; tile < kFrontTiles; ++tile) addPicture(*frontLayer_, "ft.png", {kTileWidth * tile, kFrontY});

    npcLayer_->removeAllChildren();
    for (int i = 1; i <= kCheckpoints; ++i) {
        const Row npc = data.getConfig(Table::Target, row.text("npc" + std::to_string(i)));
        // A missing row or picture leaves out the person only: `update` still stops the hero at
        // that x.
        if (!npc) continue;
        auto sprite = makeFilePicture("npc/stand/npc_" + npc.text("iconId") + ".png", {getX(i), kNpcY});
        if (!sprite) continue;
        addVerticalName(*sprite, npc.text("name"));
        npcLayer_->addChild(std::move(sprite));
    }
}

void BranchPlayLayer::setData(std::string_view target) {
    target_ = target;
    const int index = engine::toInt(target) % 10;
    if (index == 1) {
        hero_->setPosition({0, kHeroY});
        // The camera goes back to the start, and the display fixed on screen with it.
        setPosition({0, getPositionY()});
        midLayer_->setPosition({0, midLayer_->getPositionY()});
        backLayer_->setPosition({0, backLayer_->getPositionY()});
        hudLayer_->setPosition({0, hudLayer_->getPositionY()});
        lastX_ = 0;
        lastY_ = kHeroY;
        hero_->runTo({getX(0), kHeroY}, 1.0f);
        return;
    }
    // A walk still under way would carry the hero off the place set below, so it ends first. For
    // checkpoint 2 that place is 1400 - 150 = 1250.
    stopHero();
    const float x = getX(index) - kStandBefore;
    hero_->setPosition({x, kHeroY});
    // One pixel short, so that the next frame moves the camera to the hero without crossing anything.
    lastX_ = x - 1;
    lastY_ = kHeroY;
}

void BranchPlayLayer::stopHero() {
    // Actions dropped halfway never reach their last step, so the finishing call is made by hand
    // afterwards.
    hero_->stopAllActions();
    hero_->finishCallback();
}

void BranchPlayLayer::update(float) {
    const engine::Point at = hero_->getPosition();
    if (at.x == lastX_ && at.y == lastY_) return;

    if (at.x != lastX_ && at.x - getPositionX() > kMiddle && at.x - getPositionX() < kMapEnd) {
        // With the hero at 1250 the scroll is 738 and this layer moves to -738. The display is
        // pushed back by the full 738 and stays still on screen; the middle layer gets back 0.44
        // of it and the back layer 0.84, so they appear to move by 0.56 and 0.16 of the scroll.
        const float scroll = at.x - kMiddle;
        setPosition({-scroll, getPositionY()});
        hudLayer_->setPosition({scroll, hudLayer_->getPositionY()});
        midLayer_->setPosition({scroll * kMidRate, midLayer_->getPositionY()});
        backLayer_->setPosition({scroll * kBackRate, backLayer_->getPositionY()});
    }
    // A hidden map asks for no battle. A step that ends on a checkpoint passes it.
    if (lastX_ > 0 && isVisible()) {
        // A step excludes its start and includes its end: 1395 to 1402 crosses 1400, and the next
        // one, starting at 1402, does not ask again. The request names `target_`, whichever
        // checkpoint was crossed.
        for (int f = 1; f <= kCheckpoints; ++f) {
            const float x = getX(f);
            if (lastX_ < x && x <= at.x) {
                stopHero();
                dataManager().callWait(Request::forPlayer("BranchService.play", target_));
                break;
            }
        }
    }
    // Read again in case stopping moved the hero. This runs for a hidden map too, so a checkpoint
    // crossed while hidden is not asked for later.
    const engine::Point now = hero_->getPosition();
    lastX_ = now.x;
    lastY_ = now.y;
}

void BranchPlayLayer::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || !isVisible()) return;
    engine::Point at = touches.front().location;
    if (at.y > kTapCeiling) return;
    if (at.y > kPathTop) at.y = kPathTop;
    // The layer sits at minus the scroll, so this turns a screen x into a map x: a tap at 700 with
    // a scroll of 738 means 1438.
    const float x = at.x - getPositionX();
    if (hero_->getPositionX() > x) return;  // the hero never walks back
    hero_->runTo({x, at.y}, 1.0f);

    if (auto marker = makePicture("MN_point_bg.png", {x, at.y})) {
        marker->setAnchorPoint({0.5f, 0.5f});
        marker->setScale(kMarkerScale);
        // Grows from 0.2 to 0.8 in one second, fades for three more, then removes itself. As a
        // child of this layer it keeps its map point while the camera moves.
        marker->runAction(engine::Sequence::create(engine::ScaleBy::create(kMarkerGrowSeconds, kMarkerGrowth),
                                                   engine::FadeOut::create(kMarkerFadeSeconds),
                                                   engine::RemoveSelf::create()));
        addChild(std::move(marker));
    }
}

}  // namespace rpg
