#include "sample/server/GameServer.h"

#include <thread>

#include <httplib.h>
#include <sys/socket.h>

#include "engine/base/Log.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr const char* kPath = "/php/game/index.php";
constexpr std::size_t kLargestBody = 64 * 1024;
constexpr const char* kJson = "application/json; charset=utf-8";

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

GameServer::GameServer(World world) : world_(std::move(world)), http_(std::make_unique<httplib::Server>()) {
    http_->set_payload_max_length(kLargestBody);
    // An answer goes out as soon as it is written, not after the client's delayed acknowledgement of its headers.
    http_->set_tcp_nodelay(true);
    // The library would share the port with any other listener; a port in use must be an error instead.
    http_->set_socket_options([](auto socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_->Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(answer(request.body), kJson);
    });
    // Another path, another method or a body too large still get an answer that the client can read.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_content(error(text::kBadRequest), kJson);
    });
}

GameServer::~GameServer() {
    stop();
}

std::string GameServer::answer(std::string_view body) {
    const auto call = parseCall(body);
    if (!call) return error(text::kBadRequest);
    const Method* method = Services::find(call->name());
    if (method == nullptr) return error(text::kUnknownRequest);

    const std::lock_guard hold(mutex_);
    Answer answer(call->method);
    Player* caller = method->access == Access::Anyone ? nullptr : world_.bySession(call->sid);
    if (!admits(*method, *call, caller)) {
        const bool roleless = caller != nullptr && call->value(0) == caller->uid && !caller->hasRole();
        answer.refuse(roleless ? text::kNoRole : text::kSessionLost);
        return answer.text();
    }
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

std::optional<int> GameServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int taken = http_->bind_to_any_port(host);
        if (taken > 0) return taken;
        return std::nullopt;
    }
    if (!http_->bind_to_port(host, port)) return std::nullopt;
    return port;
}

void GameServer::run() {
    running_ = true;
    if (!stopping_ && !http_->listen_after_bind()) engine::logLine("the game server could not serve");
    running_ = false;
}

void GameServer::stop() {
    stopping_ = true;
    // A listener that is just starting cannot be stopped yet: wait until it listens or has given up.
    while (running_ && !http_->is_running()) std::this_thread::yield();
    http_->stop();
}

}  // namespace server
