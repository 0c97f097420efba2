// rpg-server: the sample game server on one address, with the chat relay beside it.

#include <cstdlib>
#include <iostream>

#include "engine/base/CommandLine.h"
#include "sample/server/ChatRelay.h"
#include "sample/server/GameServer.h"

namespace {

// The client finds the chat on this port of the game server's host.
constexpr std::uint16_t kChatPort = 8890;

}  // namespace

int main(int argc, char** argv) {
    std::string resources;
    std::string host = "127.0.0.1";
    int port = 8080;
    int seed = 1;
    int level = 1;
    int vip = 0;
    std::string closed;
    // Read before the options are parsed, so that --closed replaces the notice from the
    // environment.
    if (const char* notice = std::getenv("RPG_SERVER_CLOSED")) closed = notice;

    engine::CommandLine options("rpg-server",
                                "Serves the game and its chat on one address, from the tables of a resource root.\n"
                                "It is for play on machines you trust, not a public service: a player logs in by\n"
                                "its platform id alone, which the platform vouches for, so whoever knows that id\n"
                                "can play as that player.");
    options.required("--resources DIR", "the resource root, whose config/ holds the tables",
                     engine::CommandLine::folder(resources));
    options.option("--host ADDRESS", "the address to serve on (127.0.0.1)", engine::CommandLine::into(host));
    options.option("--port N", "the game's port; 0 picks a free one (8080)", engine::CommandLine::into(port, 0, 65535));
    options.option("--seed N", "seeds the battles and the rivals (1)", engine::CommandLine::into(seed, 0, 1 << 30));
    options.option("--level N", "the level of new roles (1)", engine::CommandLine::into(level, 1, 120));
    options.option("--vip N", "the VIP level of new roles (0)", engine::CommandLine::into(vip, 0, 9));
    options.option("--closed TEXT", "answers every login with this closing notice (or RPG_SERVER_CLOSED)",
                   engine::CommandLine::into(closed));
    // A value from the parser ends the program with that status, before any table is read or port
    // bound.
    if (const auto status = options.parse(argc, argv)) return *status;

    std::string error;
    auto tables = server::Tables::load(resources, error);
    if (!tables) return options.fail(error);
    server::Settings settings;
    // The option's range, 0 to 2^30, makes this cast lossless and leaves room for the seed + 1
    // that names the rivals' helpers.
    settings.seed = static_cast<unsigned>(seed);
    settings.startLevel = level;
    settings.startVip = vip;
    settings.closedNotice = closed;
    // The world creates its rivals while it is constructed, from the tables and the seed, so both
    // must be complete by now.
    server::GameServer game(server::World(std::move(*tables), std::move(settings)));

    // With --port 0 the port taken differs from `port`, so the line printed below uses `*bound`.
    const auto bound = game.bind(host, port);
    if (!bound) return options.fail("cannot serve on " + host + ":" + std::to_string(port) + " (in use?)");

    sample::ChatRelay chat;
    game.linkChat(chat);
    // The listener holds a reference to `chat`, which must therefore exist whenever a player can
    // enter an area. It is set before the game runs, so that no entry goes by unreported.
    game.world().setMoveListener([&chat](std::string_view uid, std::string_view descriptor, std::string_view area) {
        chat.movePlayer(uid, descriptor, area);
    });
    if (!chat.start(host, kChatPort, error)) return options.fail(error);

    // Printed only once the game's port is bound and the chat has started. The flush of std::endl
    // lets a program that reads this through a pipe have the address before the game runs.
    std::cout << "http://" << host << ':' << *bound << std::endl;
    game.run();
    return 0;
}
