#include "core/OpenScene.h"

#include "core/JsonReader.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

namespace rpg {

namespace {

constexpr Table kStartTables[] = {Table::Text, Table::Npc};
constexpr const char* kSheets[] = {"ui/ui.plist", "ui/newui.plist"};
constexpr const char* kDefaultServer = "server_temp";
constexpr int kOnTop = 100;

// The server-closed notice.
constexpr engine::Point kClosedBackground{248, 140};
constexpr engine::Size kClosedPanelSize{564, 310};
constexpr engine::Point kClosedPanel{512, 288};
constexpr engine::Size kRemindBox{390, 220};
constexpr engine::Point kRemind{390, 370};
constexpr float kRemindFontSize = 30;
constexpr engine::Point kCloseButton{514, 160};

constexpr const char* kRetryLine = "No answer from the server. Trying again...";
constexpr engine::Point kRetryLinePlace{512, 288};

}  // namespace

engine::Ref<OpenScene> OpenScene::create() {
    return engine::makeNode<OpenScene>();
}

bool OpenScene::init() {
    addChild(engine::Layer::create());
    // The game's PVR sheets are stored with their colour already multiplied by alpha.
    engine::setPvrPremultiplied(true);

    auto& session = dataManager();
    for (const Table table : kStartTables) {
        if (!session.loadConfig(table)) {
            engine::logMessage("the opening needs ", Tables::getPath(table), " under ", session.resRoot);
            return false;
        }
    }
    for (const char* sheet : kSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(session.findResPath(sheet));

    createRole_ = CreateRole::create();
    if (!createRole_) {
        engine::logMessage("the role creation could not be made");
        return false;
    }
    createRole_->setVisible(false);
    createRole_->setEnterAction([this] { enterRole(); });
    addChild(createRole_);

    on("checkUser", [this](JsonReader& answer) { onCheckUser(answer); });
    on("qvUser", [this](JsonReader& answer) { onCheckUser(answer); });
    on("createUser", [this](JsonReader& answer) { onCreateUser(answer); });
    on("login", [this](JsonReader& answer) { onLogin(answer); });

    sendCheck();
    return true;
}

void OpenScene::sendCheck() {
    send(Request::of("LoginService.checkUser", dataManager().uin, kClientCode));
}

void OpenScene::sendLogin() {
    send(Request::forPlayer("LoginService.login"));
}

void OpenScene::enterRole() {
    if (!startOver_) {
        createRole_->sendCreate();
        return;
    }
    startOver_ = false;
    sendCheck();
}

void OpenScene::onCheckUser(JsonReader& answer) {
    showRetrying(false);
    if (answer.has("flagopen")) {
        const auto remind = answer.requiredText("remind");
        if (!answer.ok()) return;
        createRole_->setVisible(false);
        showServerClosed(remind);
        return;
    }
    auto sessionid = answer.requiredText("sessionid");
    auto uid = answer.requiredText("uid");
    const int has = answer.requiredInt("has");
    if (!answer.ok()) return;

    auto& session = dataManager();
    session.setSessionId(std::move(sessionid));
    session.setUid(std::move(uid));
    if (has > 0) {
        sendLogin();
    } else if (createRole_->isWaiting()) {
        // The player confirmed a role before this check: it goes out now, on the new session.
        createRole_->sendCreate();
    } else {
        createRole_->setVisible(true);
    }
}

void OpenScene::onCreateUser(JsonReader& answer) {
    // A refused name comes with a notice, which the first look at the answer has shown.
    if (answer.has("notice")) {
        createRole_->returnState();
    } else {
        sendLogin();
    }
}

void OpenScene::onLogin(JsonReader& answer) {
    auto& session = dataManager();

    std::optional<std::vector<DataManager::_msg_>> notices;
    if (const auto list = answer.optionalArray("activitis")) {
        notices.emplace();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto item = (*list)[i];
            notices->push_back({item.requiredText("title"), item.requiredText("content")});
        }
    }
    auto server = answer.optionalText("server");
    const auto zhixian = answer.optionalInt("zhixian");
    const auto xiulian = answer.optionalInt("xiulian");
    const auto first = answer.optionalInt("first");
    const auto gift = answer.optionalInt("gift");
    const auto seat = answer.member("seat");
    std::optional<int> rcvTime;
    std::optional<std::string> dropId;
    if (seat.present()) {
        rcvTime = answer.optionalInt("rcvTime");
        dropId = answer.optionalText("gmid");
    }
    auto user = VUser::init(answer, session.tables);
    if (!answer.ok() || !user) return;

    if (notices) session.msgs = std::move(*notices);
    session.server = server.value_or(kDefaultServer);
    session.user = std::move(user);
    if (session.user->getLevel() > kSecondStoryLevel) session.tables.loadSecondStory();
    session.zhixian = zhixian.value_or(-1);
    session.xiulian = xiulian.value_or(-1);

    auto& display = session.displayStart;
    if (first) display.first = first;
    if (gift) display.gift = gift;
    display.onlineReward = seat.present();
    if (seat.present()) {
        if (seat.isText()) display.onlineRewardCount = engine::toInt(seat.asText());
        if (seat.isInteger()) display.onlineRewardCount = seat.asInt();
        if (rcvTime) display.rcvTime = rcvTime;
        if (dropId) display.dropId = std::move(dropId);
    }

    // On failure the town's own set-up has logged what it missed, and this scene stays.
    replaceScreen(ScreenId::Town);
}

void OpenScene::requestFailed(const FailedRequest& failure) {
    const auto method = failure.method();
    const bool check = method == "LoginService.checkUser";
    const bool login = method == "LoginService.login";
    if (!check && !login && method != "LoginService.createUser") return;
    // On the role screen the player tries again with the button. The session may have ended meanwhile (the same
    // account logging in elsewhere), so the next try asks for a new one first.
    if (createRole_->isVisible()) {
        startOver_ = true;
        createRole_->returnState();
        return;
    }
    // Nobody is left at an empty screen: ask again after a pause. A login that got no answer is sent again; one that
    // was refused or unreadable starts over from the check, which gives a new session. A refused check stays refused.
    const bool sameLogin = login && failure.reason == FailedRequest::Reason::Failed;
    if (check && failure.reason == FailedRequest::Reason::Refused) return;
    // A refusal has shown its own text.
    showRetrying(failure.reason != FailedRequest::Reason::Refused);
    scheduleOnce([this, sameLogin](float) { sameLogin ? sendLogin() : sendCheck(); }, kRetrySeconds, "retry");
}

void OpenScene::showRetrying(bool shown) {
    if (!shown) {
        if (retrying_) retrying_->removeFromParent();
        retrying_.reset();
        return;
    }
    if (retrying_) return;
    auto line = makeLabel(kRetryLine, kRemindFontSize, kRetryLinePlace);
    if (!line) return;
    line->setAnchorPoint({0.5f, 0.5f});
    retrying_ = line;
    addChild(line, kOnTop);
}

void OpenScene::showServerClosed(const std::string& remind) {
    auto background = makePicture("npc_bg.png", kClosedBackground);
    auto panel = makePanel("grid_china.png", kClosedPanelSize, kClosedPanel);
    auto text = engine::Label::create(remind, kFont, kRemindFontSize, kRemindBox, engine::TextAlign::Left);
    auto close = makeButton("btn_close_normal.png", "btn_close_over.png", kCloseButton,
                            [this](engine::Node*) { menuCloseCallback(); });
    if (background) addChild(background);
    if (panel) addChild(panel);
    if (text) {
        text->setColor(engine::kWhite);
        text->setAnchorPoint({0, 1});
        text->setPosition(kRemind);
        addChild(text);
    }
    if (close) addChild(engine::Menu::create(close));
}

void OpenScene::menuCloseCallback() {
    dataManager().endAll();
}

}  // namespace rpg
