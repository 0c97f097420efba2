#pragma once

// Plain TCP on loopback for tests that play the far end of a connection. Every wait has a deadline.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Socket() { close(); }

    /// Bound to a free port of 127.0.0.1 but not listening, so that a dial to it is refused at once.
    static Socket bound() {
        Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        setsockopt(socket.fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = loopback(0);
        bind(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return socket;
    }

    static Socket listening() {
        Socket socket = bound();
        socket.listen();
        return socket;
    }

    static Socket connect(std::uint16_t port) {
        Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address = loopback(port);
        if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) socket.close();
        return socket;
    }

    void listen() { ::listen(fd_, 16); }

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    std::uint16_t port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

    /// The next connection, or an invalid socket when none comes in time.
    Socket accept(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        if (!readable(timeout)) return {};
        return Socket(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    }

    bool readable(std::chrono::milliseconds timeout, short events = POLLIN) const {
        pollfd wait{fd_, events, 0};
        return poll(&wait, 1, static_cast<int>(timeout.count())) > 0;
    }

    /// Reads until `count` bytes came, the peer closed or the time ran out.
    std::string read(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (bytes.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readable(left)) break;
            char buffer[4096];
            // Without waiting: an urgent byte held out of the stream makes the socket readable with nothing to read.
            const ssize_t got = recv(fd_, buffer, std::min(sizeof buffer, count - bytes.size()), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                usleep(1000);
                continue;
            }
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    /// The urgent byte, once it is there; -1 when none comes in time.
    int readUrgent(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        if (!readable(timeout, POLLPRI)) return -1;
        char byte = 0;
        return recv(fd_, &byte, 1, MSG_OOB) == 1 ? static_cast<unsigned char>(byte) : -1;
    }

    bool write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    /// Closes so that the peer sees the connection reset rather than ended.
    void reset() {
        const linger abort{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close();
    }

private:
    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int fd_ = -1;
};

}  // namespace support
