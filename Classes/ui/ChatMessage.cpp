/*
 * Splits a message at "^" and fills just the members that belong to its kind; the rest stay unset.
 */
#include "ui/ChatMessage.h"

#include <vector>

#include "engine/base/Strings.h"

namespace rpg {

ChatMessage ChatMessage::parse(std::string_view text) {
    const std::vector<std::string_view> fields = engine::split(text, '^');
    const auto field = [&](std::size_t i) -> std::optional<std::string> {
        if (i >= fields.size()) return std::nullopt;
        return std::string(fields[i]);
    };

    ChatMessage message;
    // Text without fields yields kind 0.
    if (fields.empty()) return message;
    message.kind = engine::toInt(fields[0]);
    switch (message.kind) {
        case kChatLine: {
            Talk talk;
            // A missing channel becomes 0, which the chat screen does not count as public.
            talk.channel = fields.size() > 1 ? engine::toInt(fields[1]) : 0;
            talk.name = field(2).value_or("");
            talk.content = field(3).value_or("");
            message.talk = std::move(talk);
            break;
        }
        case kNotice:
        case kRobNotice: message.notice = field(1); break;
        case kPlayerMoved:
            // The destination precedes the origin: "7^5|m^20^10" gives toScene "20" and fromScene
            // "10".
            message.descriptor = field(1);
            message.toScene = field(2);
            message.fromScene = field(3);
            break;
        default: break;
    }
    return message;
}

}  // namespace rpg
