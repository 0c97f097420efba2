#include "sample/server/ChatRelay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace sample {

struct ChatRelay::Client {
    int fd = -1;
    std::string in;
    bool dropping = false;  // inside a line that grew too long
    std::string out;
    bool greeted = false;
    bool gone = false;
    std::uint32_t address = 0;    // the peer's IPv4 address
    Clock::time_point since;      // when it came in
    std::uint64_t handshake = 0;  // the relay's count of handshakes when it said who it is
    std::string unread;           // received, not yet taken: it waits while the client is past its share
    double share = kLineBurst;    // the bytes of lines that it may still send, below zero once past it
    Clock::time_point toppedUp;   // when `share` last grew
    std::string uid;
    std::string room;
};

namespace {

/// The pieces of a line between its "-," marks.
std::vector<std::string_view> arguments(std::string_view line) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto mark = line.find("-,");
        pieces.push_back(line.substr(0, mark));
        if (mark == std::string_view::npos) return pieces;
        line.remove_prefix(mark + 2);
    }
}

/// The room of an argument "fID"; none for any other argument, such as the bare "0" of a lobby that showed none.
std::string roomOf(const std::vector<std::string_view>& pieces, std::size_t i) {
    if (i >= pieces.size() || !pieces[i].starts_with('f') || pieces[i].size() < 2) return {};
    return std::string(pieces[i].substr(1));
}

/// The push of an argument "K^0" when K is one of the lobby's: 3 and 5 have a lobby ask for its dungeon again, 4 for
/// its team, 6 for the team's battle. Otherwise 0, which is none.
int lobbyKind(std::string_view piece) {
    const auto caret = piece.find('^');
    if (caret == std::string_view::npos) return 0;
    const int kind = engine::toInt(piece.substr(0, caret));
    return kind == 3 || kind == 4 || kind == 6 ? kind : 0;
}

/// The lobby's pushes among the arguments, each once.
std::set<int> lobbyKinds(const std::vector<std::string_view>& pieces) {
    std::set<int> kinds;
    for (const auto piece : pieces) {
        if (const int kind = lobbyKind(piece); kind != 0) kinds.insert(kind);
    }
    return kinds;
}

/// A value that the relay itself puts into a line: one field, never empty.
std::string field(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '^' || c == '\n' || c == '\r' || c == '\0'; }, ' ');
    return out.empty() ? "0" : out;
}

std::string pushLine(int kind) {
    return engine::concat(kind, "\n");
}

}  // namespace

ChatRelay::ChatRelay() = default;

ChatRelay::~ChatRelay() {
    stop();
}

bool ChatRelay::start(const std::string& host, std::uint16_t port, std::string& error) {
    if (thread_.joinable()) {
        error = "chat relay: already running";
        return false;
    }
    {
        std::lock_guard guard(lock_);
        stopping_ = false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        error = engine::concat("chat relay: ", host, " is not an IPv4 address");
        return false;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    int ends[2] = {-1, -1};
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, SOMAXCONN) != 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = engine::concat("chat relay: cannot listen on ", host, ":", port, ": ", std::strerror(errno));
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
        return false;
    }
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
    return true;
}

void ChatRelay::stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (const auto& client : clients_) close(client->fd);
    clients_.clear();
    places_.clear();
    for (int* fd : {&listener_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void ChatRelay::movePlayer(std::string_view uid, std::string_view descriptor, std::string_view scene) {
    {
        std::lock_guard guard(lock_);
        moves_.push_back({std::string(uid), std::string(descriptor), std::string(scene)});
    }
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
    }
}

void ChatRelay::run() {
    std::vector<pollfd> waits;
    for (;;) {
        std::vector<Move> moves;
        {
            std::lock_guard guard(lock_);
            if (stopping_) return;
            moves.swap(moves_);
        }
        for (const auto& move : moves) handleMove(move);
        const auto now = Clock::now();
        auto wait = std::chrono::milliseconds(-1);
        for (const auto& client : clients_) {
            if (!client->out.empty() && !flush(*client)) client->gone = true;
            if (client->gone) continue;
            if (client->share <= 0) {
                topUp(*client, now);
                if (client->share > 0 && !take(*client)) client->gone = true;
            }
            if (client->share <= 0) {
                // Its share grows back to above nothing by then.
                const auto back =
                    std::chrono::milliseconds(static_cast<std::int64_t>(-client->share * 1000 / kLineRate) + 1);
                if (wait.count() < 0 || back < wait) wait = back;
            }
            if (client->greeted || client->gone) continue;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(client->since + kHandshakeTime - now);
            if (left.count() <= 0) {
                client->gone = true;  // it never said who it is
            } else if (wait.count() < 0 || left < wait) {
                wait = left;
            }
        }
        // Letting one go may tell the others of it, and that may let go one more.
        for (;;) {
            const auto gone = std::find_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->gone; });
            if (gone == clients_.end()) break;
            drop(static_cast<std::size_t>(gone - clients_.begin()));
        }

        waits.clear();
        waits.push_back({wakeRead_, POLLIN, 0});
        waits.push_back({listener_, POLLIN, 0});
        for (const auto& client : clients_) {
            const short in = client->share > 0 ? POLLIN : 0;
            waits.push_back({client->fd, static_cast<short>(in | (client->out.empty() ? 0 : POLLOUT)), 0});
        }
        if (poll(waits.data(), waits.size(), static_cast<int>(wait.count())) < 0) {
            if (errno == EINTR) continue;
            engine::logMessage("chat relay: poll failed: ", std::strerror(errno));
            return;
        }
        if (waits[0].revents != 0) {
            char bytes[64];
            while (read(wakeRead_, bytes, sizeof bytes) > 0) {
            }
        }
        const std::size_t polled = clients_.size();
        const auto polledAt = Clock::now();
        if (waits[1].revents != 0) accept(polledAt);
        for (std::size_t i = 0; i < polled; ++i) {
            Client& client = *clients_[i];
            const short events = waits[i + 2].revents;
            if (client.gone || (events & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            // A client past its share is not read; that its connection broke meanwhile is all there is to know.
            if ((waits[i + 2].events & POLLIN) == 0 || !receive(client, polledAt)) client.gone = true;
        }
    }
}

void ChatRelay::accept(Clock::time_point now) {
    for (;;) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (!makeRoomFor(peer.sin_addr.s_addr)) {
            close(fd);
            continue;
        }
        // The urgent zero byte then stays in the stream, where it is skipped.
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->address = peer.sin_addr.s_addr;
        client->since = now;
        client->toppedUp = now;
        clients_.push_back(std::move(client));
    }
}

bool ChatRelay::makeRoomFor(std::uint32_t address) {
    const auto waitingLongest = [this](auto&& which) {
        Client* oldest = nullptr;
        for (const auto& client : clients_) {
            if (!client->gone && !client->greeted && which(*client) && (!oldest || client->since < oldest->since))
                oldest = client.get();
        }
        return oldest;
    };
    const auto count = [this](auto&& which) {
        return static_cast<std::size_t>(
            std::count_if(clients_.begin(), clients_.end(), [&](const auto& c) { return !c->gone && which(*c); }));
    };
    const auto there = [address](const Client& client) { return client.address == address; };
    const auto anywhere = [](const Client&) { return true; };
    // A player says who it is as soon as it connects, and so is never the one that has waited longest.
    if (count(there) >= kMaxPerAddress) {
        Client* oldest = waitingLongest(there);
        if (oldest == nullptr) return false;
        oldest->gone = true;
    }
    if (count(anywhere) >= kMaxClients) {
        Client* oldest = waitingLongest(anywhere);
        if (oldest == nullptr) return false;
        oldest->gone = true;
    }
    return true;
}

ChatRelay::Room ChatRelay::room(std::string_view id) const {
    if (!roomLookup_) return {Room::Kind::Dungeon, {}};
    return roomLookup_(id);
}

bool ChatRelay::mayEnter(const Client& client, std::string_view id) const {
    const Room found = room(id);
    if (found.kind == Room::Kind::Dungeon) return true;
    return found.kind == Room::Kind::Team &&
           std::find(found.members.begin(), found.members.end(), client.uid) != found.members.end();
}

bool ChatRelay::receive(Client& client, Clock::time_point now) {
    topUp(client, now);
    char buffer[4096];
    // A few reads at a time, so that one busy client does not keep the others waiting.
    for (int round = 0; round < 16 && client.share > 0; ++round) {
        const ssize_t received = recv(client.fd, buffer, sizeof buffer, 0);
        if (received == 0) return false;
        if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        client.unread.append(buffer, static_cast<std::size_t>(received));
        if (!take(client)) return false;
    }
    return true;
}

bool ChatRelay::take(Client& client) {
    std::size_t at = 0;
    while (at < client.unread.size() && client.share > 0) {
        const char c = client.unread[at++];
        if (c == '\0') continue;
        if (c == '\n') {
            if (!client.dropping) {
                std::string_view line = client.in;
                if (line.ends_with('\r')) line.remove_suffix(1);
                client.share -= static_cast<double>(std::max(line.size() + 1, kLineCost));
                handleLine(client, line);
            }
            client.in.clear();
            client.dropping = false;
            if (client.gone) return false;
        } else if (!client.dropping) {
            client.in += c;
            if (client.in.size() > kMaxLine) {
                client.in.clear();
                client.dropping = true;
            }
        }
    }
    client.unread.erase(0, at);
    return true;
}

void ChatRelay::topUp(Client& client, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - client.toppedUp).count();
    client.share = std::min(static_cast<double>(kLineBurst), client.share + seconds * kLineRate);
    client.toppedUp = now;
}

bool ChatRelay::flush(Client& client) {
    while (!client.out.empty()) {
        const ssize_t sent = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        client.out.erase(0, static_cast<std::size_t>(sent));
    }
    return true;
}

void ChatRelay::handleLine(Client& client, std::string_view line) {
    const auto pieces = arguments(line);
    const std::string_view op = pieces[0];
    if (op == "3") {
        const std::string_view uid = pieces.size() > 1 ? pieces[1] : std::string_view();
        if (client.greeted || uid.empty() || (playerCheck_ && !playerCheck_(uid))) {
            client.gone = true;
            return;
        }
        // The player's connection that said who it is first makes way for this one.
        for (;;) {
            Client* first = nullptr;
            std::size_t count = 0;
            for (const auto& other : clients_) {
                if (other->gone || !other->greeted || other->uid != uid) continue;
                ++count;
                if (first == nullptr || other->handshake < first->handshake) first = other.get();
            }
            if (count < kMaxPerPlayer) break;
            first->gone = true;
        }
        client.uid = uid;
        client.greeted = true;
        client.handshake = ++handshakes_;
        return;
    }
    if (!client.greeted) return;

    if (op == "0" && pieces.size() > 1) {
        const std::string_view payload = line.substr(op.size() + 2);
        const int kind = engine::toInt(payload.substr(0, payload.find('^')));
        if (kind != 1 && kind != 2 && kind != 8) return;
        const std::string message = engine::concat(payload, "\n");
        for (const auto& other : clients_) {
            if (other->greeted) sendTo(*other, message);
        }
    } else if (op == "1" || op == "2" || op == "5") {
        // The rooms of the line that the sender may reach: one it may enter, or the one it is in until this line,
        // such as the team that its leaving or its battle has just closed.
        std::vector<std::string> rooms;
        for (const std::size_t i : {1, 2}) {
            auto named = roomOf(pieces, i);
            if (!named.empty() && (named == client.room || mayEnter(client, named))) rooms.push_back(std::move(named));
        }
        if (op == "1") {
            const std::string next = roomOf(pieces, 1);
            const bool reached = std::find(rooms.begin(), rooms.end(), next) != rooms.end();
            client.room = reached ? next : std::string();
        }
        if (op == "2") client.room.clear();
        // A team's battle is for every member, its leader too: each lobby fetches the report on the push.
        const bool sender = op == "5";
        for (const int kind : lobbyKinds(pieces)) push(client, rooms, kind, sender);
    } else if (op == "4" && pieces.size() > 3 && !pieces[3].empty()) {
        const std::string dungeon = roomOf(pieces, 1);
        const std::string team = roomOf(pieces, 2);
        const std::string_view member = pieces[3];
        // The game has taken the member out already, at its leader's request and no one else's.
        const Room led = team.empty() ? Room{} : room(team);
        const auto& members = led.members;
        if (led.kind != Room::Kind::Team || members.empty() || members.front() != client.uid ||
            std::find(members.begin(), members.end(), member) != members.end())
            return;
        const int toTeam = pieces.size() > 4 ? lobbyKind(pieces[4]) : 0;
        const int toMember = pieces.size() > 5 ? lobbyKind(pieces[5]) : 0;
        const bool intoDungeon = !dungeon.empty() && room(dungeon).kind == Room::Kind::Dungeon;
        for (const auto& other : clients_) {
            if (other.get() == &client || !other->greeted || other->room != team) continue;
            if (other->uid != member) {
                if (toTeam != 0) sendTo(*other, pushLine(toTeam));
            } else {
                if (toMember != 0) sendTo(*other, pushLine(toMember));
                other->room = intoDungeon ? dungeon : std::string();
            }
        }
    }
}

void ChatRelay::push(const Client& from, const std::vector<std::string>& rooms, int kind, bool toSender) {
    const std::string line = pushLine(kind);
    for (const auto& other : clients_) {
        if ((other.get() == &from && !toSender) || !other->greeted) continue;
        if (std::find(rooms.begin(), rooms.end(), other->room) != rooms.end()) sendTo(*other, line);
    }
}

void ChatRelay::sendTo(Client& client, std::string_view line) {
    if (client.gone) return;
    client.out += line;
    if (client.out.size() > kMaxBacklog) client.gone = true;
}

void ChatRelay::handleMove(const Move& move) {
    const std::string descriptor = field(move.descriptor);
    const std::string scene = field(move.scene);
    Where& where = places_[move.uid];
    const std::string left = where.scene.empty() ? "0" : where.scene;
    where.descriptor = descriptor;
    if (left == scene) return;
    where.scene = scene;
    const std::string line = engine::concat("7^", descriptor, "^", scene, "^", left, "\n");
    for (const auto& client : clients_) {
        if (client->greeted && client->uid != move.uid) sendTo(*client, line);
    }
}

void ChatRelay::drop(std::size_t index) {
    const std::unique_ptr<Client> client = std::move(clients_[index]);
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
    close(client->fd);
    if (client->uid.empty()) return;
    const bool stillHere =
        std::any_of(clients_.begin(), clients_.end(), [&](const auto& other) { return other->uid == client->uid; });
    const auto where = places_.find(client->uid);
    if (stillHere || where == places_.end()) return;
    // The player's last connection went: to the others it has left its area.
    const std::string line = engine::concat("7^", where->second.descriptor, "^0^", where->second.scene, "\n");
    places_.erase(where);
    for (const auto& other : clients_) {
        if (other->greeted) sendTo(*other, line);
    }
}

}  // namespace sample
