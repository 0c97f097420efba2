/*
 * Runs the pavilion's three pages, for raising the girl, sending her to work and having her
 * perform, of which one shows at a time. init builds all pages and registers the answers, and
 * onEnter asks for the girl; setInfo then fills limits, counts and rests from her row of the
 * parameter table. Work and performance answers afterwards adjust the counts and rests in place,
 * and a timer counts both rests down each second. A performance runs through menuWorkCallback,
 * finishShow, onPerformance and endShow, with its button disabled from the first to the last, or
 * until requestFailed gives it back.
 */
#include "side/PavillionPopupScene.h"

#include <string>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "side/PavilionRules.h"
#include "ui/DialogManager.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/pavi_popup.plist"},
    .exit = {848, 4},
};

// The part after the dot is the name under which init registers the answer's handler.
constexpr const char* kGirlRequest = "GirlService.getGirlInfo";
constexpr const char* kWorkRequest = "GirlService.girlWork";
constexpr const char* kShowRequest = "GirlService.girlYanyi";
constexpr const char* kUpRequest = "GirlService.girlUp";

// The page number, less one, is also the index into tabs_ and panels_, so pages must run from 1
// without gaps.
struct Tab {
    int page;
    const char* normal;
    const char* over;
    engine::Point at;
};
constexpr Tab kTabs[] = {
    {PavillionPopupScene::Upgrade, "tab_girlupdate_normal.png", "tab_girlupdate_over.png", {107, 92}},
    {PavillionPopupScene::Work, "tab_girlput_normal.png", "tab_girlput_over.png", {221, 92}},
    {PavillionPopupScene::Performance, "tab_girlmaster_normal.png", "tab_girlmaster_over.png", {335, 92}},
};

// The left side: the girl and her limits.
constexpr engine::Point kClothAt{3, 74};
constexpr float kClothWidth = 505;
constexpr engine::Point kDividerAt{505, 78};
constexpr float kDividerHeight = 456;
constexpr engine::Point kFigureAt{57, 75};
constexpr engine::Point kNextFigureAt{525, 75};
constexpr float kFigureScale = 0.9f;
constexpr engine::Point kWorkLimitAt{135, 190};
constexpr engine::Point kShowLimitAt{135, 161};
constexpr float kLineSize = 24;
constexpr float kBigSize = 30;

// The performance page, its children placed in it.
constexpr engine::Point kShowPanelAt{580, 82};
constexpr engine::Point kBoxes[] = {{-40, 235}, {55, 235}, {150, 235}, {245, 235}, {340, 235}};
// Must equal the height in kBoxes: requestFailed sets boxes stopped in mid-jump back to it.
constexpr float kBoxY = 235;
constexpr engine::Point kGanwuAt{186, 185};
constexpr engine::Point kFavouriteAt{60, 330};
constexpr engine::Point kShowButtonAt{120, 20};
constexpr engine::Point kShowCountAt{320, 384};
constexpr engine::Point kShowColdAt{190, 155};
constexpr engine::Point kShowTextAt{0, 80};
constexpr engine::Size kShowTextBox{400, 85};
/// Result picture i stands at (95 i - 45, 230).
constexpr float kPictureStep = 95;
// Pictures stand at x = -45, 50, 145, 240 and 335, each 5 left of its box and, at 230, 5 below it.
constexpr float kPictureX = -45;
constexpr float kPictureY = 230;
constexpr engine::Color3 kGanwuColour{0, 0, 200};
constexpr engine::Color3 kColdColour{200, 0, 0};

// The boxes jump in place while the girl performs: each its own height and count.
constexpr float kJumpHeight = 10;
// The draw runs from 0 to 5, so a box jumps 10 to 15 high; the count below comes to 14 to 17 in
// the same way.
constexpr int kJumpHeightSpread = 6;
constexpr int kJumps = 14;
constexpr int kJumpSpread = 4;

// The work page.
constexpr engine::Point kWorkPanelAt{580, 90};
constexpr engine::Point kWorkColdAt{190, 140};
constexpr engine::Point kWorkCountAt{320, 376};
constexpr engine::Point kWorkTextAt{0, 72};
constexpr engine::Size kWorkTextBox{400, 75};
constexpr engine::Point kWorkButtonAt{120, 12};

// The upgrade page.
constexpr engine::Point kRedBandAt{527, 75};
constexpr engine::Point kLeftCurtainAt{527, 83};
constexpr engine::Point kRightCurtainAt{819, 83};
constexpr engine::Point kNextHeadingAt{570, 440};
constexpr engine::Point kRaiseHeadingAt{570, 231};
constexpr engine::Color3 kHeadingColour{255, 255, 0};
constexpr engine::Point kShadeOffset{2, -2};
constexpr engine::Point kUpButtonAt{700, 102};
constexpr engine::Point kNextWorkAt{571, 405};
constexpr engine::Point kNextShowAt{571, 370};
constexpr engine::Point kNextNeedAt{571, 170};
constexpr engine::Point kNextCostAt{571, 201};
constexpr engine::Point kTopLevelAt{606, 258};

// Text ids.
constexpr int kLimitBefore = 40181;
constexpr int kWorksAfter = 40182;
constexpr int kShowsAfter = 40183;
constexpr int kRestBefore = 40184;
// Picture 3 reads text 40194; the five texts used are 40192 to 40196.
constexpr int kFavouriteWords = 40191;  // + the picture, 1 to 5
constexpr int kNextHeading = 40201;
constexpr int kRaiseHeading = 40202;
constexpr int kWorksLeft = 40203;
constexpr int kNeedBefore = 40205;
constexpr int kNeedAfter = 40026;
constexpr int kShowsLeft = 40211;
constexpr int kPrice = 40029;
constexpr int kTopLevel = 40031;
constexpr int kFavouriteBefore = 42033;
constexpr int kShowText = 42034;
constexpr int kGanwuBefore = 42036;
constexpr int kResting = 42037;
constexpr int kWorkText = 41044;

// Tutorial steps.
constexpr int kWorkPageStep = 700109;
constexpr int kWorkStep = 700110;
constexpr int kExitStep = 700111;

// The timers' keys. requestFailed cancels the result timer by its key, so schedule and unschedule
// must use the same constant.
constexpr const char* kTick = "pavilion rests";
constexpr const char* kShowTimer = "performance";
constexpr const char* kResultTimer = "performance result";

// A text held to a box of fixed size, placed by its bottom-left corner. It is null when the label
// cannot be made, which the page builders treat as a failed page.
engine::Ref<engine::Label> makeBoxLabel(std::string_view text, float size, engine::Size box, engine::Point at) {
    auto label = engine::Label::create(text, kFont, size, box, engine::TextAlign::Left);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    label->setColor(engine::kBlack);
    return label;
}

engine::Ref<engine::Label> makeCentredLabel(float size, engine::Point at, engine::Color3 colour) {
    auto label = makeLabel("", size, at, colour);
    // Anchored at its middle, so a count or rest that grows longer spreads to both sides and stays
    // centred on its place.
    if (label) label->setAnchorPoint({0.5f, 0});
    return label;
}

/// A figure of the girl's rows, or nothing when the pack lacks it.
void addFigure(engine::Node& layer, const std::string& id, engine::Point at) {
    auto figure = engine::Sprite::createWithFile(dataManager().findResPath("npc/idle/" + id + ".png"));
    if (!figure) return;
    figure->setAnchorPoint({0, 0});
    figure->setPosition(at);
    figure->setScale(kFigureScale);
    layer.addChild(std::move(figure));
}

void addLine(engine::Node& layer, const std::string& text, engine::Point at) {
    // A line that cannot be made is left out and the rest of the page still shows, unlike the
    // labels that the builders insist on.
    if (auto line = makeLabel(text, kLineSize, at, engine::kBlack)) layer.addChild(std::move(line));
}

}  // namespace

engine::Ref<PavillionPopupScene> PavillionPopupScene::create() {
    return engine::makeNode<PavillionPopupScene>();
}

bool PavillionPopupScene::init() {
    // Drawn before the pages are built, because buildPerformancePage writes the favourite's words.
    // It is chosen here and not by the server, and onPerformance uses it again, so the words and
    // the pictures agree.
    favourite_ = engine::Random::shared().index(pavilion::kPictures) + 1;
    if (!initPopup(kLayout)) return false;

    auto main = engine::Node::create();
    auto figure = engine::Node::create();
    auto limits = engine::Node::create();
    // The pointers are kept before the moves below. setInfo empties and refills the figure and the
    // limits apart from the cloth, which stays in the main layer.
    mainLayer_ = main.get();
    figureLayer_ = figure.get();
    limitLayer_ = limits.get();
    main->addChild(std::move(figure));
    main->addChild(std::move(limits));
    if (auto cloth = makePicture("red_cloth3.png", kClothAt)) {
        // Stretched from whatever width the picture has to 505; the divider below is stretched to
        // its height likewise.
        cloth->setScaleX(kClothWidth / cloth->getContentSize().width);
        main->addChild(std::move(cloth));
    }
    addChild(std::move(main));
    if (auto divider = makePicture("black_cloth.jpg", kDividerAt)) {
        divider->setScaleY(kDividerHeight / divider->getContentSize().height);
        addChild(std::move(divider));
    }

    // The popup's own exit is replaced so that the tutorial can hold the player here; only a
    // passed gate closes the screen.
    exitButton()->setCallback([this](engine::Node*) {
        if (passGuideGate({kExitStep})) {
            close();
        } else if (!loaded_) {
            // Held by the tutorial before the girl has come: she is asked for again.
            send(Request::forPlayer(kGirlRequest));
        }
    });
    for (const Tab& tab : kTabs) {
        const int page = tab.page;
        // The pressed picture is given again as the disabled one: the tab of the open page is
        // disabled, and so looks pressed for as long as its page shows.
        auto item = makeButton(
            tab.normal, tab.over, tab.at,
            [this, page](engine::Node*) {
                // Only the work tab is the tutorial's: it moves its step on, and waits while another holds the taps.
                const bool tutorialsTab = page == Work && tutorial().currentStep() == kWorkPageStep;
                if (page != Work || tutorialsTab || passGuideGate({})) menuSelectCallback(page);
            },
            tab.over);
        if (!item) return false;
        item->setTag(page);
        tabs_[static_cast<std::size_t>(page - 1)] = item.get();
        menu()->addChild(std::move(item));
    }

    // All three pages and tabs must exist before menuSelectCallback runs below, since it goes
    // through both arrays without null checks.
    if (!buildPerformancePage() || !buildWorkPage() || !buildUpgradePage()) return false;

    // Loading the girl and raising her share one handler; the flag adds what only a raise needs.
    on("getGirlInfo", [this](JsonReader& answer) { onGirl(answer, false); });
    on("girlUp", [this](JsonReader& answer) { onGirl(answer, true); });
    on("girlWork", [this](JsonReader& answer) { onWork(answer); });
    on("girlYanyi", [this](JsonReader& answer) { onPerformance(answer); });

    menuSelectCallback(Upgrade);
    // The one-second interval is what makes the rests count in seconds, as checkTimer takes one
    // off at each call.
    schedule([this](float) { checkTimer(); }, 1.0f, kTick);
    return true;
}

bool PavillionPopupScene::buildPerformancePage() {
    const DataManager& data = dataManager();
    auto page = engine::Node::create();
    page->setPosition(kShowPanelAt);
    // Pages start hidden; menuSelectCallback shows one of them at the end of init.
    page->setVisible(false);

    auto boxes = engine::Node::create();
    boxLayer_ = boxes.get();
    page->addChild(std::move(boxes));
    // Fills boxLayer_, so it can come only after that pointer is set.
    resetBoxes();
    // Added after the boxes, so that the result's pictures lie over them.
    auto pictures = engine::Node::create();
    favLayer_ = pictures.get();
    page->addChild(std::move(pictures));

    auto ganwu = makeCentredLabel(kBigSize, kGanwuAt, kGanwuColour);
    auto liked = makeCentredLabel(kBigSize, kFavouriteAt, engine::kBlack);
    auto button = makeButton(
        "btn_startyy_normal.png", "btn_startyy_over.png", kShowButtonAt, [this](engine::Node*) { menuWorkCallback(); },
        "btn_startyy_dis.png");
    auto count = makeCentredLabel(kBigSize, kShowCountAt, engine::kBlack);
    auto cold = makeCentredLabel(kBigSize, kShowColdAt, kColdColour);
    auto words = makeBoxLabel(data.text(kShowText), kLineSize, kShowTextBox, kShowTextAt);
    // Nothing is stored in the members until all the parts are there; a false here makes init fail
    // as well.
    if (!ganwu || !liked || !button || !count || !cold || !words) return false;

    ganwuLabel_ = ganwu.get();
    page->addChild(std::move(ganwu));
    liked->setString(data.text(kFavouriteBefore) + data.text(kFavouriteWords + favourite_));
    page->addChild(std::move(liked));
    yyButton_ = button.get();
    // The button sits in a menu of its own inside the page, so it is hidden and shown together
    // with the page.
    page->addChild(engine::Menu::create(std::move(button)));
    yyCountLabel_ = count.get();
    page->addChild(std::move(count));
    yyColdLabel_ = cold.get();
    page->addChild(std::move(cold));
    page->addChild(std::move(words));

    panels_[Performance - 1] = page.get();
    addChild(std::move(page));
    return true;
}

bool PavillionPopupScene::buildWorkPage() {
    auto page = engine::Node::create();
    page->setPosition(kWorkPanelAt);
    page->setVisible(false);
    auto cold = makeCentredLabel(kBigSize, kWorkColdAt, kColdColour);
    auto count = makeCentredLabel(kBigSize, kWorkCountAt, engine::kBlack);
    auto words = makeBoxLabel(dataManager().text(kWorkText), kLineSize, kWorkTextBox, kWorkTextAt);
    auto button = makeButton("btn_startam_normal.png", "btn_startam_over.png", kWorkButtonAt,
                             [this](engine::Node*) { menuDoCallback(); });
    // checkTimer, writeCounts and setInfo use these labels without a check, so the page fails when
    // one is lacking.
    if (!cold || !count || !words || !button) return false;
    amColdLabel_ = cold.get();
    amCountLabel_ = count.get();
    amButton_ = button.get();
    page->addChild(std::move(cold));
    page->addChild(std::move(count));
    page->addChild(std::move(words));
    page->addChild(engine::Menu::create(std::move(button)));
    panels_[Work - 1] = page.get();
    addChild(std::move(page));
    return true;
}

bool PavillionPopupScene::buildUpgradePage() {
    const DataManager& data = dataManager();
    auto page = engine::Node::create();
    page->setVisible(false);
    // Added first, so that the red band and the curtains lie over the next figure's edges.
    auto nextFigure = engine::Node::create();
    nextFigureLayer_ = nextFigure.get();
    page->addChild(std::move(nextFigure));
    if (auto band = makePicture("red_cloth2.png", kRedBandAt)) page->addChild(std::move(band));
    if (auto curtain = makePicture("red_cloth.png", kLeftCurtainAt)) page->addChild(std::move(curtain));
    if (auto curtain = makePicture("red_cloth.png", kRightCurtainAt)) {
        // Mirrored about its left edge, which stays where the picture stands.
        curtain->setAnchorPoint({1, 0});
        curtain->setScaleX(-1);
        page->addChild(std::move(curtain));
    }
    auto next = engine::Node::create();
    nextLayer_ = next.get();
    page->addChild(std::move(next));
    auto headings = engine::Node::create();
    // Kept as one layer so that setInfo can hide both headings at once when no further level
    // exists.
    upTextLayer_ = headings.get();
    for (const auto& [text, at] :
         {std::pair{kNextHeading, kNextHeadingAt}, std::pair{kRaiseHeading, kRaiseHeadingAt}}) {
        // A dark copy beneath keeps the yellow readable over the light stage.
        if (auto shade = makeLabel(data.text(text), kBigSize, at + kShadeOffset, engine::kBlack))
            headings->addChild(std::move(shade));
        if (auto heading = makeLabel(data.text(text), kBigSize, at, kHeadingColour))
            headings->addChild(std::move(heading));
    }
    page->addChild(std::move(headings));
    auto top = makeLabel(data.text(kTopLevel), kBigSize, kTopLevelAt, engine::kBlack);
    auto button = makeButton("btn_upgirl_normal.png", "btn_upgirl_over.png", kUpButtonAt,
                             [this](engine::Node*) { menuUpdateCallback(); });
    if (!top || !button) return false;
    // Hidden until setInfo finds a girl with no further level; it then takes the place of the
    // button and the headings.
    top->setVisible(false);
    topLevelLine_ = top.get();
    page->addChild(std::move(top));
    upButton_ = button.get();
    page->addChild(engine::Menu::create(std::move(button)));
    panels_[Upgrade - 1] = page.get();
    addChild(std::move(page));
    return true;
}

void PavillionPopupScene::onEnter() {
    PopupScreen::onEnter();
    // Checked before the request goes out, so the tutorial is redrawn without waiting for the
    // girl.
    if (guide().checkIn() == static_cast<int>(GuideScene::Pavilion)) guide().startGuide(GuideManager::kRedraw);
    send(Request::forPlayer(kGirlRequest));
}

engine::MenuItem* PavillionPopupScene::tab(int page) const {
    // A page number outside 1 to 3 gives null and never reaches the array.
    return page >= 1 && page <= 3 ? tabs_[static_cast<std::size_t>(page - 1)] : nullptr;
}

engine::Node* PavillionPopupScene::panel(int page) const {
    return page >= 1 && page <= 3 ? panels_[static_cast<std::size_t>(page - 1)] : nullptr;
}

void PavillionPopupScene::menuSelectCallback(int page) {
    // All tabs and pages are first put back to their closed state, so the caller need not know
    // which one was open.
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setEnabled(true);
        panels_[i]->setVisible(false);
    }
    // Any number that is neither the performance nor the upgrade page opens the work page, so the
    // lookups below always find a tab and a panel.
    const int shown = page == Performance || page == Upgrade ? page : Work;
    tab(shown)->setEnabled(false);
    panel(shown)->setVisible(true);
    // Opening the work page is itself a tutorial step. Played only while that step is current, so
    // later visits do not move the tutorial on.
    if (shown == Work && tutorial().currentStep() == kWorkPageStep) tutorial().playGuide();
}

void PavillionPopupScene::menuDoCallback() {
    // The count is not looked at here: the request goes out even with no works left, and the
    // answer decides.
    if (!passGuideGate({kWorkStep})) return;
    send(Request::forPlayer(kWorkRequest));
}

void PavillionPopupScene::menuWorkCallback() {
    // During a rest the tap only brings up the resting message; the button stays enabled and no
    // request is sent.
    if (yycold_ > 0) {
        dialogs().showWord(std::to_string(kResting));
        return;
    }
    // Disabled for the whole performance, so a second tap cannot start the timers again. endShow
    // or requestFailed enables it.
    yyButton_->setEnabled(false);
    // With no performances left the boxes stay still, yet the timer below runs and the request is
    // sent all the same.
    if (yyLeft_ > 0) {
        engine::Random& random = engine::Random::shared();
        for (const auto& box : boxLayer_->getChildren()) {
            const float height = kJumpHeight + static_cast<float>(random.index(kJumpHeightSpread));
            const int jumps = kJumps + random.index(kJumpSpread);
            // A jump of no distance lands where it began, so it can repeat without the box
            // drifting. It goes on past kShowSeconds, until the answer or the failure stops it.
            box->runAction(engine::RepeatForever::create(engine::JumpBy::create(kShowSeconds, {0, 0}, height, jumps)));
        }
    }
    // The request waits until the jumping has been seen; the server is asked only when the time is
    // up.
    scheduleOnce([this](float) { finishShow(); }, kShowSeconds, kShowTimer);
}

void PavillionPopupScene::finishShow() {
    send(Request::forPlayer(kShowRequest));
}

void PavillionPopupScene::endShow() {
    ganwuLabel_->setString("");
    yyButton_->setEnabled(true);
    // The result's pictures go and fresh boxes come, since onPerformance removed the old ones.
    favLayer_->removeAllChildren();
    resetBoxes();
}

void PavillionPopupScene::resetBoxes() {
    // Cleared first, so that a repeated call leaves five boxes and not ten.
    boxLayer_->removeAllChildren();
    for (const engine::Point at : kBoxes) {
        if (auto box = makePicture("item_box_bg.jpg", at)) boxLayer_->addChild(std::move(box));
    }
}

void PavillionPopupScene::menuUpdateCallback() {
    send(Request::forPlayer(kUpRequest));
}

void PavillionPopupScene::checkTimer() {
    const DataManager& data = dataManager();
    // The pairs hold pointers to the two counters, so the decrement below reaches the members
    // themselves and not copies.
    for (auto [cold, label] : {std::pair{&amcold_, amColdLabel_}, std::pair{&yycold_, yyColdLabel_}}) {
        // A rest that is over leaves its label alone; it was hidden on the way down.
        if (*cold <= 0) continue;
        // Written before the second is taken off: a rest of 3 shows 3, then 2, and the call that
        // leaves 1 hides the label, while the counter still runs on to 0.
        label->setString(data.text(kRestBefore) + data.toTime(*cold));
        --*cold;
        // The last second of a rest is not shown.
        label->setVisible(*cold > 1);
    }
}

// Each count reads as what is left over the limit, such as "7/10". The flags let a caller rewrite
// one page's count and leave the other as it stands.
void PavillionPopupScene::writeCounts(bool works, bool shows) {
    const DataManager& data = dataManager();
    if (works)
        amCountLabel_->setString(data.text(kWorksLeft) + std::to_string(amLeft_) + "/" + std::to_string(amLimit_));
    if (shows)
        yyCountLabel_->setString(data.text(kShowsLeft) + std::to_string(yyLeft_) + "/" + std::to_string(yyLimit_));
}

void PavillionPopupScene::setInfo(const JsonReader& girl) {
    const DataManager& data = dataManager();
    // Every field may be missing; one that is keeps the value of an earlier answer, as the members
    // are set only from fields that came.
    const auto mid = girl.optionalText("mid");
    const auto works = girl.optionalText("amcount");
    const auto shows = girl.optionalText("yycount");
    const auto workCold = girl.optionalInt("amcold");
    const auto showCold = girl.optionalInt("yycold");

    limitLayer_->removeAllChildren();
    figureLayer_->removeAllChildren();
    nextLayer_->removeAllChildren();
    nextFigureLayer_->removeAllChildren();
    if (mid) {
        // "mid" names the girl's row for her present level. In it param_5 is the limit of works,
        // param_6 that of performances, param_8 the price of the next level and param_10 that
        // level's row.
        const Row row = data.getConfig(Table::Param, *mid);
        addFigure(*figureLayer_, row.text("id"), kFigureAt);
        amLimit_ = row.integer("param_5");
        addLine(*limitLayer_, data.text(kLimitBefore) + row.text("param_5") + data.text(kWorksAfter), kWorkLimitAt);
        // The server tells how many works are used, not how many are left: 3 used under a limit of
        // 10 leaves 7.
        if (works) amcount_ = engine::toInt(*works);
        amLeft_ = sat::sub(amLimit_, amcount_);
        yyLimit_ = row.integer("param_6");
        addLine(*limitLayer_, data.text(kLimitBefore) + row.text("param_6") + data.text(kShowsAfter), kShowLimitAt);
        if (shows) yycount_ = engine::toInt(*shows);
        yyLeft_ = sat::sub(yyLimit_, yycount_);

        // A price above 0 means that there is a next level; without one the top-level line
        // replaces the button and the headings.
        const bool more = row.integer("param_8") > 0;
        upButton_->setVisible(more);
        upTextLayer_->setVisible(more);
        topLevelLine_->setVisible(!more);
        if (more) {
            // The next level's row, read in the same columns, gives the figure and the limits that
            // the raise would bring.
            const Row next = data.getConfig(Table::Param, row.text("param_10"));
            addFigure(*nextFigureLayer_, next.text("id"), kNextFigureAt);
            addLine(*nextLayer_, data.text(kLimitBefore) + next.text("param_5") + data.text(kWorksAfter), kNextWorkAt);
            addLine(*nextLayer_, data.text(kLimitBefore) + next.text("param_6") + data.text(kShowsAfter), kNextShowAt);
            // The need belongs to the next level's row while the price below comes from the
            // present one. A need of 0 gets no line.
            if (next.integer("param_9") > 0)
                addLine(*nextLayer_, data.text(kNeedBefore) + next.text("param_9") + data.text(kNeedAfter),
                        kNextNeedAt);
            addLine(*nextLayer_, data.text(kPrice) + row.text("param_8"), kNextCostAt);
        }
    }
    if (workCold) {
        amcold_ = *workCold;
        // The same bound as in checkTimer, so a rest of 1 second or less is not shown here either.
        amColdLabel_->setVisible(amcold_ > 1);
    }
    if (showCold) {
        yycold_ = *showCold;
        yyColdLabel_->setVisible(yycold_ > 1);
    }
    writeCounts(works.has_value(), shows.has_value());
}

void PavillionPopupScene::onGirl(JsonReader& answer, bool upgrade) {
    // The girl's fields are read ahead of the ok() check, and setInfo, which empties the layers,
    // runs only after it.
    const JsonReader girl = answer.requiredObject("girl");
    (void)girl.optionalText("mid");
    (void)girl.optionalText("amcount");
    (void)girl.optionalText("yycount");
    (void)girl.optionalInt("amcold");
    (void)girl.optionalInt("yycold");
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok()) return;

    setInfo(girl);
    // From now on a tap on the exit that the tutorial holds back no longer asks for the girl
    // again.
    loaded_ = true;
    if (upgrade) {
        if (reward && infoBar() != nullptr) infoBar()->updateInfo();
        // A raise changes the limits, so both counts are written again even when the answer left
        // the used counts out and setInfo skipped them.
        writeCounts(true, true);
    }
}

void PavillionPopupScene::onWork(JsonReader& answer) {
    const auto reward = answer.optionalObject("info");
    const auto cold = answer.optionalInt("cold");
    if (!answer.ok()) return;

    if (reward) {
        dialogs().showDrop(*reward);
        if (infoBar() != nullptr) infoBar()->updateInfo();
    }
    // "cold" marks a work that was counted: only with it is a new rest set and one taken off what
    // is left. amcount_ is not touched, so the next girl answer works the count out afresh.
    if (cold) {
        amcold_ = *cold;
        amLeft_ = sat::sub(amLeft_, 1);
        amColdLabel_->setVisible(amcold_ > 1);
        writeCounts(true, false);
    }
}

void PavillionPopupScene::onPerformance(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    // Each inner value is looked for only if its object came, so an answer without "info" or
    // "yanyi" simply skips those parts.
    const auto ganwu = info ? info->optionalInt("ganwu") : std::nullopt;
    const auto show = answer.optionalObject("yanyi");
    const auto hits = show ? show->optionalInt("num") : std::nullopt;
    const auto cold = show ? show->optionalInt("cold") : std::nullopt;
    if (!answer.ok()) return;

    // Stays up with the pictures until endShow empties it.
    if (ganwu) ganwuLabel_->setString(dataManager().text(kGanwuBefore) + std::to_string(*ganwu));
    // The page is ready again once the result has shown, whatever the answer held.
    scheduleOnce([this](float) { endShow(); }, kResultSeconds, kResultTimer);
    if (hits) {
        favLayer_->removeAllChildren();
        // The server tells only how many slots hit; which ones they are is drawn here, so the same
        // count can look different each time.
        const auto slots = pavilion::performance(favourite_, *hits, engine::Random::shared());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const engine::Point at{kPictureStep * static_cast<float>(i) + kPictureX, kPictureY};
            // The slot's own picture goes in first and the favourite, on a hit, at the same place
            // over it. With 2 hits the layer gets seven pictures.
            if (auto own = makePicture("fav_" + std::to_string(slots[i].picture) + ".png", at))
                favLayer_->addChild(std::move(own));
            if (!slots[i].favourite) continue;
            if (auto liked = makePicture("fav_" + std::to_string(favourite_) + ".png", at))
                favLayer_->addChild(std::move(liked));
        }
    }
    if (cold) {
        // Sets the rest that menuWorkCallback checks, so the button, once enabled again, answers
        // with the resting message until it runs out.
        yycold_ = *cold;
        yyColdLabel_->setVisible(yycold_ > 1);
        yyLeft_ = sat::sub(yyLeft_, 1);
        writeCounts(false, true);
    }
    // The boxes make way for the result; endShow builds new ones when the result has been seen.
    for (const auto& box : boxLayer_->getChildren()) box->stopAllActions();
    boxLayer_->removeAllChildren();
}

void PavillionPopupScene::requestFailed(const FailedRequest& failure) {
    // The other requests leave nothing disabled or moving, so only a failed performance needs
    // undoing.
    if (failure.method() != kShowRequest) return;
    // A performance that came to nothing gives the button and the still boxes back.
    unschedule(kResultTimer);
    for (const auto& box : boxLayer_->getChildren()) {
        box->stopAllActions();
        // A jump cut short leaves the box in the air. Only the height is restored, because the
        // jumps move nothing sideways.
        box->setPosition(box->getPositionX(), kBoxY);
    }
    yyButton_->setEnabled(true);
}

}  // namespace rpg
