#pragma once

// The sample chat server: it passes chat lines and notices between all connected players, tells them who enters and
// leaves their town areas, and keeps the dungeon lobbies of a team in step.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sample {

/// One thread that serves every connection with non-blocking sockets.
///
/// From a client it takes lines "op-,arg-,arg...^0" ended by a line feed; zero bytes are skipped wherever they come,
/// since a client's closing zero byte travels as urgent data. Operations:
/// - 3 handshake: "3-,uid-,server-,0^0". Nothing else from a client counts before it, and a client that has not sent
///   it within `kHandshakeTime` is let go.
/// - 0 a message for everyone, sender included: its payload "1^1^name^text^0", "2^text^0" or "8^text^0" is passed on
///   as it stands; other kinds are not.
/// - 1 the lobby now shows a room: "1-,fNEW-,fOLD-,...-,K^0". The sender's room becomes NEW, and push K, unless 0,
///   goes to the other clients in NEW and OLD.
/// - 2 the lobby closes: the sender is in no room, and each push K of the line goes to the other clients in its rooms.
/// - 4 a member is removed: "4-,fDUNGEON-,fTEAM-,MEMBER-,A^0-,B^0". Push A goes to the rest of TEAM, push B to the
///   member, who is then in DUNGEON.
/// - 5 a team's battle: "5-,fTEAM-,K^0". Push K goes to everyone in TEAM, the sender too.
/// A push is the line "K\n", and only the lobby's kinds 3, 4 and 6 are passed on. The game is asked what a room is:
/// a dungeon's room is open to all, a team's only to its members, and a sender pushes to a room it may enter or is in
/// until this line (a team that has just closed, say). A removal counts only from the team's leader, and only for a
/// player whom the game no longer counts in the team. A line longer than `kMaxLine` is dropped whole, and a client
/// whose unsent lines pass `kMaxBacklog` is let go.
///
/// A client's lines are taken at `kLineRate` bytes a second, after a first `kLineBurst`, each counting at least
/// `kLineCost`: past that the relay reads no more of it until its share has grown back, and its kernel makes it
/// wait. So no one sender fills the backlog of a player who reads slowly.
///
/// A new connection past `kMaxPerAddress` from its address, or past `kMaxClients` in all, makes the oldest of those
/// that have not said who they are make way; when all have, it is turned away. A player id holds at most
/// `kMaxPerPlayer` connections, the one that said who it is first making way for the newest, and a second handshake
/// on one connection ends it.
class ChatRelay {
public:
    static constexpr std::size_t kMaxLine = 2048;
    static constexpr std::size_t kMaxBacklog = 256 * 1024;
    static constexpr std::size_t kMaxClients = 256;
    static constexpr std::size_t kMaxPerAddress = 16;
    static constexpr std::size_t kMaxPerPlayer = 3;
    static constexpr std::size_t kLineRate = 4 * 1024;
    static constexpr std::size_t kLineBurst = 16 * 1024;
    static constexpr std::size_t kLineCost = 64;
    static constexpr std::chrono::seconds kHandshakeTime{5};

    /// Tells whether a handshake's player may chat; by default everyone may.
    using PlayerCheck = std::function<bool(std::string_view uid)>;

    /// What the game says of a room of the lobby.
    struct Room {
        enum class Kind { None, Dungeon, Team };
        Kind kind = Kind::None;
        std::vector<std::string> members;  // a team's player ids, its leader first
    };
    /// Any thread's answer for the relay's thread; by default every room is a dungeon's and there are no teams.
    using RoomLookup = std::function<Room(std::string_view room)>;

    ChatRelay();
    ~ChatRelay();
    ChatRelay(const ChatRelay&) = delete;
    ChatRelay& operator=(const ChatRelay&) = delete;

    /// Listens on a dotted IPv4 address; port 0 takes a free one. On failure it says why in `error`.
    bool start(const std::string& host, std::uint16_t port, std::string& error);
    /// Closes every connection and forgets where the players were; the relay may start again.
    void stop();

    std::uint16_t port() const { return port_; }

    /// Call these before `start`.
    void setPlayerCheck(PlayerCheck check) { playerCheck_ = std::move(check); }
    void setRoomLookup(RoomLookup lookup) { roomLookup_ = std::move(lookup); }

    /// The game server's word that a player entered a town area; `descriptor` is "id|model|level|mount|name". Every
    /// other player learns of it: "7^descriptor^entered^left". When the player's last connection closes, the others
    /// learn that it left its area. Any thread.
    void movePlayer(std::string_view uid, std::string_view descriptor, std::string_view scene);

private:
    struct Client;
    struct Move {
        std::string uid;
        std::string descriptor;
        std::string scene;
    };
    struct Where {
        std::string descriptor;
        std::string scene;
    };

    using Clock = std::chrono::steady_clock;

    void run();
    void accept(Clock::time_point now);
    /// Whether a client at `address` may come in, after letting go of one that keeps it out if that can be done.
    bool makeRoomFor(std::uint32_t address);
    Room room(std::string_view id) const;
    bool mayEnter(const Client& client, std::string_view id) const;
    /// False when the client is to be let go.
    bool receive(Client& client, Clock::time_point now);
    /// Handles the lines received while the client's share lasts. False when the client is to be let go.
    bool take(Client& client);
    /// Grows the client's share of lines with the time since it last grew.
    static void topUp(Client& client, Clock::time_point now);
    bool flush(Client& client);
    void handleLine(Client& client, std::string_view line);
    void handleMove(const Move& move);
    void drop(std::size_t index);
    void sendTo(Client& client, std::string_view line);
    /// Sends push `kind` to the clients in `rooms`, and to `from` itself only when `toSender`.
    void push(const Client& from, const std::vector<std::string>& rooms, int kind, bool toSender = false);

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    PlayerCheck playerCheck_;
    RoomLookup roomLookup_;
    std::thread thread_;
    std::vector<std::unique_ptr<Client>> clients_;  // the relay thread's own
    std::map<std::string, Where, std::less<>> places_;
    std::uint64_t handshakes_ = 0;  // counts them, which orders a player id's connections

    std::mutex lock_;  // guards the two below
    bool stopping_ = false;
    std::vector<Move> moves_;
};

}  // namespace sample
