/*
 * Draws the cultivation screen and turns its presses into requests. The button handlers do not
 * start or finish a cultivation themselves: the state moves on when an answer is passed to
 * initSelf or when the countdown runs out. init builds the lasting widgets once, and later calls
 * fill them and switch between three faces: idle with the length buttons, running with the
 * countdown, and finished with the collect button. The page of other players is separate, and its
 * figures are made anew on each redraw. Widgets are held as plain pointers while the node tree
 * owns them.
 */
#include "growth/StudyViewLayer.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/StudyRules.h"
#include "town/TownDisplay.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"

namespace rpg {

namespace {

constexpr engine::Color3 kBlue{85, 192, 254};
constexpr engine::Color3 kGold{255, 220, 0};
constexpr engine::Color3 kBrown{120, 40, 30};
constexpr engine::Color3 kKindCaption{0, 145, 228};
constexpr engine::Color3 kNameColour{255, 255, 0};

constexpr engine::Size kPanelSize{280, 460};
constexpr engine::Point kPanelCentre{850, 330};
constexpr engine::Point kBackArrowAt{508, 22};
constexpr engine::Point kForwardArrowAt{532, 22};
/// The start, collect and speed-up buttons share one place; only one of them shows at a time.
constexpr engine::Point kActionAt{760, 114};

constexpr engine::Point kKindAt[study::kKinds] = {{720, 455}, {720, 376}, {720, 298}, {720, 208}};
constexpr engine::Point kKindCaptionAt{60, 20};
constexpr engine::Point kKindExpAt{60, -5};
constexpr engine::Point kKindSilverAt{60, -25};

// Each shade place lies one unit off its blue caption's, (721, 349) against (720, 350), so the two
// of a pair must be moved together.
constexpr engine::Point kCaptionShadeAt{721, 349};
constexpr engine::Point kPriceAt{980, 200};
constexpr engine::Point kTimeAt{750, 236};
constexpr engine::Point kLeftCaptionShadeAt{721, 275};
constexpr engine::Point kLeftCaptionAt{720, 276};
constexpr engine::Point kPageAt{490, 40};
constexpr engine::Point kFirstCaptionAt{400, 520};
constexpr engine::Point kFirstCounterAt{540, 520};
constexpr engine::Point kSecondCaptionAt{370, 498};
constexpr engine::Point kSecondCounterAt{540, 499};
constexpr engine::Point kRunningCaptionAt{720, 350};
constexpr engine::Point kGainsAt{740, 320};

// A seated cultivator's parts, from its picture's corner.
constexpr engine::Point kInterruptAt{20, -10};
constexpr engine::Point kFigureKindAt{90, 23};
constexpr engine::Point kFigureNameAt{55, 60};

constexpr float kLargeText = 30;
constexpr float kSmallText = 25;
constexpr float kNameText = 20;

// Text ids.
constexpr int kExpCaption = 40019;
constexpr int kSilverCaption = 40020;
constexpr int kFirstCaption = 40079;
constexpr int kSecondCaption = 40080;
constexpr int kLeftCaption = 40085;
constexpr int kRunningCaption = 40086;
constexpr int kHoursAfter = 40087;
constexpr int kPriceBefore = 40088;
constexpr int kPriceAfter = 40089;
constexpr int kKindBefore = 40187;

constexpr int kStartStep = 700114;

std::string gainsText(const study::Gains& gains, const char* between) {
    const DataManager& data = dataManager();
    return data.text(kExpCaption) + std::to_string(gains.exp) + between + data.text(kSilverCaption) +
           std::to_string(gains.silver);
}

// Without a loaded user the level counts as 1, so there are still yields to show.
int playerLevel() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 1;
}

// Passes the state on to the town's display where one exists: the seconds left while running, 0
// when finished, -1 when idle.
void setTownTimer(int seconds) {
    if (auto* display = TownDisplay::getInstance()) display->setXiulian(seconds);
}

}  // namespace

engine::Ref<StudyViewLayer> StudyViewLayer::create() {
    return engine::makeNode<StudyViewLayer>();
}

// Fails when a widget that later calls use without a null test cannot be made; the panel and the
// fixed captions may be absent.
bool StudyViewLayer::init() {
    const DataManager& data = dataManager();
    if (auto panel = makePanel("grid_frame.png", kPanelSize, kPanelCentre)) addChild(std::move(panel));

    auto menu = engine::Menu::create();
    arrows_ = addPageArrows(
        *menu, kBackArrowAt, kForwardArrowAt, [this] { menuLeftCallback(); }, [this] { menuRightCallback(); });
    auto start = makeButton("btn_guaji_normal.png", "btn_guaji_over.png", kActionAt,
                            [this](engine::Node*) { menuDoCallback(); });
    auto collect = makeButton("btn_get_gift_normal.png", "btn_get_gift_over.png", kActionAt,
                              [this](engine::Node*) { menuGetCallback(); });
    if (!arrows_.back || !arrows_.forward || !start || !collect) return false;
    start_ = start.get();
    collect_ = collect.get();
    // Both stay hidden until initSelf learns the state, since either could offer the wrong action
    // before that.
    start->setVisible(false);
    collect->setVisible(false);
    menu->addChild(std::move(start));
    menu->addChild(std::move(collect));
    if (!buildKinds(*menu)) return false;
    addChild(std::move(menu));
    if (!buildRunningPanel()) return false;

    pageLabel_ = addLabel(*this, "", kLargeText, kPageAt);
    addLabel(*this, data.text(kFirstCaption), kLargeText, kFirstCaptionAt, kBrown);
    firstCounter_ = addLabel(*this, "", kLargeText, kFirstCounterAt);
    addLabel(*this, data.text(kSecondCaption), kLargeText, kSecondCaptionAt, kBrown);
    secondCounter_ = addLabel(*this, "", kLargeText, kSecondCounterAt);
    // Kept outside the running panel, because showOwn shows this caption and the gains also when
    // that panel is hidden and the collect button stands.
    runningCaption_ = addLabel(*this, data.text(kRunningCaption), kLargeText, kRunningCaptionAt, kBlue);
    gains_ = addLabel(*this, "", kSmallText, kGainsAt, kGold);
    // A layer of its own lets updateItems clear the seated players without touching the other
    // widgets.
    auto figures = engine::Layer::create();
    figures_ = figures.get();
    addChild(std::move(figures));
    if (!pageLabel_ || !firstCounter_ || !secondCounter_ || !runningCaption_ || !gains_) return false;

    setKeypadEnabled(true);
    return true;
}

// Adds the buttons in kind order, because kindButton and selectItem find a button at kind - 1. One
// that cannot be made fails the whole build, since a gap would shift the kinds after it.
bool StudyViewLayer::buildKinds(engine::Menu& menu) {
    const DataManager& data = dataManager();
    // The yields shown on the buttons are those of the player's level as the screen opens.
    const int level = playerLevel();
    for (int kind = 1; kind <= study::kKinds; ++kind) {
        auto button = makeButton(
            "btn_board_normal.png", "btn_board_over.png", kKindAt[kind - 1],
            [this, kind](engine::Node*) { selectItem(kind); }, "btn_board_select.png");
        if (!button) return false;
        // Kinds 1 to 4 get the tags 6 to 9.
        button->setTag(kFirstKindTag + kind - 1);
        button->setVisible(false);
        const int hours = study::hoursOf(kind);
        const study::Gains gains = study::gainsOf(level, hours);
        addLabel(*button, data.text(kKindBefore) + std::to_string(hours) + data.text(kHoursAfter), kLargeText,
                 kKindCaptionAt, kKindCaption);
        addLabel(*button, data.text(kExpCaption) + std::to_string(gains.exp), kSmallText, kKindExpAt);
        addLabel(*button, data.text(kSilverCaption) + std::to_string(gains.silver), kSmallText, kKindSilverAt);
        // Both lists take the plain pointer before the button is moved into the menu.
        kinds_.push_back(button.get());
        kindTabs_.add(button.get());
        menu.addChild(std::move(button));
    }
    return true;
}

// The countdown, the price and the speed-up hang on one layer, so that a single call shows or
// hides them together.
bool StudyViewLayer::buildRunningPanel() {
    const DataManager& data = dataManager();
    auto panel = engine::Layer::create();
    running_ = panel.get();
    panel->setVisible(false);
    addLabel(*panel, data.text(kRunningCaption), kLargeText, kCaptionShadeAt);
    price_ = addLabel(*panel, "", kSmallText, kPriceAt, kGold);
    time_ = addLabel(*panel, "", kLargeText, kTimeAt);
    addLabel(*panel, data.text(kLeftCaption), kLargeText, kLeftCaptionShadeAt);
    addLabel(*panel, data.text(kLeftCaption), kLargeText, kLeftCaptionAt, kBlue);
    auto speedUp = makeButton("btn_speed_normal.png", "btn_speed_over.png", kActionAt,
                              [this](engine::Node*) { menuReduceCallback(); });
    if (!price_ || !time_ || !speedUp) return false;
    // Anchored at its right edge, so a longer price grows to the left and its end keeps its place.
    price_->setAnchorPoint({1, 0});
    speedUp_ = speedUp.get();
    panel->addChild(engine::Menu::create(std::move(speedUp)));
    addChild(std::move(panel));
    return true;
}

// Null for a kind outside 1 to 4, and for each kind until buildKinds has run.
engine::MenuItemImage* StudyViewLayer::kindButton(int kind) const {
    return kind >= 1 && kind <= static_cast<int>(kinds_.size()) ? kinds_[kind - 1] : nullptr;
}

// The answers.

void StudyViewLayer::initDatas(std::vector<Students> students) {
    // The list and the pager's count are set together before the redraw, because updateItems
    // indexes students_ by the pager's entries.
    students_ = std::move(students);
    pager_.setCount(static_cast<int>(students_.size()));
    if (pager_.pageCount() > 0) pageLabel_->setString(pager_.label());
    updateItems();
}

// A counter missing from the answer keeps its old text, so either may come without the other.
void StudyViewLayer::initCount(const StudySelf& self) {
    if (self.gCount) firstCounter_->setString(study::usesLeft(*self.gCount));
    if (self.aCount) secondCounter_->setString(study::usesLeft(*self.aCount));
}

// Takes the state from the answer. A missing time means idle, a time of 0 or less means finished
// and ready to collect, and a positive one means running, so a missing time must not be read as 0.
void StudyViewLayer::initSelf(const StudySelf& self) {
    // Stops an earlier countdown; showOwn starts it again only when seconds are left.
    remaining_ = 0;
    initCount(self);
    // Set ahead of showOwn, which works out the price from bCount_.
    if (self.bCount) bCount_ = *self.bCount;
    if (!self.time) return showIdle();

    showOwn(*self.time);
    // Without a type the line of gains keeps its former text. A type outside 1 to 4 is reckoned as
    // 24 hours.
    if (self.type) {
        const study::Gains gains = study::gainsOf(playerLevel(), study::hoursOf(*self.type));
        gains_->setString(gainsText(gains, "  "));
    }
}

void StudyViewLayer::showIdle() {
    runningCaption_->setVisible(false);
    gains_->setVisible(false);
    collect_->setVisible(false);
    // The running panel's speed-up stands where the start button does.
    running_->setVisible(false);
    start_->setVisible(true);
    for (auto* button : kinds_) button->setVisible(true);
    // Falls back to one hour, so that kind_ holds a real kind whenever the start button shows, and
    // a choice from an earlier round does not linger.
    selectItem(1);
    setTownTimer(-1);
}

void StudyViewLayer::showOwn(int seconds) {
    if (seconds > 0) {
        const DataManager& data = dataManager();
        remaining_ = seconds;
        setTownTimer(seconds);
        time_->setString(data.toTime(seconds));
        // With 15 speed-ups already bought the number between the two texts is 23.
        price_->setString(data.text(kPriceBefore) + std::to_string(study::speedUpPrice(bCount_)) +
                          data.text(kPriceAfter));
        running_->setVisible(true);
        collect_->setVisible(false);
    } else {
        // remaining_ is 0 here, as initSelf has just cleared it, so checkTimer leaves this face
        // alone.
        collect_->setVisible(true);
        running_->setVisible(false);
        setTownTimer(0);
    }
    // Running and finished both name the cultivation and its gains; the choice of a length comes
    // back with showIdle.
    runningCaption_->setVisible(true);
    gains_->setVisible(true);
    start_->setVisible(false);
    for (auto* button : kinds_) button->setVisible(false);
}

// Notes the choice for menuDoCallback and marks its button; kinds count from 1, tabs from 0. A
// kind without a button leaves the former choice standing.
void StudyViewLayer::selectItem(int kind) {
    if (kind < 1 || kind > static_cast<int>(kinds_.size())) return;
    kind_ = kind;
    kindTabs_.select(static_cast<std::size_t>(kind - 1));
}

// With nothing running it returns at once, so the tick may go on in every state.
void StudyViewLayer::checkTimer() {
    if (remaining_ <= 0) return;
    --remaining_;
    time_->setString(dataManager().toTime(remaining_));
    // The tick from 1 to 0 swaps the countdown for the collect button on the spot, without waiting
    // for an answer.
    if (remaining_ > 0) return;
    running_->setVisible(false);
    collect_->setVisible(true);
}

// The page of other cultivators.

void StudyViewLayer::updateItems() {
    // The old figures go first, or the new page would be seated among them.
    figures_->removeAllChildren();
    const DataManager& data = dataManager();
    // The whole page moves together, by up to two seats.
    const auto shift = static_cast<std::size_t>(engine::Random::shared().index(study::kMaxShift + 1));
    for (int i = 0; i < pager_.shown(); ++i) {
        const Students& student = students_[pager_.entry(i)];
        auto figure = engine::Sprite::createWithFile(data.findResPath("npc/idle/dazuo_" + student.icon + ".png"));
        // A player whose picture cannot be loaded is left out, name and button included, and the
        // seat stays empty.
        if (!figure) continue;
        // A full page with a shift of 2 takes the seats 2 to 9, the last of kSeats.
        figure->setPosition(study::kSeats[static_cast<std::size_t>(i) + shift]);

        // The callback holds its own copy, since a newer answer may replace students_ while the
        // button is still there.
        const std::string uid = student.uid;
        // Made without a callback at first, because the callback needs the pointer of the finished
        // button.
        auto interrupt = makeButton("btn_enterin_normal.png", "btn_enterin_over.png", kInterruptAt, {});
        if (interrupt) {
            engine::MenuItemImage* button = interrupt.get();
            button->setCallback([this, button, uid](engine::Node*) { menuCutCallback(*button, uid); });
            figure->addChild(engine::Menu::create(std::move(interrupt)));
        }
        addLabel(*figure, study::kindLabel(student.type), kSmallText, kFigureKindAt, engine::kWhite);
        if (auto* name =
                addLabel(*figure, "Lv" + student.level + " " + student.name, kNameText, kFigureNameAt, kNameColour))
            name->setAnchorPoint({0.5F, 0});
        figures_->addChild(std::move(figure));
    }
    // Brought up to date on each redraw, since a new list or a turned page can change which arrows
    // apply.
    pager_.applyTo(arrows_.back, arrows_.forward);
}

void StudyViewLayer::showPage() {
    pageLabel_->setString(pager_.label());
    updateItems();
}

// The buttons.

void StudyViewLayer::menuLeftCallback() {
    // Redraws only when the pager has moved, so a press at the end of the list does not reseat the
    // figures.
    if (pager_.back()) showPage();
}

void StudyViewLayer::menuRightCallback() {
    if (pager_.forward()) showPage();
}

// Sends the chosen kind, not its hours, and leaves the screen as it is until the answer comes. A
// press that the tutorial gate refuses sends nothing.
void StudyViewLayer::menuDoCallback() {
    if (!passGuideGate({kStartStep})) return;
    const Request request = Request::forPlayer("StudyService.startStudy", kind_);
    engine::logLine(request.body());
    dataManager().call(request);
}

void StudyViewLayer::menuGetCallback() {
    dataManager().call(Request::forPlayer("StudyService.finishStudy"));
}

// The button is disabled before the request goes out, so that a quick double press does not send
// two paid speed-ups.
void StudyViewLayer::menuReduceCallback() {
    speedUp_->setEnabled(false);
    dataManager().call(Request::forPlayer("StudyService.reduceStudy"));
    engine::MenuItemImage* button = speedUp_;
    // The timer hangs on the very button it wakes, and its callback uses nothing else of this
    // layer.
    button->scheduleOnce([button](float) { button->setEnabled(true); }, kSpeedUpRest, "rest");
}

void StudyViewLayer::menuCutCallback(engine::MenuItem& button, const std::string& uid) {
    button.setEnabled(false);
    // While another waiting request is out nothing is sent, and the button rests all the same.
    dataManager().callWait(Request::forPlayer("StudyService.cutStudy", uid));
    // Only the pressed button rests; those of the other figures stay ready.
    engine::MenuItem* pressed = &button;
    pressed->scheduleOnce([pressed](float) { pressed->setEnabled(true); }, kInterruptRest, "rest");
}

void StudyViewLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
