/*
 * Gathers bytes across calls until a line feed or zero byte ends the message, then hands it to the
 * sink; the mark for an over-long message also outlasts the call.
 */
#include "ui/ChatFramer.h"

#include <algorithm>

namespace rpg {

void ChatFramer::feed(std::string_view bytes, const Sink& sink) {
    while (!bytes.empty()) {
        const auto end = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\0'; });
        const std::string_view piece(bytes.begin(), end);
        if (!dropping_) {
            // With 1000 bytes held, a piece of 24 still fits, while one of 25 drops the message.
            if (rest_.size() + piece.size() > kMaxBytes) {
                dropping_ = true;
                rest_.clear();
            } else {
                rest_ += piece;
            }
        }
        if (end == bytes.end()) return;
        if (!dropping_ && !rest_.empty()) sink(rest_);
        rest_.clear();
        dropping_ = false;
        bytes.remove_prefix(piece.size() + 1);
    }
}

void ChatFramer::flushRest(const Sink& sink) {
    if (!dropping_ && !rest_.empty()) sink(rest_);
    rest_.clear();
    dropping_ = false;
}

}  // namespace rpg
