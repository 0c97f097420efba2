#include "core/DataManager.h"

#include <rapidjson/document.h>

#include "core/Messages.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"

namespace rpg {

namespace {

constexpr std::string_view kServicePath = "/php/game/index.php";

// Iterative, so that a deeply nested answer cannot overflow the stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

Answer answerOf(Answer::Outcome outcome, const engine::HttpResponse& response) {
    Answer answer;
    answer.outcome = outcome;
    answer.request = response.request.body;
    return answer;
}

}  // namespace

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

std::string DataManager::uid() const {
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
    if (!canFight || !callWait(request)) return false;
    canFight = false;
    fightRequest_ = request.body();
    return true;
}

void DataManager::settleFight(std::string_view request, bool battleStarted) {
    if (fightRequest_.empty() || request != fightRequest_) return;
    fightRequest_.clear();
    if (!battleStarted) canFight = true;
}

void DataManager::post(std::string body) {
    engine::HttpRequest request;
    {
        std::lock_guard guard(sessionLock_);
        request.url = engine::concat(serverBase_, kServicePath);
        if (!sessionid_.empty()) body = engine::concat(body, "&sid=", sessionid_);
    }
    request.body = std::move(body);
    engine::HttpClient* const client = http_.load();
    if (client == nullptr) {
        engine::logMessage("no HTTP client: request dropped: ", Request::methodOf(request.body));
        return;
    }
    client->send(std::move(request));
}

Answer DataManager::parserCallback(const engine::HttpResponse& response) {
    waiting_ = false;
    const auto dropped = [&] {
        settleFight(response.request.body, false);
        return answerOf(Answer::Outcome::Dropped, response);
    };

    if (!response.succeeded) {
        engine::logLine("response failed");
        settleFight(response.request.body, false);
        return answerOf(Answer::Outcome::Failed, response);
    }

    rapidjson::Document document;
    document.Parse<kParseFlags>(response.data.data(), response.data.size());
    if (document.HasParseError() || !document.IsObject()) return dropped();

    if (const auto msg = document.FindMember("msg"); msg != document.MemberEnd()) {
        if (!msg->value.IsString()) return dropped();
        Answer answer = answerOf(Answer::Outcome::Refused, response);
        answer.textId.assign(msg->value.GetString(), msg->value.GetStringLength());
        settleFight(response.request.body, false);
        messages().showWord(answer.textId);
        return answer;
    }

    if (const auto notice = document.FindMember("notice"); notice != document.MemberEnd()) {
        if (!notice->value.IsString()) return dropped();
        messages().showWord({notice->value.GetString(), notice->value.GetStringLength()});
    } else if (const auto info = document.FindMember("info"); info != document.MemberEnd()) {
        if (!info->value.IsObject()) return dropped();
        // The reward merge joins here with the player record.
    }

    Answer answer = answerOf(Answer::Outcome::Usable, response);
    answer.body = response.data;
    return answer;
}

}  // namespace rpg
