/*
 * Builds and posts the game server's requests and makes the first sorting of the answers. `call`,
 * `callWait` and `callFight` differ only in the gates they check; all of them end in `post`, which
 * adds the session id and hands the body to the HTTP client. Answers come back through
 * `parserCallback`, which lifts the waiting gate and settles a battle request itself unless the
 * answer is usable. After a usable answer to a battle request, the screen has to call
 * `settleFight`, or `canFight` stays false.
 */
#include "core/DataManager.h"

#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Messages.h"
#include "core/VUser.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace rpg {

namespace {

constexpr std::string_view kServicePath = "/php/game/index.php";

// The request body travels with the answer so that a screen can hand it to `settleFight`, which
// recognises the battle request by comparing that text.
Answer answerOf(Answer::Outcome outcome, const engine::HttpResponse& response) {
    Answer answer;
    answer.outcome = outcome;
    answer.request = response.request.body;
    return answer;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares VUser, and
// destroying the `user` pointer needs the complete type.
DataManager::DataManager() = default;
DataManager::~DataManager() = default;

std::string DataManager::uid() const {
    // The result is copied while the lock is held, so the caller's string stays valid when another
    // thread sets a new value.
    std::lock_guard guard(sessionLock_);
    return uid_;
}

void DataManager::setUid(std::string uid) {
    std::lock_guard guard(sessionLock_);
    uid_ = std::move(uid);
}

std::string DataManager::sessionid() const {
    std::lock_guard guard(sessionLock_);
    return sessionid_;
}

void DataManager::setSessionId(std::string sessionid) {
    std::lock_guard guard(sessionLock_);
    sessionid_ = std::move(sessionid);
}

std::string DataManager::serverBase() const {
    std::lock_guard guard(sessionLock_);
    return serverBase_;
}

void DataManager::setServerBase(std::string serverBase) {
    std::lock_guard guard(sessionLock_);
    serverBase_ = std::move(serverBase);
}

void DataManager::call(const Request& request) {
    post(request.body());
}

bool DataManager::callWait(const Request& request) {
    if (waiting_) return false;
    waiting_ = true;
    post(request.body());
    return true;
}

bool DataManager::callFight(const Request& request) {
    // Both gates are tested before either is changed, so a refused call leaves the state as it
    // was.
    if (!canFight || waiting_) return false;
    waiting_ = true;
    canFight = false;
    // The answer carries the body as it went out, session id and all.
    fightRequest_ = post(request.body());
    return true;
}

void DataManager::settleFight(std::string_view request, bool battleStarted) {
    // An empty `fightRequest_` means that no battle request is open. The comparison keeps answers
    // to other requests from reopening the gate, and clearing the text makes a second call for the
    // same answer do nothing.
    if (fightRequest_.empty() || request != fightRequest_) return;
    fightRequest_.clear();
    if (!battleStarted) canFight = true;
}

std::string DataManager::post(std::string body) {
    engine::HttpRequest request;
    {
        // Address and session id are read under one lock, which is released before the client is
        // called. A body "a=1" with session "7" goes out as "a=1&sid=7".
        std::lock_guard guard(sessionLock_);
        request.url = engine::concat(serverBase_, kServicePath);
        if (!sessionid_.empty()) body = engine::concat(body, "&sid=", sessionid_);
    }
    request.body = body;
    // Loaded once, so the null test and the send use the same pointer even if another thread
    // installs a different client in between.
    engine::HttpClient* const client = http_.load();
    if (client == nullptr) {
        engine::logMessage("no HTTP client: request dropped: ", Request::methodOf(body));
        return body;
    }
    client->send(std::move(request));
    return body;
}

Answer DataManager::parserCallback(const engine::HttpResponse& response) {
    waiting_ = false;
    // No screen handles a dropped answer, so the battle gate has to be settled on this way out.
    const auto dropped = [&] {
        settleFight(response.request.body, false);
        return answerOf(Answer::Outcome::Dropped, response);
    };

    if (!response.succeeded) {
        engine::logLine("response failed");
        settleFight(response.request.body, false);
        return answerOf(Answer::Outcome::Failed, response);
    }

    const JsonReader document = JsonReader::parse(response.data);
    if (!document.ok() || !document.isObject()) return dropped();

    // A "msg" takes precedence: once it is present, neither "notice" nor "info" is looked at, so a
    // refusal merges nothing into the player.
    if (document.has("msg")) {
        const auto msg = document.member("msg");
        if (!msg.isText()) return dropped();
        Answer answer = answerOf(Answer::Outcome::Refused, response);
        answer.textId = msg.asText();
        settleFight(response.request.body, false);
        messages().showWord(answer.textId);
        return answer;
    }

    if (document.has("notice")) {
        const auto notice = document.member("notice");
        if (!notice.isText()) return dropped();
        messages().showWord(notice.asText());
    } else if (const auto info = document.optionalObject("info")) {
        // Checked whole before anything is merged; before login there is nobody to merge into.
        if (!(user ? user->addDrop(*info) : VUser::checkDrop(*info))) return dropped();
    } else if (!document.ok()) {
        // The document was sound at the check after parsing, so a failure seen here comes from the
        // look-ups since then.
        return dropped();
    }

    Answer answer = answerOf(Answer::Outcome::Usable, response);
    answer.body = response.data;
    return answer;
}

void DataManager::endAll() {
    engine::host().closeGame();
    engine::Director::instance().end();
}

void DataManager::setResRoot(std::string root) {
    // `findResPath` joins root and path without a separator, so "res" has to become "res/". An
    // empty root becomes "/".
    if (!root.ends_with('/')) root += '/';
    resRoot = root;
    tables.setRoot(std::move(root));
}

std::string DataManager::findResPath(std::string_view path) const {
    return rpg::findResPath(resRoot, path);
}

std::string DataManager::toString(int value) {
    return rpg::toString(value);
}

std::string DataManager::toTime(int seconds) const {
    return rpg::toTime(seconds, tables);
}

}  // namespace rpg
