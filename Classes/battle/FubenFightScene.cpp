/*
 * Plays a team report step by step, with all exchanges of a step running at the same time. setNpcs
 * has to place the fighters before setData starts the playback, because each exchange looks its
 * fighters up by id among the placed ones. runFight raises longest_ to the length of its exchange,
 * and runStep waits that long before it goes on to the next step or lets the result panel down.
 * The scene owns the report, which keeps the current step's pointer valid.
 */
#include "battle/FubenFightScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/FbNpcSprite.h"
#include "battle/FubenFinalLayer.h"
#include "battle/FubenRules.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

namespace {

constexpr const char* kBackground = "ui/fb_bg.jpg";
// The background and the fighters share this level, so the background must be added first to lie
// behind them.
constexpr int kFieldZ = 0;
constexpr int kResultZ = 1;
/// The walk to a spot at the fighters' own pace.
constexpr float kWalkFactor = 1.0F;

}  // namespace

engine::Ref<FubenFightScene> FubenFightScene::create() {
    return engine::makeNode<FubenFightScene>();
}

bool FubenFightScene::init() {
    // Comes first, because the result panel below cannot be made without the battle sheet.
    sheet_.emplace();
    // A missing background falls back to the default picture.
    if (auto background = engine::Sprite::createWithFile(dataManager().findResPath(kBackground))) {
        addChild(std::move(background), kFieldZ);
    }
    auto fighters = engine::Node::create();
    fighters_ = fighters.get();
    addChild(std::move(fighters), kFieldZ);

    auto result = FubenFinalLayer::create();
    if (!result) return false;
    result->setPosition(kResultParked);
    result_ = result.get();
    addChild(std::move(result), kResultZ);
    return true;
}

bool FubenFightScene::setNpcs(const JsonReader& left, const JsonReader& right) {
    struct Placed {
        FbNpc npc;
        bool left;
        engine::Point at;
    };
    // Every fighter is read before any is placed, so that a malformed one leaves the field empty.
    std::vector<Placed> teams;
    for (const auto& [team, isLeft, column] : {std::tuple{&left, true, kLeftColumn}, {&right, false, kRightColumn}}) {
        // A team that is no array fails its reader but does not end the loop; the check after it
        // turns the whole answer down.
        if (!team->isArray()) {
            team->fail("not an array");
            continue;
        }
        for (std::size_t i = 0; i < team->size(); ++i) {
            auto npc = FbNpc::read((*team)[i]);
            if (!npc) break;
            // Rows go downwards: the third left fighter, with i = 2, stands at y 220 - 120 = 100.
            teams.push_back({std::move(*npc), isLeft, {column.x, column.y - kRowGap * static_cast<float>(i)}});
        }
    }
    if (!left.ok() || !right.ok()) return false;

    for (const auto& [npc, isLeft, at] : teams) {
        // A fighter that cannot be drawn is left out; the exchanges that name it go on without it.
        auto fighter = FbNpcSprite::create();
        if (!fighter) continue;
        fighter->setNpc(npc);
        fighter->face(isLeft);
        fighter->setPosition(at);
        fighters_->addChild(std::move(fighter));
    }
    return true;
}

void FubenFightScene::setData(std::unique_ptr<VFbPkData> report) {
    // A null report or a second one is ignored, so a playback under way keeps its steps.
    if (!report || report_) return;
    report_ = std::move(report);
    step_ = report_->getStart();
    runStep();
    // Filling the panel after runStep is early enough even for an empty report, since the slide
    // waits at least one second.
    result_->initData(report_->getDrop(), report_->win);
}

void FubenFightScene::runStep() {
    // Each step measures its own exchanges; a long one from the step before must not stretch this
    // wait.
    longest_ = 0;
    if (step_ != nullptr) {
        for (const Fues& exchange : step_->fues) runFight(exchange);
        // The flag must be set and a next step must exist; otherwise this step is the last.
        const VFBStep* next = step_->flag ? step_->getTo() : nullptr;
        if (next != nullptr) {
            step_ = next;
            runAction(engine::Sequence::create(engine::Delay::create(longest_),
                                               engine::CallFunc::create([this] { runStep(); })));
            return;
        }
    }
    // The last step, or a report without any: the result comes down once the longest exchange is over.
    result_->runAction(engine::Sequence::create(engine::Delay::create(longest_ + kResultWait),
                                                engine::MoveTo::create(kResultSlide, {0, 0})));
}

void FubenFightScene::runFight(const Fues& exchange) {
    FbNpcSprite* left = findFighter(exchange.left);
    FbNpcSprite* right = findFighter(exchange.right);
    // Leaves before anything is drawn at random and adds nothing to the step's length.
    if (left == nullptr && right == nullptr) return;
    if (left != nullptr) left->setHp(exchange.leftHp, exchange.leftAll, exchange.leftRest);
    if (right != nullptr) right->setHp(exchange.rightHp, exchange.rightAll, exchange.rightRest);

    auto& random = engine::Random::shared();
    const int spot = fuben::spotFor(exchange.index, random);
    // The two stop 90 apart: for a spot at x 400, the left one at 370 and the right one at 460.
    if (left != nullptr) left->runTo({getX(spot) + kLeftOffset, getY(spot)}, kWalkFactor);
    if (right != nullptr) right->runTo({getX(spot) + kRightOffset, getY(spot)}, kWalkFactor);

    // Drawn once for both, so that they trade the same number of blows and the exchange has one
    // length.
    const int blows = fuben::blowsFor(random);
    if (left != nullptr) left->runAnimation(blows);
    if (right != nullptr) right->runAnimation(blows);
    longest_ = std::max(longest_, fuben::exchangeSeconds(blows));
}

// Runs through all children without stopping at a match, which is why the fighter placed last wins
// when an id occurs twice.
FbNpcSprite* FubenFightScene::findFighter(const std::string& id) const {
    FbNpcSprite* found = nullptr;
    for (const auto& child : fighters_->getChildren()) {
        auto* fighter = dynamic_cast<FbNpcSprite*>(child.get());
        if (fighter != nullptr && fighter->getID() == id) found = fighter;
    }
    return found;
}

float FubenFightScene::getX(int spot) {
    return fuben::spot(spot).x;
}

float FubenFightScene::getY(int spot) {
    return fuben::spot(spot).y;
}

void FubenFightScene::onExit() {
    BattleScene::onExit();
    // Nothing covers a fight, so leaving the stage is leaving for good.
    if (sheet_) sheet_->release();
}

}  // namespace rpg
