#pragma once

// A request to the game server: the form body "type=Service.method&value=" and its values, joined by ",".

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace rpg {

/// Each value is percent-encoded as a form field is, so that a typed name with "&" or "," stays one value. Ids and
/// numbers come out unchanged.
class Request {
public:
    /// "Service.method" with no values yet.
    explicit Request(std::string_view method);

    /// The method with the given values.
    template <class... Values>
    static Request of(std::string_view method, const Values&... values) {
        Request request(method);
        (request.add(values), ...);
        return request;
    }

    /// The method with the player id as its first value, as nearly every request has it.
    template <class... Values>
    static Request forPlayer(std::string_view method, const Values&... values) {
        return of(method, playerId(), values...);
    }

    /// A body written elsewhere, sent as it stands (as a confirm dialog keeps one until it is confirmed).
    static Request fromBody(std::string body);

    Request& add(std::string_view value);
    Request& add(const char* value) { return add(std::string_view(value)); }
    Request& add(const std::string& value) { return add(std::string_view(value)); }
    Request& add(std::integral auto value) { return add(std::string_view(std::to_string(value))); }

    const std::string& body() const { return body_; }

    /// The "Service.method" of a body, or "" when it has none.
    static std::string_view methodOf(std::string_view body);
    std::string_view method() const { return methodOf(body_); }

    /// The values of a body, decoded, in order: what an answer's screen reads to know which item the answer is about.
    /// None when the body has no "value" field.
    static std::vector<std::string> valuesOf(std::string_view body);

    /// A value as a form body carries it: letters, digits and "-_.*" stay, a space becomes "+", any other byte "%XX".
    static std::string encode(std::string_view value);

private:
    Request() = default;
    static std::string playerId();

    std::string body_;
    bool hasValue_ = false;
};

}  // namespace rpg
