#pragma once

// Everything the server knows: the tables, the players with their sessions, and the built-in rivals that fill the
// town. One lock outside guards it; nothing here is thread-safe by itself.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "sample/server/Player.h"
#include "sample/server/Tables.h"

namespace server {

struct Settings {
    unsigned seed = 1;         // battles, rivals and names
    int startLevel = 1;        // the level of new roles
    int startVip = 0;          // the VIP level of new roles, since this server takes no payments
    std::string closedNotice;  // not empty: the server is closed and the login check answers with this text
};

class World {
    /// Lets a table keyed by strings be searched with a view.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };

public:
    World(Tables tables, Settings settings);

    const Tables& tables() const { return tables_; }
    const Settings& settings() const { return settings_; }
    std::mt19937& random() { return random_; }

    /// Seconds since the epoch, on the server's clock.
    std::int64_t now() const { return clock_(); }
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    /// The account of a platform user, opened on its first login check, with no role yet.
    Player& account(const std::string& uin);
    Player* find(std::string_view uid);
    /// A new session id for the player, unguessable and apart from the seeded randomness; an earlier session of the
    /// same player ends.
    std::string openSession(const Player& player);
    Player* bySession(std::string_view sid);

    /// Brings what grows with time up to now: a point of stamina every few minutes, up to a limit.
    void catchUp(Player& player) const;

    bool nameTaken(std::string_view name) const;
    /// Gives the account its role, at the level of the settings, with what a player of that level would have.
    void createRole(Player& player, std::string mid, std::string name);

    /// Told whenever a player enters a town area, with the player's descriptor "id|model|level|mount|name".
    using MoveListener = std::function<void(std::string_view uid, std::string_view descriptor, std::string_view area)>;
    void setMoveListener(MoveListener listener) { moved_ = std::move(listener); }
    /// The player is now in `area`.
    void enter(Player& player, std::string_view area);

    /// The most walkers an area answer names: as many as a town area of the game keeps.
    static constexpr std::size_t kMostWalkers = 50;
    /// The others who walk in a town area: players last seen there, the latest to come first, then some of the
    /// rivals; at most `kMostWalkers`.
    std::vector<const Player*> walkersIn(std::string_view area, const Player& except) const;
    const std::vector<Player*>& rivals() const { return rivals_; }
    /// Every account, in the order it was opened: rivals first, then players.
    std::deque<Player>& players() { return players_; }

    /// The story step after `story`, or `story` itself at the end of the story.
    std::string nextStory(std::string_view story) const;

    /// The waiting time of an online reward step, and the parameter row that names its reward.
    std::int64_t onlineWait(int step) const;
    std::string onlineRow(int step) const;

    /// What a service keeps beside the players (the open dungeon teams, say): one object of each type, made on first
    /// use and living as long as the world.
    template <class T>
    T& serviceState() {
        auto& slot = serviceStates_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    Player& add(Player player);
    void equip(Player& player);
    void fillBag(Player& player);
    void makeRivals();
    std::string randomName(bool female);

    Tables tables_;
    Settings settings_;
    std::mt19937 random_;
    std::function<std::int64_t()> clock_;
    MoveListener moved_;
    std::deque<Player> players_;  // stable addresses
    std::map<std::string, Player*, std::less<>> byUid_;
    std::map<std::string, Player*, std::less<>> byUin_;
    std::unordered_map<std::string, std::string, WordHash, std::equal_to<>> sessions_;   // session id to player id
    std::unordered_map<std::string, std::string, WordHash, std::equal_to<>> sessionOf_;  // player id to session id
    std::vector<Player*> rivals_;
    int lastUid_ = 10000;
    std::uint64_t entries_ = 0;
    std::map<std::type_index, std::shared_ptr<void>> serviceStates_;
};

}  // namespace server
