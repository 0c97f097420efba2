#pragma once

// Cuts the chat server's byte stream into messages. The stream may join or split them as it likes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rpg {

/// A message ends at a line feed or a zero byte; empty ones are skipped. What stays after the last end is a rest: the
/// caller hands it on with `flushRest` once the stream has been silent for a while, since a server need not end its
/// lines. A message longer than `kMaxBytes` is dropped whole, up to the end that closes it.
class ChatFramer {
public:
    static constexpr std::size_t kMaxBytes = 1024;

    using Sink = std::function<void(std::string_view message)>;

    void feed(std::string_view bytes, const Sink& sink);

    bool hasRest() const { return !rest_.empty() || dropping_; }

    /// Takes the rest as one message (unless it was too long) and starts afresh.
    void flushRest(const Sink& sink);

private:
    std::string rest_;
    bool dropping_ = false;
};

}  // namespace rpg
