#pragma once

// A game server on a free loopback port, served from a thread of the test, with small tables written by the test.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>
#include <rapidjson/document.h>

#include "sample/server/GameServer.h"

namespace servertest {

/// A few rows of each table the server reads: a story of three steps whose last foe cannot be beaten at level 1,
/// the models of the roles and recruits, four levels, a hall of two levels and an online reward.
std::string writeTables();

/// A logged-in role: its player id and session.
struct Role {
    std::string uid;
    std::string sid;
};

class Served {
public:
    /// `tables` is a resource root whose config/ holds the tables: by default the small ones of `writeTables`.
    explicit Served(server::Settings settings = {}, const std::string& tables = writeTables());
    ~Served();

    /// Posts a form body to the game's address and parses the answer, which must be a JSON object.
    rapidjson::Document post(const std::string& body);
    /// "type=Service.method&value=" + the values, with the role's session.
    rapidjson::Document call(const Role& role, const std::string& method, const std::string& values);
    /// Through the login check and role creation to the login; `uin` is the platform's user id.
    Role newRole(const std::string& uin, const std::string& name);

    /// Changes a player on the server, between requests.
    template <class Change>
    void change(const Role& role, Change&& what) {
        const std::lock_guard hold(game_.lock());
        what(*game_.world().find(role.uid));
    }

    /// Moves the server's clock on.
    void wait(std::int64_t seconds) { clock_ += seconds; }
    server::GameServer& game() { return game_; }
    /// The game's port on 127.0.0.1.
    int port() const { return port_; }

private:
    std::atomic<std::int64_t> clock_{1000};
    server::GameServer game_;
    int port_ = 0;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

/// The string member, or "<missing>".
std::string text(const rapidjson::Value& object, const char* member);

}  // namespace servertest
