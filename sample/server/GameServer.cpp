/*
 * Turns the body of one HTTP POST into one JSON answer. The HTTP side calls answer(), which parses
 * the call, looks up its method, finds the caller by session, checks access and runs the handler.
 * The chat relay's callbacks read the same world from another thread, so mutex_ guards world_ on
 * both paths.
 */
#include "sample/server/GameServer.h"

#include "engine/base/Log.h"
#include "sample/server/ChatRelay.h"
#include "sample/server/HttpServer.h"
#include "sample/server/Lobby.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr const char* kPath = "/php/game/index.php";
constexpr const char* kJson = "application/json; charset=utf-8";

// The first value of an Account or Player call is the uid it claims, and must be that of the
// session's own player.
bool admits(const Method& method, const Call& call, const Player* caller) {
    switch (method.access) {
        case Access::Anyone: return true;
        case Access::Account: return caller != nullptr && call.value(0) == caller->uid;
        case Access::Player: return caller != nullptr && call.value(0) == caller->uid && caller->hasRole();
        case Access::Session: return caller != nullptr && caller->hasRole();
    }
    return false;
}

std::string error(std::string_view textId) {
    Answer answer("error");
    answer.out().set("msg", textId);
    return answer.text();
}

}  // namespace

GameServer::GameServer(World world) : world_(std::move(world)) {
    // Another path or method, and a request that is too large, too slow or cannot be read, still get an answer that
    // the client can read.
    http_ = std::make_unique<HttpServer>(
        [this](const HttpServer::Request& request) -> HttpServer::Response {
            // The path arrives without its query, so "/php/game/index.php?a=1" matches too.
            if (request.path != kPath) return {404, error(text::kBadRequest), {}};
            if (request.method != "POST") return {405, error(text::kBadRequest), "POST"};
            return {200, answer(request.body), {}};
        },
        kJson, error(text::kBadRequest));
}

GameServer::~GameServer() {
    // This only signals run() and does not wait for it, so run() must have returned before the
    // members go.
    stop();
}

std::string GameServer::answer(std::string_view body) {
    const auto call = parseCall(body);
    if (!call) return error(text::kBadRequest);
    const Method* method = Services::find(call->name());
    if (method == nullptr) return error(text::kUnknownRequest);

    // Held until the handler returns. The mutex is not recursive, so a handler must not call
    // isPlayer().
    const std::lock_guard hold(mutex_);
    Answer answer(call->method);
    Player* caller = method->access == Access::Anyone ? nullptr : world_.bySession(call->sid);
    if (!admits(*method, *call, caller)) {
        // With a roleless player of uid 7, a Player call naming 7 gets kNoRole, one naming 8
        // kSessionLost.
        const bool roleless = caller != nullptr && call->value(0) == caller->uid && !caller->hasRole();
        answer.refuse(roleless ? text::kNoRole : text::kSessionLost);
        return answer.text();
    }
    // Comes after the access check, so a refused call does not catch the player up.
    if (caller != nullptr) world_.catchUp(*caller);
    Exchange exchange{world_, *call, caller, answer};
    method->handler(exchange);
    return answer.text();
}

bool GameServer::isPlayer(std::string_view uid) {
    const std::lock_guard hold(mutex_);
    const Player* player = world_.find(uid);
    return player != nullptr && player->hasRole() && !player->rival;
}

void GameServer::linkChat(sample::ChatRelay& chat) {
    // Both callbacks keep this, so the server must outlive their use.
    chat.setPlayerCheck([this](std::string_view uid) { return isPlayer(uid); });
    chat.setRoomLookup([this](std::string_view id) {
        const std::lock_guard hold(mutex_);
        const LobbyRoom found = lobbyRoom(world_, id);
        using Kind = sample::ChatRelay::Room::Kind;
        // A team wins when both are set.
        return sample::ChatRelay::Room{found.team      ? Kind::Team
                                       : found.dungeon ? Kind::Dungeon
                                                       : Kind::None,
                                       found.members};
    });
}

std::optional<int> GameServer::bind(const std::string& host, int port) {
    return http_->bind(host, port);
}

void GameServer::run() {
    if (!http_->run()) engine::logLine("the game server could not serve");
}

void GameServer::stop() {
    http_->stop();
}

}  // namespace server
