/*
 * Draws and moves one town character from the record given to setNpc(), which must follow init()
 * because it fills the layers made there. Movement runs as actions on this node while the
 * animations run on the body and mount sprites, so a walk can be replaced without restarting its
 * animation. runTo() ends in finishCallback(), which hides a leaving character, queues a
 * wanderer's next walk through delayRunCallback() and findTarget(), or reports the stop to the
 * town map. moving_ tells runTo() whether the running animation has to be started.
 */
#include "town/NpcSprite.h"

#include <cmath>

#include "core/DataManager.h"
#include "core/Screens.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Menu.h"
#include "town/NpcsPath.h"
#include "town/TownRules.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr engine::Point kShadow{-60, -14};
constexpr engine::Point kBodyAnchor{0.45f, 0};
constexpr engine::Point kCarAnchor{0.55f, 0};
constexpr float kFootBodyY = -8;
constexpr float kNameY = 170;
// The mount is drawn behind the body and the name in front of both.
enum Z { kCarZ = 0, kBodyZ = 1, kNameZ = 20 };

// The two buttons rise from over the head and part.
constexpr engine::Point kToolsFrom{-25, 80};
constexpr engine::Point kDuelTo{-80, 107};
constexpr engine::Point kProfileTo{50, 107};
constexpr float kToolsSeconds = 0.5f;

// Pauses of a wanderer, in whole seconds: the first before it sets off, then between walks.
constexpr int kFirstPauseSpan = 8;
constexpr int kPauseSpan = 6;
// Added to both spans: a draw of 17 gives 17 % 8 + 2 = 3 seconds before the first walk and 17 % 6
// + 2 = 7 seconds between later ones.
constexpr int kPauseMin = 2;

constexpr const char* kDuelMethod = "RankPKService.meetPk";

int randomInt() {
    return engine::Random::shared().next();
}

}  // namespace

engine::Ref<NpcSprite> NpcSprite::create() {
    return engine::makeNode<NpcSprite>();
}

bool NpcSprite::init() {
    shadow_ = engine::Sprite::createWithFrameName("npc_shadow.png");
    // An empty sprite stands in for a missing frame, so shadow_ can be used without a null test.
    if (!shadow_) shadow_ = engine::Sprite::create();
    shadow_->setAnchorPoint({0, 0});
    shadow_->setPosition(kShadow);
    addChild(shadow_);
    bodyLayer_ = engine::Layer::create();
    toolsLayer_ = engine::Layer::create();
    addChild(bodyLayer_);
    addChild(toolsLayer_);
    leaving_ = wandering_ = moving_ = false;
    return true;
}

// Accepts a null sprite, so callers need not check for a missing body or mount. If the animation
// cannot be found, the sprite is left still, since its old actions have already been stopped. The
// second attempt is for the body alone, because the file it loads belongs to model_.
void NpcSprite::play(engine::Sprite* sprite, const std::string& name) const {
    if (sprite == nullptr) return;
    sprite->stopAllActions();
    auto animate = animatePacker().getAnimate(name);
    if (!animate && sprite == bodySprite_.get()) {
        // A battle that showed the same model lets go of its animations when it ends; they load again.
        animatePacker().loadAnimations(dataManager().findResPath("npc/animation/" + model_ + ".xml"));
        animate = animatePacker().getAnimate(name);
    }
    if (animate) sprite->runAction(engine::RepeatForever::create(std::move(animate)));
}

// Can be called again on a living character: the old sprites go first, so a model or mount that
// fails to load leaves null and not the previous look. It does not touch moving_, so a walk under
// way should be ended with stop() beforehand; otherwise runTo() would take the new body's
// animation as already running.
void NpcSprite::setNpc(const VUser& record, bool own) {
    auto& session = dataManager();
    bodyLayer_->removeAllChildren();
    bodySprite_.reset();
    carSprite_.reset();
    record_ = record;
    own_ = own;

    model_ = record_.getIcon();
    animatePacker().loadAnimations(session.findResPath("npc/animation/" + model_ + ".xml"));
    // A model the pack lacks shows no body; the name and shadow still stand.
    bodySprite_ = engine::Sprite::createWithFrameName(model_ + "z (1).png");
    if (bodySprite_) bodySprite_->setAnchorPoint(kBodyAnchor);

    auto name = engine::Label::create("", kFont, kNameSize);
    if (name) {
        // Measuring writes each candidate text into the label itself, so the outer setString() is
        // needed to put the chosen one back. The limit is 9 * 22 = 198 units.
        name->setString(townrules::plateName(record_.getName(), kNamePlateWidth, [&name](std::string_view text) {
            name->setString(text);
            return name->getTextSize().width;
        }));
        name->setAnchorPoint({0.5f, 0});
        if (const auto color = townrules::nameColor(record_.getLevel())) name->setColor(*color);
    }
    nameLabel_ = name;

    // A mount the car table does not know leaves the character on foot.
    const int car = engine::toInt(record_.getCar());
    // No mount and an unknown mount both give an empty row and share the branch on foot.
    const Row carRow = car > 0 ? session.getConfig(Table::Car, car) : Row();
    if (!carRow) {
        // Zeroed so that lift() drops back to 0 when a rider is rebuilt without a mount.
        carHigh_ = carHeight_ = 0;
        shadow_->setVisible(true);
        speed_ = kFootSpeed;
        hasCar_ = false;
        if (bodySprite_) {
            bodySprite_->setPosition(0, kFootBodyY);
            play(bodySprite_.get(), model_ + "stand");
            bodyLayer_->addChild(bodySprite_, kBodyZ);
        }
        if (name) name->setPosition(0, kNameY);
    } else {
        shadow_->setVisible(false);
        hasCar_ = true;
        carModel_ = carRow.text("icon_id");
        animatePacker().loadAnimations(session.findResPath("ma/" + carModel_ + ".xml"));
        // Both must be set before lift() is used below. With height 40 and high 10 the mount sits
        // at 10, the body at 50 and the name at 50 + 170 = 220.
        carHeight_ = carRow.integer("height");
        carHigh_ = carRow.integer("high");
        // A mount without a speed would never arrive; it walks as on foot.
        speed_ = carRow.integer("speed") > 0 ? carRow.integer("speed") : kFootSpeed;
        carSprite_ = engine::Sprite::createWithFrameName(carModel_ + "s (1).png");
        if (carSprite_) {
            carSprite_->setAnchorPoint(kCarAnchor);
            carSprite_->setPosition(0, static_cast<float>(carHigh_));
            play(carSprite_.get(), carModel_ + "stand");
            carSprite_->setVisible(true);
        }
        if (bodySprite_) {
            play(bodySprite_.get(), model_ + "stop");
            bodySprite_->setPosition(0, lift());
            bodyLayer_->addChild(bodySprite_, kBodyZ);
        }
        if (name) name->setPosition(0, lift() + kNameY);
        if (carSprite_) bodyLayer_->addChild(carSprite_, kCarZ);
    }
    if (name) bodyLayer_->addChild(name, kNameZ);
}

// Mirrors the body and the mount but not this node, which would turn the name and the buttons
// around as well.
void NpcSprite::face(float scaleX) {
    if (bodySprite_) bodySprite_->setScaleX(scaleX);
    if (hasCar_ && carSprite_) carSprite_->setScaleX(scaleX);
}

// The time follows from the distance, so the speed is even: from (500, 70) to (800, 470) is 500
// units, or 2.5 seconds on foot. setNpc() keeps speed_ above 0, which the division relies on.
float NpcSprite::runTo(engine::Point target) {
    double dx = getPositionX() - target.x;
    double dy = getPositionY() - target.y;
    // A target to the right gives 1; one to the left, or straight above or below, gives -1.
    face(dx < 0 ? 1.f : -1.f);
    dx = std::abs(dx);
    dy = std::abs(dy);
    if (!moving_) {
        if (hasCar_) {
            play(bodySprite_.get(), model_ + "drive");
            play(carSprite_.get(), carModel_ + "run");
        } else {
            play(bodySprite_.get(), model_ + "run");
        }
    }
    moving_ = true;
    // Drops the earlier walk together with its callback, and a wanderer's pending pause too, so
    // that one walk at a time can finish.
    stopAllActions();
    const auto seconds = static_cast<float>(std::sqrt(dx * dx + dy * dy) / speed_);
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                       engine::CallFunc::create([this] { finishCallback(); })));
    return seconds;
}

// Does not call finishCallback(), so a walk cut short this way reports no arrival. It also cancels
// a wanderer's queued pause.
void NpcSprite::stop() {
    moving_ = false;
    stopAllActions();
    if (hasCar_) {
        play(bodySprite_.get(), model_ + "stop");
        play(carSprite_.get(), carModel_ + "stand");
    } else {
        play(bodySprite_.get(), model_ + "stand");
    }
}

void NpcSprite::finishCallback() {
    // Has to come first: it stops all actions and would cancel the pause queued below.
    stop();
    // Tested before wandering_, since a leaving player usually wanders too and would otherwise set
    // off again.
    if (leaving_) {
        setVisible(false);
    } else if (wandering_) {
        const auto pause = static_cast<float>(randomInt() % kPauseSpan + kPauseMin);
        runAction(engine::Sequence::create(engine::Delay::create(pause),
                                           engine::CallFunc::create([this] { delayRunCallback(); })));
    } else if (auto* town = NpcsPath::getInstance()) {
        town->checkPosition(getPosition());
    }
}

void NpcSprite::autoRun() {
    wandering_ = true;
    const auto pause = static_cast<float>(randomInt() % kFirstPauseSpan + kPauseMin);
    runAction(engine::Sequence::create(engine::Delay::create(pause),
                                       engine::CallFunc::create([this] { delayRunCallback(); })));
}

void NpcSprite::delayRunCallback() {
    runTo(findTarget());
}

engine::Point NpcSprite::findTarget() const {
    const int draw = randomInt();
    const int r1 = randomInt();
    const int r2 = randomInt();
    std::vector<float> xs;
    // A draw whose last two digits are 0 to 60 collects the NPC positions; otherwise xs stays
    // empty and wanderPoint() has none to choose from.
    if (draw % 100 <= 60) {
        for (const auto& npc : NpcsPath::presentNpcs(dataManager().sceneId))
            xs.push_back(static_cast<float>(npc.row.integer("x")));
    }
    return townrules::wanderPoint(draw, r1, r2, draw, xs);
}

// Clears the layer first, so opening twice does not stack buttons. All heights are raised by the
// mount: with a lift of 50 the duel button moves from (-25, 130) to (-80, 157).
void NpcSprite::openTool() {
    toolsLayer_->removeAllChildren();
    const float h = lift();
    const engine::Point from{kToolsFrom.x, kToolsFrom.y + h};
    auto duel = makeButton("npc_pk_normal.png", "npc_pk_over.png", from, [this](engine::Node*) { menuPkCallback(); });
    auto profile =
        makeButton("npc_info_normal.png", "npc_info_over.png", from, [this](engine::Node*) { menuInfoCallback(); });
    auto menu = engine::Menu::create();
    if (duel) {
        duel->runAction(engine::MoveTo::create(kToolsSeconds, {kDuelTo.x, kDuelTo.y + h}));
        menu->addChild(duel);
    }
    if (profile) {
        profile->runAction(engine::MoveTo::create(kToolsSeconds, {kProfileTo.x, kProfileTo.y + h}));
        menu->addChild(profile);
    }
    menu->setPosition(0, 0);
    toolsLayer_->addChild(menu);
}

void NpcSprite::closeTool() {
    if (!toolsLayer_->getChildren().empty()) toolsLayer_->removeAllChildren();
}

void NpcSprite::menuPkCallback() {
    dataManager().callWait(Request::forPlayer(kDuelMethod, record_.getID()));
}

void NpcSprite::menuInfoCallback() {
    pushScreen(ScreenId::OtherInfo, record_.getID());
}

}  // namespace rpg
