/*
 * Builds the ranking screen with its buttons disabled and its labels empty, then fills it from the
 * server's answers. Entering the screen sends getRankInfo once; that answer and the one to a
 * challenge both go through onRanking, which reads and checks everything before it changes
 * anything shown. Purchases and gifts have smaller handlers of their own. Buttons and labels are
 * changed as soon as the player acts, and requestFailed takes those changes back when the request
 * does not get through. The child nodes are held as raw pointers beside the tree that owns them,
 * so the map of challenge buttons must be renewed together with the rivals' layer.
 */
#include "pvp/RankPopupScene.h"

#include <optional>
#include <vector>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "pvp/BoardParts.h"
#include "pvp/PvpRules.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/branch_popup.plist"},
    .tips = "42016|42017|42018",
    .closingRequest = "HeroService.getFight",
};

struct Frame {
    engine::Size size;
    engine::Point centre;
};
constexpr Frame kFrames[] = {
    {{370, 70}, {315, 495}},  {{374, 114}, {263, 146}}, {{374, 114}, {669, 146}}, {{201, 243}, {176, 328}},
    {{201, 243}, {406, 328}}, {{201, 243}, {636, 328}}, {{201, 243}, {866, 328}},
};
constexpr engine::Point kTournamentPlate{903, 77};

struct Caption {
    int text;
    float size;
    engine::Point at;
};
constexpr Caption kCaptions[] = {
    {40106, 30, {86, 90}},   {40044, 30, {86, 160}}, {40043, 30, {496, 160}},
    {40107, 22, {496, 130}}, {40045, 30, {496, 90}},
};

constexpr engine::Point kAddAt{500, 464};
constexpr engine::Point kLookrankAt{330, 134};
constexpr engine::Point kLookfirstAt{867, 464};
constexpr engine::Point kGiftAt{736, 134};
constexpr engine::Point kTournamentAt{900, 80};
// Below this level the tournament button is hidden; from it on the button is visible, but still
// disabled until an answer carries a nonzero hslj.
constexpr int kTournamentFromLevel = 35;

constexpr engine::Point kNumberAt{138, 481};
constexpr engine::Point kScoreAt{211, 90};
constexpr engine::Point kOrderAt{211, 160};
constexpr engine::Point kOldAt{620, 160};
constexpr engine::Point kGiftAmountAt{560, 90};
constexpr engine::Point kGetAt{784, 100};
constexpr engine::Point kChampionTitleAt{640, 490};
constexpr engine::Point kChampionNameAt{640, 460};

// The rivals' columns, 230 apart.
constexpr float kColumn = 230;
constexpr engine::Point kChallengeAt{99, 218};
constexpr engine::Point kPortraitAt{107, 237};
constexpr float kPortraitScale = 0.4f;
constexpr engine::Point kRivalNameAt{179, 387};
constexpr engine::Point kRivalScoreAt{175, 417};

// Text ids.
constexpr int kChallengesLeft = 40042;
constexpr int kScore = 40106;
constexpr int kUnranked = 40112;
constexpr int kNoGift = 40111;
constexpr int kSoul = 40046;
constexpr int kClaimable = 40172;
constexpr int kClaimed = 40171;
constexpr int kChampion = 42065;
constexpr int kBuyQuestion = 40175;

constexpr engine::Color3 kClaimableColour{0, 255, 0};
constexpr engine::Color3 kClaimedColour{0, 0, 255};

// Tutorial steps.
constexpr int kExitStep = 700026;
constexpr int kChallengeStep = 700028;

/// The challenge button comes back this long after a challenge was sent.
constexpr float kChallengeCooldown = 2.0f;

struct Rival {
    std::optional<std::string> id, mid, level, name, score;
};

}  // namespace

engine::Ref<RankPopupScene> RankPopupScene::create() {
    return engine::makeNode<RankPopupScene>();
}

bool RankPopupScene::init() {
    // This has to come first: the exit button and the menu used below belong to the popup base.
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();
    if (auto plate = makePicture("huashan_bg.png", kTournamentPlate)) addChild(std::move(plate));
    for (const Frame& frame : kFrames)
        if (auto panel = makePanel("grid_frame.png", frame.size, frame.centre)) addChild(std::move(panel));

    // The exit goes through this class's own callback so that the tutorial can hold it back.
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    // Makes a button that calls the given member function and hands it to the menu, which owns it.
    // The raw pointer returned is null if the button could not be made, so later code tests each
    // of these before use.
    const auto button = [&](const char* normal, const char* pressed, engine::Point at, auto action,
                            const std::string& disabled = {}) -> engine::MenuItem* {
        auto item = makeButton(
            normal, pressed, at, [this, action](engine::Node*) { (this->*action)(); }, disabled);
        if (!item) return nullptr;
        // Nothing can be pressed before the data it acts on has arrived; onRanking and its helpers
        // enable the buttons one by one.
        item->setEnabled(false);
        engine::MenuItem* raw = item.get();
        menu()->addChild(std::move(item));
        return raw;
    };
    addItem_ = button("btn_buy_normal.png", "btn_buy_over.png", kAddAt, &RankPopupScene::menuAddCallback);
    giftItem_ = button("btn_roundgift_normal.png", "btn_roundgift_over.png", kGiftAt, &RankPopupScene::menuGiftCallback,
                       "btn_roundgift_disable.png");
    lookrankItem_ =
        button("btn_look_normal.png", "btn_look_over.png", kLookrankAt, &RankPopupScene::menuLookrankCallback);
    lookfirstItem_ =
        button("btn_look_normal.png", "btn_look_over.png", kLookfirstAt, &RankPopupScene::menuLookfirstCallback);
    tournamentItem_ =
        button("btn_look_normal.png", "btn_look_over.png", kTournamentAt, &RankPopupScene::menuHuaShanCallback);
    if (tournamentItem_ != nullptr)
        tournamentItem_->setVisible(data.user != nullptr && data.user->getLevel() >= kTournamentFromLevel);

    numberLabel_ = addLabel(*this, "", 38, kNumberAt);
    scoreLabel_ = addLabel(*this, "", 30, kScoreAt);
    orderLabel_ = addLabel(*this, "", 30, kOrderAt);
    oldLabel_ = addLabel(*this, "", 30, kOldAt);
    giftLabel_ = addLabel(*this, "", 30, kGiftAmountAt);
    getLabel_ = addLabel(*this, "", 22, kGetAt, engine::kWhite);
    for (const Caption& caption : kCaptions) addLabel(*this, data.text(caption.text), caption.size, caption.at);
    championTitle_ = addLabel(*this, data.text(kChampion), 30, kChampionTitleAt);
    championName_ = addLabel(*this, "", 30, kChampionNameAt);
    // The labels, unlike the buttons, are required: the handlers write to them without testing for
    // null.
    if (numberLabel_ == nullptr || scoreLabel_ == nullptr || orderLabel_ == nullptr || oldLabel_ == nullptr ||
        giftLabel_ == nullptr || getLabel_ == nullptr || championTitle_ == nullptr || championName_ == nullptr)
        return false;
    championTitle_->setVisible(false);
    championName_->setVisible(false);

    // The rivals get a layer of their own, so that a new list can clear them without touching the
    // fixed parts of the screen.
    auto heroes = engine::Node::create();
    heroLayer_ = heroes.get();
    addChild(std::move(heroes));

    // A challenge's answer may carry the same members as the first one, a duel besides, so both
    // share a handler.
    on("getRankInfo", [this](JsonReader& answer) { onRanking(answer); });
    on("rankFight", [this](JsonReader& answer) { onRanking(answer); });
    on("buyRankCount", [this](JsonReader& answer) { onBought(answer); });
    on("getRankGift", [this](JsonReader& answer) { onGift(answer); });
    return true;
}

void RankPopupScene::onEnter() {
    PopupScreen::onEnter();
    // Coming back from a screen pushed on top enters this one again; the flag stops a second
    // request unless the first has failed.
    if (requested_) return;
    requested_ = true;
    send(Request::forPlayer("RankPKService.getRankInfo"));
}

engine::MenuItem* RankPopupScene::challengeOf(const std::string& rivalId) const {
    const auto found = challenges_.find(rivalId);
    return found == challenges_.end() ? nullptr : found->second;
}

// Takes an answer in two passes. The first reads and checks every member, the second shows them.
// Each member is optional, and one that is absent leaves its part of the screen as it was.
void RankPopupScene::onRanking(JsonReader& answer) {
    const auto hslj = answer.optionalInt("hslj");
    const bool duel = answer.has("pk");
    const auto number = answer.optionalText("number");
    const auto order = answer.optionalText("order");
    const auto old = answer.optionalText("old");
    std::optional<std::string> get;
    // Whether the gift was taken matters only to a ranked player, so "get" is demanded for a rank
    // of 1 or more and not looked at otherwise.
    if (old && engine::toInt(*old) >= 1) get = answer.requiredText("get");
    const auto score = answer.optionalText("score");
    const auto heros = answer.optionalArray("heros");
    if (heros) {
        for (std::size_t i = 0; i < heros->size(); ++i) {
            const JsonReader rival = (*heros)[i];
            if (!rival.isObject()) rival.fail("not an object");
            // The values are dropped here: the reads serve to find a malformed rival now, before
            // the screen changes. showRivals reads them again.
            for (const char* member : {"id", "mid", "level", "name", "score"}) (void)rival.optionalText(member);
        }
    }
    std::optional<std::string> championId, championName;
    if (const auto champion = answer.optionalObject("oldchampion")) {
        championId = champion->requiredText("id");
        // The id "0" stands for no champion, and then no name is needed.
        if (championId && *championId != "0") championName = champion->requiredText("name");
    }
    // Up to this point no field or label has been written, so a bad answer leaves the screen
    // untouched.
    if (!answer.ok()) return;
    // The duel is read whole, its reward merged, and only then is anything of the answer shown.
    engine::Ref<FightScene> fight;
    if (duel) {
        fight = makeDuel(answer, duels::kRanking);
        if (!fight) return;
    }

    // From here on the answer counts as shown, and menuExitCallback no longer asks again.
    loaded_ = true;
    if (hslj && tournamentItem_ != nullptr) tournamentItem_->setEnabled(*hslj != 0);
    if (number) {
        // The number is kept beside its text because onBought counts on from it.
        number_ = engine::toInt(*number);
        numberLabel_->setString(dataManager().text(kChallengesLeft) + "  " + *number);
        if (addItem_ != nullptr) addItem_->setEnabled(true);
    }
    if (order) {
        orderLabel_->setString(*order);
        if (lookrankItem_ != nullptr) lookrankItem_->setEnabled(true);
    }
    // The fallback for "get" is reached only with a rank below 1, where showGift returns before it
    // reads it.
    if (old) showGift(*old, get.value_or(""));
    if (score) scoreLabel_->setString(*score);
    guide().redrawAt(GuideScene::Rank);
    if (heros) showRivals(*heros);
    if (championId) showChampion(*championId, championName.value_or(""));
    if (infoBar() != nullptr) infoBar()->updateInfo();
    // The duel is shown last, when the screen beneath already has the new rank and rivals.
    if (fight) {
        dialogs().showPk(std::move(fight));
    } else if (answer.member("type").asText() == "rankFight") {
        dataManager().canFight = true;  // a challenge answered without a duel
    }
}

// Shows the rank the gift is reckoned from, its amount and whether it can still be claimed. A rank
// below 1 means unranked: no gift, and the button stays disabled.
void RankPopupScene::showGift(const std::string& old, const std::string& get) {
    const DataManager& data = dataManager();
    const int rank = engine::toInt(old);
    if (rank < 1) {
        if (giftItem_ != nullptr) giftItem_->setEnabled(false);
        oldLabel_->setString(data.text(kUnranked));
        giftLabel_->setString(data.text(kNoGift));
        return;
    }
    oldLabel_->setString(old);
    // Without a user the amount is worked out for level 1.
    const int level = data.user != nullptr ? data.user->getLevel() : 1;
    giftLabel_->setString(joinWithBlank(data.text(kSoul), std::to_string(pvp::rankGift(rank, level))));
    // A "get" of 0 leaves the gift open, 1 or more marks it as taken; button, text and colour all
    // follow this one flag.
    const bool claimable = engine::toInt(get) < 1;
    if (giftItem_ != nullptr) giftItem_->setEnabled(claimable);
    getLabel_->setString(data.text(claimable ? kClaimable : kClaimed));
    getLabel_->setColor(claimable ? kClaimableColour : kClaimedColour);
}

// Rebuilds the rivals' columns from scratch. Each member of a rival is optional: without an id
// there is no challenge button, without a level neither level nor name.
void RankPopupScene::showRivals(const JsonReader& heros) {
    const DataManager& data = dataManager();
    heroLayer_->removeAllChildren();
    // The map points at buttons of the layer just emptied, so it is cleared with it; otherwise
    // challengeOf could hand out a button that is gone.
    challenges_.clear();
    auto challengeMenu = engine::Menu::create();
    for (std::size_t i = 0; i < heros.size(); ++i) {
        const JsonReader rival = heros[i];
        // The third rival, i = 2, is shifted by 460, which puts its button at x 559.
        const float shift = kColumn * static_cast<float>(i);
        const auto id = rival.optionalText("id");
        if (id) {
            auto item =
                makeButton("btn_rankpk_normal.png", "btn_rankpk_over.png", kChallengeAt + engine::Point{shift, 0},
                           [this](engine::Node* sender) { menuPkCallback(dynamic_cast<engine::MenuItem*>(sender)); });
            if (item) {
                item->setTag(engine::toInt(*id));
                // The map keeps the id as text, the form in which it is sent back to the server;
                // the tag holds only its number.
                challenges_[*id] = item.get();
                challengeMenu->addChild(std::move(item));
            }
        }
        if (const auto mid = rival.optionalText("mid")) {
            auto portrait = engine::Sprite::createWithFile(data.findResPath("npc/big/" + *mid + ".png"));
            // A portrait that cannot be loaded ends the loop: this rival's lines and all later
            // rivals are left out, while the buttons made so far are still added below.
            if (!portrait) break;
            portrait->setAnchorPoint({0, 0});
            portrait->setScale(kPortraitScale);
            portrait->setPosition(kPortraitAt + engine::Point{shift, 0});
            heroLayer_->addChild(std::move(portrait));
        }
        if (const auto level = rival.optionalText("level")) {
            const std::string line = "Lv" + *level + " " + rival.optionalText("name").value_or("");
            if (auto* label = addLabel(*heroLayer_, line, 27, kRivalNameAt + engine::Point{shift, 0}))
                label->setAnchorPoint({0.5f, 0});
        }
        if (const auto score = rival.optionalText("score")) {
            const std::string line = joinWithBlank(data.text(kScore), *score);
            if (auto* label = addLabel(*heroLayer_, line, 30, kRivalScoreAt + engine::Point{shift, 0}))
                label->setAnchorPoint({0.5f, 0});
        }
    }
    // The menu is moved into the layer only after the loop, since the loop still adds buttons
    // through this reference.
    heroLayer_->addChild(std::move(challengeMenu));
}

// Keeps the id for menuLookfirstCallback and shows or hides title, name and button together, so
// that a champion who is gone leaves nothing behind.
void RankPopupScene::showChampion(const std::string& id, const std::string& name) {
    championId_ = id;
    const bool none = id == "0";
    if (lookfirstItem_ != nullptr) {
        lookfirstItem_->setVisible(!none);
        lookfirstItem_->setEnabled(!none);
    }
    championTitle_->setVisible(!none);
    championName_->setVisible(!none);
    championName_->setString(none ? std::string() : name);
}

// Changes the count and its label together, in the same form as onRanking writes them.
void RankPopupScene::setNumber(int number) {
    number_ = number;
    numberLabel_->setString(dataManager().text(kChallengesLeft) + "  " + DataManager::toString(number));
}

void RankPopupScene::onBought(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok() || !info) return;
    // The purchase adds one challenge to the count held here, not to one read from the answer; the
    // sum stops at the limit of int instead of overflowing.
    setNumber(sat::add(number_, 1));
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

void RankPopupScene::onGift(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok() || !info) return;
    // menuGiftCallback has disabled the button already; doing so again covers an answer that
    // arrives after something else enabled it.
    if (giftItem_ != nullptr) giftItem_->setEnabled(false);
    dialogs().showDrop(*info);
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

// Takes back what the button callbacks did in advance, according to the request that failed.
void RankPopupScene::requestFailed(const FailedRequest& failure) {
    if (failure.method() == "RankPKService.rankFight") {
        // The challenge may be tried again at once.
        const auto values = Request::valuesOf(failure.request);
        // The rival's id that menuPkCallback passed is the second value of the request. The button
        // may be missing if the rivals have been redrawn since, hence the test.
        if (values.size() > 1) {
            if (engine::MenuItem* item = challengeOf(values[1])) item->setEnabled(true);
        }
    } else if (failure.method() == "RankPKService.getRankGift") {
        // Undoes the early "claimed" state set by menuGiftCallback, so the gift can be asked for
        // again.
        if (giftItem_ != nullptr) giftItem_->setEnabled(true);
        getLabel_->setString(dataManager().text(kClaimable));
        getLabel_->setColor(kClaimableColour);
    } else if (failure.method() == "RankPKService.getRankInfo") {
        requested_ = false;  // the next return to this screen asks again
    }
}

// Sends a challenge to the rival whose button was pressed. The sender comes from a cast and may be
// null.
void RankPopupScene::menuPkCallback(engine::MenuItem* item) {
    if (item == nullptr || !passGuideGate({kChallengeStep})) return;
    // Disabled before sending, so that a quick second tap cannot send the same challenge twice.
    item->setEnabled(false);
    std::string rivalId;
    // The id is found by the button itself, as the map holds the exact text.
    for (const auto& [id, button] : challenges_)
        if (button == item) rivalId = id;
    if (!sendFight(Request::forPlayer("RankPKService.rankFight", rivalId))) {
        item->setEnabled(true);  // nothing went out: the button stays usable
        return;
    }
    // The action runs on the button and gets it back as its target, so the callback needs no
    // pointer captured here that a redraw of the rivals could outdate.
    item->runAction(engine::Sequence::create(engine::Delay::create(kChallengeCooldown),
                                             engine::CallFunc::create([](engine::Node* target) {
                                                 if (auto* button = dynamic_cast<engine::MenuItem*>(target))
                                                     button->setEnabled(true);
                                             })));
}

void RankPopupScene::menuAddCallback() {
    if (!passGuideGate({})) return;
    auto dialog = DialogViewLayer::create();
    if (!dialog) return;
    dialog->setDialog(dataManager().text(kBuyQuestion));
    // The request is not sent here but handed to the dialog as text, to go with the question;
    // onBought handles its answer.
    dialog->setServer(Request::forPlayer("RankPKService.buyRankCount").body());
    dialog->show();
}

// Shows the gift as claimed before the server has answered, which also blocks a second tap. onGift
// then shows the reward, or requestFailed puts the claimable state back.
void RankPopupScene::menuGiftCallback() {
    if (!passGuideGate({})) return;
    if (giftItem_ != nullptr) giftItem_->setEnabled(false);
    getLabel_->setString(dataManager().text(kClaimed));
    getLabel_->setColor(kClaimedColour);
    send(Request::forPlayer("RankPKService.getRankGift"));
}

void RankPopupScene::menuLookrankCallback() {
    if (!passGuideGate({})) return;
    pushScreen(ScreenId::ScoreOrder);
}

void RankPopupScene::menuLookfirstCallback() {
    // With the id "0", which is also the value before any answer, there is no profile to open.
    if (!passGuideGate({}) || championId_ == "0") return;
    pushScreen(ScreenId::OtherInfo, championId_);
}

void RankPopupScene::menuHuaShanCallback() {
    pushScreen(ScreenId::Huashan);
}

// Closes the screen unless the tutorial holds it. The retry inside does not look at requested_, so
// it works even while an earlier request is still unanswered.
void RankPopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        // The tutorial holds the exit: with nothing shown yet, ask again.
        if (!loaded_) send(Request::forPlayer("RankPKService.getRankInfo"));
        return;
    }
    close();
}

}  // namespace rpg
