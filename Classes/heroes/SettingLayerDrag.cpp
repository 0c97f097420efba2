// Drag and drop on the hero screen's layer, the hero actions, and the answers that apply what the server allowed.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "heroes/HeroRules.h"
#include "heroes/SettingLayer.h"
#include "heroes/SettingLayerLayout.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"

namespace rpg {

using namespace heroes;

namespace {

// True while the guide's current step is one of `steps`. The array comes by reference so that its
// length is deduced and a step list can grow without a change here.
template <std::size_t N>
bool atStep(const int (&steps)[N]) {
    return std::ranges::find(steps, guide().currentStep()) != std::end(steps);
}

/// The icon of `icons` that a touch at `at` picks, or null.
engine::Sprite* pickedIcon(const engine::Node& icons, engine::Point at) {
    // The first child within the radius wins, in child order, so with two icons in reach the one
    // added earlier is picked. Hidden icons are skipped, which keeps bag icons from being grabbed
    // while the improve panel stands in their place.
    for (const auto& child : icons.getChildren()) {
        auto* icon = dynamic_cast<engine::Sprite*>(child.get());
        if (icon == nullptr || !icon->isVisible()) continue;
        const engine::Point centre = icon->getPosition();
        if (std::hypot(centre.x - at.x, centre.y - at.y) < kPickRadius) return icon;
    }
    return nullptr;
}

// Places count from 1 and array indices from 0, so index 0 holds place(1) and index N - 1 holds
// place(N).
template <int N>
std::array<engine::Point, N> framesOf(engine::Point (*place)(int)) {
    std::array<engine::Point, N> frames{};
    for (int i = 0; i < N; ++i) frames[static_cast<std::size_t>(i)] = place(i + 1);
    return frames;
}

void sendLogged(const Request& request) {
    engine::logMessage("send ", request.body());
    dataManager().call(request);
}

}  // namespace

// Icons are tested in the order heroes, skills, matters, and the first hit ends the search. A hit
// whose id the roster does not know starts no drag.
void SettingLayer::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || !roster_) return;
    const engine::Point at = touches.front().location;
    if (atStep(kTouchAdvancesSteps)) guide().playGuide();

    if (engine::Sprite* icon = pickedIcon(*heroIcons_, at)) {
        if (!passGuideGate({kPickHeroStep})) return;
        VUser* hero = roster_->hero(icon->getName());
        if (hero == nullptr) return;
        // Must be set before the two updates below, which look up what this hero wears and knows
        // by selectedId_.
        selectedId_ = hero->getID();
        setTarget(hero);
        // The bag is hidden while the improve panel is open. It is shown again before the redraw,
        // because new bag icons copy the visibility of bagCells_.
        if (!bagCells_->isVisible()) setBag(true);
        updateMatters();
        updateSkills();
        const bool bench = icon->getPositionX() > kBenchFromX;
        // A pointer still gliding to the last hero is halted first, so that two moves do not pull
        // at it together. It then goes to the icon's x, at y 445 for an icon beyond x 530 and at y
        // 431 otherwise.
        pointer_->stopAllActions();
        pointer_->setVisible(true);
        pointer_->runAction(engine::MoveTo::create(kPointerSeconds,
                                                   {icon->getPositionX(), bench ? kReservePointerY : kLineUpPointerY}));
        // The updates above empty the skill and matter containers but not heroIcons_, so the
        // picked icon can still be copied here.
        startDrag(Drag::Hero, *icon, at);
        return;
    }
    if (engine::Sprite* icon = pickedIcon(*skillIcons_, at)) {
        const VSkill* skill = roster_->skill(icon->getName());
        if (skill == nullptr) return;
        highlight_->setPosition(icon->getPosition());
        // Fills the detail panel without rebuilding the skill icons, so `icon` is still valid for
        // the drag that follows.
        setSkill(*skill);
        startDrag(Drag::Skill, *icon, at);
        return;
    }
    if (engine::Sprite* icon = pickedIcon(*matterIcons_, at)) {
        const VMatter* item = roster_->matter(icon->getName());
        if (item == nullptr) return;
        highlight_->setPosition(icon->getPosition());
        setMatter(*item);
        startDrag(Drag::Matter, *icon, at);
    }
}

// The icon itself stays in its place; a translucent copy follows the finger. The icon's name is
// kept as the id that touchesEnded sends for a skill or a matter.
void SettingLayer::startDrag(Drag kind, const engine::Sprite& icon, engine::Point at) {
    // Clears a drag that is still open, so its copy does not stay behind on the layer. This has to
    // come before the fields are filled, because endDrag resets them.
    endDrag();
    touchStart_ = at;
    drag_ = kind;
    dragId_ = icon.getName();
    auto copy = engine::Sprite::createWithFrame(icon.getDisplayFrame());
    copy->setOpacity(kDragOpacity);
    copy->setAnchorPoint({0.5f, 0.5f});
    copy->setScale(icon.getScale());
    copy->setPosition(at);
    // The raw pointer is taken before the move below hands the sprite to the layer. dragSprite_
    // does not own it, so endDrag has to null it once the sprite is removed.
    dragSprite_ = copy.get();
    addChild(std::move(copy), Depth::Dragged);
}

void SettingLayer::touchesMoved(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || drag_ == Drag::None || dragSprite_ == nullptr) return;
    dragSprite_->setPosition(touches.front().location);
}

// Turns the release point into requests and moves no icon itself. The areas are redrawn when the
// changes reach updateData.
void SettingLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || drag_ == Drag::None) return;
    const Drag kind = drag_;
    // Kind and id are copied out because endDrag clears both members before they are used below.
    const std::string id = dragId_;
    const engine::Point release = touches.front().location;
    endDrag();
    // A skill or matter can be picked up from the bag with no hero selected. Such a drag ends
    // without a request, since each request needs a hero id.
    if (selectedId_.empty()) return;

    switch (kind) {
        case Drag::Hero: {
            const auto frames = framesOf<kLineUpPlaces>(lineUpFrame);
            // selectedId_ names the dragged hero, as touchesBegan set it when the drag began. One
            // request goes out for each place that dropTargets returns, and none if the list is
            // empty.
            for (const int place : dropTargets(frames, inReserveArea, touchStart_, release))
                sendLogged(Request::forPlayer("HeroService.setHeroPosition", selectedId_, place));
            break;
        }
        case Drag::Skill: {
            const auto frames = framesOf<kSkillSlots>(skillSlot);
            // For skills and matters the area beside the slots is the bag, not the reserve, and
            // the request carries both the hero's id and the dragged entry's.
            for (const int slot : dropTargets(frames, inBagArea, touchStart_, release))
                sendLogged(Request::forPlayer("HeroService.setSkillPosition", selectedId_, id, slot));
            break;
        }
        case Drag::Matter: {
            const auto frames = framesOf<kEquipmentSlots>(equipmentSlot);
            for (const int slot : dropTargets(frames, inBagArea, touchStart_, release))
                sendLogged(Request::forPlayer("HeroService.setMatterPosition", selectedId_, id, slot));
            break;
        }
        case Drag::None: break;
    }
}

void SettingLayer::touchesCancelled(const std::vector<engine::Touch>&) {
    endDrag();
}

// May be called with no drag under way, as startDrag does; the null test then skips the removal.
void SettingLayer::endDrag() {
    drag_ = Drag::None;
    dragId_.clear();
    if (dragSprite_ != nullptr) dragSprite_->removeFromParent();
    dragSprite_ = nullptr;
}

// The roster takes in the changes first and reports which kind they were, and the areas drawn from
// that kind are rebuilt. Changed matters also run setTarget again for the selected hero.
void SettingLayer::updateData(const JsonReader& content) {
    if (!roster_) return;
    switch (roster_->applyChanges(content, dataManager().tables)) {
        case HeroRoster::Change::Heroes: updateHeros(); break;
        case HeroRoster::Change::Skills: updateSkills(); break;
        case HeroRoster::Change::Matters:
            updateMatters();
            setTarget(selected());
            break;
        case HeroRoster::Change::None: break;
    }
}

void SettingLayer::updateGanwu(std::string_view heroId, int starexp, int star) {
    // Done before any early return, so the button is usable again even if the hero has left the
    // roster in the meantime.
    requestEnded("HeroService.addStar");
    if (labels_.ganwu != nullptr) {
        const VUser* player = dataManager().user.get();
        // The amount is read from the logged-in user, not from the arguments, so that user must be
        // up to date before this call. Without a user the caption stands alone.
        labels_.ganwu->setString(joinWithBlank(dataManager().text(kInsightText), player ? player->getGanwu() : ""));
    }
    VUser* hero = roster_ ? roster_->hero(heroId) : nullptr;
    if (hero == nullptr) return;
    hero->setStar(star);
    hero->setStarExp(starexp);
    // Other heroes take the new values silently, because setTarget is for the hero on display.
    if (hero == selected()) setTarget(hero);
}

// An absent level or exp leaves the hero's value as it was, so an answer may carry just one of
// them.
void SettingLayer::updateInfo(std::string_view heroId, std::optional<int> level, std::optional<int> exp) {
    requestEnded("HeroService.addExp");
    VUser* hero = roster_ ? roster_->hero(heroId) : nullptr;
    if (hero == nullptr) return;
    if (level) hero->setLevel(*level);
    if (exp) hero->setExp(*exp);
    if (hero == selected()) setTarget(hero);
}

void SettingLayer::removeNpc(std::string_view heroId) {
    if (!roster_ || roster_->hero(heroId) == nullptr) return;
    // The roster changes before the redraws, since they read their icons from it.
    roster_->removeHero(heroId, dataManager().tables);
    updateHeros();
    // What the hero wore and knew is in the bag now.
    updateMatters();
    updateSkills();
}

// Counterpart of sendAction, which disables the button. The names must match those in the requests
// exactly; other methods are ignored.
void SettingLayer::requestEnded(std::string_view method) {
    if (method == "HeroService.addExp") buttons_.addExp->setEnabled(true);
    if (method == "HeroService.addStar") buttons_.addStar->setEnabled(true);
}

void SettingLayer::sendAction(const Request& request, engine::MenuItem* button) {
    // Disabled until requestEnded is called for the method, so a second tap cannot send the action
    // twice.
    button->setEnabled(false);
    dataManager().call(request);
}

void SettingLayer::menuAddExpCallback() {
    // Read before the gate, so the test below uses the step at the moment of the tap even if the
    // gate moves the guide on.
    const bool step = atStep(kAddExpSteps);
    if (!passGuideGate(std::vector<int>(std::begin(kAddExpSteps), std::end(kAddExpSteps)))) return;
    // During one of the add-exp steps the action goes ahead even while ready_ is false; outside
    // them it waits for ready_.
    if (!step && !ready_) return;
    if (const VUser* hero = selected()) {
        const Request request = Request::forPlayer("HeroService.addExp", hero->getID());
        engine::logMessage("send ", request.body());
        sendAction(request, buttons_.addExp);
    }
}

void SettingLayer::menuAddZZCallback() {
    if (!passGuideGate({})) return;
    if (const VUser* hero = selected())
        sendAction(Request::forPlayer("HeroService.addStar", hero->getID()), buttons_.addStar);
}

// Sends nothing itself: the body of the removal request is handed to the dialog together with the
// question. The hero leaves the roster in removeNpc.
void SettingLayer::menuRemoveNpcCallback() {
    if (!passGuideGate({}) || !ready_) return;
    const VUser* hero = selected();
    if (hero == nullptr) return;
    auto box = DialogViewLayer::create();
    if (!box) return;
    box->setDialog(dataManager().text(kDismissText));
    box->setServer(Request::forPlayer("HeroService.removeHero", hero->getID()).body());
    box->show();
}

void SettingLayer::menuQimaCallback() {
    if (!passGuideGate({})) return;
    // The mount screen takes the hero screen's place, and closes back to what lay beneath it.
    auto drive = createScreen(ScreenId::Drive);
    if (!drive) return;
    // The new screen already exists at this point, so a failed creation leaves the hero screen
    // open. Pop and push keep the stack at the same depth, and no member of this layer is used
    // after the pop.
    engine::Director::instance().popScene();
    engine::Director::instance().pushScene(std::move(drive));
}

}  // namespace rpg
