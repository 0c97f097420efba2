#include "town/GameScene.h"

#include <vector>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "core/DropItems.h"
#include "core/DuelReport.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "town/NpcsPath.h"
#include "town/TownDisplay.h"
#include "town/TownHooks.h"
#include "town/TownRules.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/DropViewLayer.h"
#include "ui/GuideView.h"
#include "ui/MiniChatLayer.h"

namespace rpg {

namespace {

// The tables that the opening left for the town, in the order they load.
constexpr Table kTownTables[] = {
    Table::Story, Table::Guide, Table::Scene,  Table::Target, Table::Drop,   Table::Level,
    Table::Param, Table::Stone, Table::Skill,  Table::Refine, Table::Master, Table::Matter,
    Table::Book,  Table::Car,   Table::Branch, Table::Task,   Table::Buff,
};

constexpr int kLoadingText = 40017;
constexpr float kLoadingSize = 35;
constexpr engine::Point kLoadingPlace{512, 288};

// Over the map and under the display, the chat strip and the pop-ups.
constexpr int kPathingMarkZ = 5;
constexpr int kChatStripZ = 8;
/// The display, the story's talk, the reward panel and the area switch's fade lie over the chat strip, in that order:
/// the notice board's close button, the open feature menu, the talk's words and the panel's look button stand where
/// the strip is.
constexpr int kOverStripZ = 9;
constexpr int kGiftBoxZ = 100;

constexpr const char* kFadePicture = "ui/black_bg.jpg";
constexpr float kFadeWaitSeconds = 0.3f;
constexpr float kFadeSeconds = 0.4f;

constexpr const char* kMusic = "background.mp3";

// A story walk ends in front of its NPC.
constexpr int kStoryWalkY = 150;

// A battle answer's "call": who beat whom, for the chat strip's notice.
constexpr int kCallWonText = 40109;
constexpr int kCallLostText = 40110;

// The online reward's panel keeps the icons of its next reward under this tag, at this place.
constexpr int kOnlineRewardTag = 110;
constexpr engine::Point kOnlineRewardIcons{50, 130};

}  // namespace

engine::Ref<GameScene> GameScene::create() {
    return engine::makeNode<GameScene>();
}

GameScene::GameScene() = default;

GameScene::~GameScene() = default;

bool GameScene::init() {
    auto& session = dataManager();
    // The town is the logged-in player's; every handler below reads him.
    if (!session.user) return false;
    loadingLabel_ = engine::Label::create(session.text(kLoadingText), kFont, kLoadingSize);
    if (!loadingLabel_) return false;
    loadingLabel_->setAnchorPoint({0.5f, 0.5f});
    loadingLabel_->setPosition(kLoadingPlace);
    addChild(loadingLabel_);

    for (const Table table : kTownTables) {
        if (!session.loadConfig(table)) {
            engine::logMessage("the town needs ", Tables::getPath(table), " under ", session.resRoot);
            return false;
        }
    }

    // The chat strip, and its connection, last as long as the game; the town is where it is first made.
    if (MiniChatLayer::getInstance() == nullptr) MiniChatLayer::setInstance(MiniChatLayer::create());

    on("fightStory", [this](JsonReader& answer) { onBattle(answer, false); });
    on("meetPk", [this](JsonReader& answer) { onBattle(answer, true); });
    on("getFight", [this](JsonReader&) { refreshDisplay(); });
    on("refresh", [this](JsonReader&) { refreshDisplay(); });
    on("playStory", [this](JsonReader& answer) { onPlayStory(answer); });
    on("getUserRound", [this](JsonReader& answer) { onUserRound(answer); });
    on("getHighGift", [this](JsonReader& answer) { onHighGift(answer); });
    on("finish", [this](JsonReader& answer) { onBranchFinish(answer); });
    on("getGift", [this](JsonReader& answer) { onBranchGift(answer); });
    on("deleteFuben", [this](JsonReader& answer) { onDeleteFuben(answer); });
    on("onlinePrise", [this](JsonReader& answer) { onOnlinePrise(answer); });
    on("getGoldNumber", [this](JsonReader& answer) { onGoldNumber(answer); });

    rendered_ = false;
    runAction(engine::Sequence::create(engine::Delay::create(kBuildDelaySeconds),
                                       engine::CallFunc::create([this] { render(); })));
    return true;
}

void GameScene::render() {
    auto& session = dataManager();
    rendered_ = true;
    loadingLabel_->removeFromParent();
    loadingLabel_.reset();

    // The display comes first: the map puts its round effect on it.
    auto display = TownDisplay::make();
    TownDisplay::setInstance(display);
    auto map = NpcsPath::create();
    if (!map) {
        engine::logMessage("the town map could not be made");
        return;
    }
    NpcsPath::setInstance(map);
    map->setAreaListener([this](const std::string& area) { switchSence(area); });
    addChild(map, 0);
    if (display) addChild(display, kOverStripZ);
    addChild(map->getPathingMark(), kPathingMarkZ);
    refreshDisplay();

    if (auto guide = GuideView::create()) {
        GuideView::setInstance(guide);
        addChild(guide, kOverStripZ);
    }
    if (auto panel = dialogs().setLayer()) addChild(panel, kOverStripZ);
    hooks_ = std::make_unique<TownHooks>(*this);

    fadeLayer_ = engine::Layer::create();
    addChild(fadeLayer_, kOverStripZ);

    // The story's target names the area the player starts in; a row the tables lack leaves the area as it is.
    const Row story = session.getConfig(Table::Story, session.user->getStory());
    if (const Row target = session.getConfig(Table::Target, story.text("target"))) session.sceneId = target.text("ui");
    if (story) {
        if (auto* guide = GuideView::getInstance()) guide->startGuide(story.text("guide"));
    }
    map->switchSence(session.sceneId);

    // The notice board, shown at login to most players, gives the map its taps back when it closes.
    map->setTouchEnabled(!(display && display->isNoticeBoardShown()));
    schedule([this](float) { checkPhysical(); }, kTickSeconds, "checkPhysical");
}

void GameScene::checkPhysical() {
    if (auto* display = TownDisplay::getInstance()) display->runTime();
}

void GameScene::onEnter() {
    Screen::onEnter();
    MiniChatLayer::showIn(*this, kChatStripZ);
    if (dataManager().musicOn) engine::Audio::instance().playMusic(kMusic, true);
    if (rendered_) refreshDisplay();
}

void GameScene::onExit() {
    Screen::onExit();
    if (dataManager().musicOn) engine::Audio::instance().stopMusic();
}

void GameScene::refreshDisplay() {
    if (auto* display = TownDisplay::getInstance()) {
        display->updateValue();
        display->updateLevel();
    }
}

void GameScene::lockMouse(bool lock, bool hideDisplay) {
    if (auto* map = NpcsPath::getInstance()) map->setTouchEnabled(!lock);
    if (auto* display = TownDisplay::getInstance()) {
        display->setTouchEnabled(!lock);
        if (hideDisplay) display->setVisible(!lock);
    }
    // The reward panel stands over the town at the talk's height: a talk that hides the display holds it back too.
    if (DropViewLayer* panel = dialogs().getLayer(); panel != nullptr && hideDisplay) panel->holdBack(lock);
}

void GameScene::runTo(const Row& story) {
    if (auto* display = TownDisplay::getInstance()) display->setTask(story);
    const Row target = dataManager().getConfig(Table::Target, story.text("target"));
    auto* map = NpcsPath::getInstance();
    if (!target || map == nullptr) return;
    map->runTo(target.integer("ui"), target.integer("x"), kStoryWalkY);
}

void GameScene::switchSence(const std::string& area) {
    fadeLayer_->removeAllChildren();
    if (auto fade = engine::Sprite::createWithFile(dataManager().findResPath(kFadePicture))) {
        fade->setAnchorPoint({0, 0});
        fade->setPosition(0, 0);
        fade->runAction(
            engine::Sequence::create(engine::Delay::create(kFadeWaitSeconds), engine::FadeOut::create(kFadeSeconds)));
        fadeLayer_->addChild(fade);
    }
    if (auto* guide = GuideView::getInstance()) guide->switchSence(area);
}

void GameScene::onCall() {
    sendChat(callLine_);
}

void GameScene::sendChat(const std::string& line) {
    MiniChatLayer::sendMsg(line);
}

void GameScene::responseArrived(const engine::HttpResponse&) {
    if (!rendered_) return;
    if (auto* guide = GuideView::getInstance()) guide->hideBattleHint();
}

void GameScene::onBattle(JsonReader& answer, bool townDuel) {
    auto& session = dataManager();
    struct Check {
        std::string power, physical;
        int level, exp;
    };
    std::optional<Check> check;
    if (const auto ck = answer.optionalObject("ck")) {
        check = Check{ck->requiredText("power"), ck->requiredText("physical"), engine::toInt(ck->requiredText("level")),
                      engine::toInt(ck->requiredText("exp"))};
    }
    const auto call = answer.optionalInt("call");
    const auto storyId = answer.optionalText("id");
    if (!answer.ok()) return;

    // The check is the player before the battle, and the report's reward adds to it, so the check goes first.
    VUser& player = *session.user;
    if (check) {
        player.setPower(check->power);
        player.setLevel(check->level);
        player.setPhysical(check->physical);
        player.setExp(check->exp);
    }
    // The report reads whole, and only then is its reward merged.
    engine::Ref<FightScene> duel;
    if (answer.optionalObject("pk")) duel = makeDuel(answer, townDuel ? duels::kTownDuel : duels::kStoryBattle);
    if (!answer.ok()) return;
    if (call && (*call == 1 || *call == 2)) {
        const Row story = session.getConfig(Table::Story, player.getStory());
        const Row target = session.getConfig(Table::Target, story.text("target"));
        std::string text = session.text(*call == 1 ? kCallWonText : kCallLostText);
        text = replaceString(std::move(text), "$1", target.text("name"));
        text = replaceString(std::move(text), "$0", player.getName());
        callLine_ = townrules::callLine(text);
        runAction(engine::Sequence::create(engine::Delay::create(kCallDelaySeconds),
                                           engine::CallFunc::create([this] { onCall(); })));
    }
    if (duel) {
        dialogs().showPk(std::move(duel));
    } else {
        // An answer without a battle lets the next battle request through.
        session.canFight = true;
    }
    if (storyId && engine::toInt(*storyId) != 0) {
        player.setStory(*storyId);
        if (auto* guide = GuideView::getInstance()) guide->setContinue(true);
    }
}

void GameScene::onPlayStory(JsonReader& answer) {
    const std::string id = answer.requiredText("id");
    const auto drop = answer.optionalObject("drop");
    if (drop) VUser::checkDrop(*drop);
    if (!answer.ok()) return;

    dataManager().user->setStory(id);
    if (auto* guide = GuideView::getInstance()) {
        guide->setContinue(true);
        guide->playGuide();
    }
    if (drop) {
        dataManager().user->addDrop(*drop);
        dialogs().showDrop(*drop);
        if (auto* display = TownDisplay::getInstance()) {
            display->updateLevel();
            display->updateValue();
        }
    }
}

void GameScene::onUserRound(JsonReader& answer) {
    const auto users = answer.optionalArray("user");
    std::vector<std::unique_ptr<VUser>> walkers;
    if (users) {
        for (std::size_t i = 0; i < users->size(); ++i) {
            auto walker = VUser::init((*users)[i], dataManager().tables);
            if (!walker) break;
            walkers.push_back(std::move(walker));
        }
    }
    if (!answer.ok()) return;
    auto* map = NpcsPath::getInstance();
    if (map == nullptr) return;
    for (const auto& walker : walkers) map->addHero(*walker);
}

void GameScene::onHighGift(JsonReader& answer) {
    const auto info = answer.member("info");
    if (info.present()) dialogs().showDrop(info);
    if (auto* display = TownDisplay::getInstance()) display->takeHighGift();
}

void GameScene::onBranchFinish(JsonReader& answer) {
    auto* display = TownDisplay::getInstance();
    if (display == nullptr) return;
    if (answer.has("info")) {
        display->updateLevel();
        display->updateValue();
    }
    display->setZhixian(0);
}

void GameScene::onBranchGift(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok()) return;
    auto* display = TownDisplay::getInstance();
    if (info) {
        if (display) {
            display->updateLevel();
            display->updateValue();
        }
        auto box = DialogViewLayer::create();
        if (box && box->setGift(*info)) addChild(box, kGiftBoxZ);
    }
    if (display) display->setZhixian(-1);
}

void GameScene::onDeleteFuben(JsonReader& answer) {
    const auto exit = answer.optionalInt("exit");
    if (!exit) return;
    const std::string id = answer.requiredText("id");
    if (!answer.ok()) return;
    auto& session = dataManager();
    sendChat(townrules::leaveRoomLine(id, session.fubenId, *exit));
    session.fubenId = std::string("0");
}

void GameScene::onOnlinePrise(JsonReader& answer) {
    const auto seat = answer.optionalIntOrText("seat");
    const auto rcvTime = answer.optionalInt("rcvTime");
    const auto gmid = answer.optionalText("gmid");
    const auto info = answer.member("info");
    if (!answer.ok()) return;

    auto& session = dataManager();
    if (auto* display = TownDisplay::getInstance()) {
        const int count = seat ? *seat : display->onlineRewardCount();
        display->setOnlineReward(count, count <= TownDisplay::kLastOnlineReward);
        if (rcvTime) display->setRcvTime(*rcvTime);
        // The icons of the next reward stand on the panel, when there is one and the reward is known.
        auto* panel = display->onlineRewardPanel();
        const Row reward = gmid ? session.getConfig(Table::Param, *gmid) : Row();
        if (panel != nullptr && reward) {
            panel->removeChildByTag(kOnlineRewardTag);
            auto icons = getDropItems(reward.text("param_3"), true, false, session.tables, session.resRoot);
            icons->setTag(kOnlineRewardTag);
            icons->setPosition(kOnlineRewardIcons);
            panel->addChild(icons);
        }
    }
    if (info.present()) {
        dialogs().showDrop(info);
        if (auto* display = TownDisplay::getInstance()) display->updateValue();
    }
}

void GameScene::onGoldNumber(JsonReader& answer) {
    const int gold = answer.requiredInt("gold");
    if (!answer.ok()) return;
    dataManager().user->setGold(DataManager::toString(gold));
    if (auto* display = TownDisplay::getInstance()) display->updateValue();
}

}  // namespace rpg
