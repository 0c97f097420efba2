/*
 * Turns the raw body of a request into a Call. The body is cut at its unescaped marks first and
 * each piece is decoded afterwards, so an escaped "&" or "=" stays part of its text. One malformed
 * piece that is read makes the whole parse give nothing, never a half-filled Call.
 */
#include "sample/server/Call.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace server {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isName(std::string_view word) {
    return !word.empty() && std::ranges::all_of(word, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

const std::string& Call::value(std::size_t index) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return index < values.size() ? values[index] : none;
}

std::optional<std::string> formDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            // Both digits must lie inside the text: "%41" passes at i = 0 since 2 < 3, while "%4"
            // fails since 2 >= 2.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For "%2C" this is 2 * 16 + 12 = 44, a comma.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

std::optional<Call> parseCall(std::string_view body) {
    std::optional<std::string_view> type, value, sid;
    for (const std::string_view field : engine::split(body, '&')) {
        const std::size_t equals = field.find('=');
        // This comes before the key is looked at, so even a field that nobody reads needs its "=".
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = field.substr(0, equals);
        // Keys are compared as sent, without decoding.
        std::optional<std::string_view>* slot = key == "type"    ? &type
                                                : key == "value" ? &value
                                                : key == "sid"   ? &sid
                                                                 : nullptr;
        if (slot == nullptr) continue;  // Fields that nobody reads are allowed, as in any form.
        // An empty value counts as present too, so "sid=&sid=x" is refused.
        if (slot->has_value()) return std::nullopt;
        *slot = field.substr(equals + 1);
    }
    if (!type) return std::nullopt;

    Call call;
    const auto decodedType = formDecode(*type);
    if (!decodedType) return std::nullopt;
    // The cut is at the first dot; "A.b.c" leaves "b.c" as the method, which isName then refuses.
    const std::size_t dot = decodedType->find('.');
    if (dot == std::string::npos) return std::nullopt;
    call.service = decodedType->substr(0, dot);
    call.method = decodedType->substr(dot + 1);
    if (!isName(call.service) || !isName(call.method)) return std::nullopt;

    // The commas between values are written as they are and a comma inside a value is escaped, so the split comes
    // first. Each piece is a value; an empty piece is an empty value.
    if (value && !value->empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = value->find(',', start);
            // For the last piece `comma` is npos, and substr cuts the huge count down to what is
            // left. "a,,b" gives "a", "" and "b".
            const auto piece = formDecode(value->substr(start, comma - start));
            if (!piece) return std::nullopt;
            call.values.push_back(*piece);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    if (sid) {
        const auto decodedSid = formDecode(*sid);
        if (!decodedSid) return std::nullopt;
        call.sid = *decodedSid;
    }
    return call;
}

}  // namespace server
