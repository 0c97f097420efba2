#pragma once

// The game server's HTTP side: one address, "/php/game/index.php", that takes form bodies and answers JSON objects.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sample/server/World.h"

namespace sample {
class ChatRelay;
}

namespace server {

class HttpServer;

class GameServer {
public:
    explicit GameServer(World world);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// The answer to one request body. Never fails: what cannot be served gets an answer with "msg".
    std::string answer(std::string_view body);

    /// Takes the address; port 0 picks a free port. The port taken, or nothing when the address cannot be had.
    std::optional<int> bind(const std::string& host, int port);
    /// Serves until `stop`, on the calling thread.
    void run();
    /// Ends `run`, from any thread, also when `run` has not begun yet.
    void stop();

    /// Whether `uid` is a player with a role; from any thread.
    bool isPlayer(std::string_view uid);
    /// Lets the relay ask the game, from its own thread, who may chat and what a room of the dungeon lobby is: a
    /// dungeon's, or a team's with its members. Call before the relay starts.
    void linkChat(sample::ChatRelay& chat);

    /// For tests, which reach into the world between requests; hold the lock while doing so.
    World& world() { return world_; }
    std::mutex& lock() { return mutex_; }

private:
    World world_;
    std::mutex mutex_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace server
