#pragma once

// One request as the client sends it: a form body "type=Service.method&value=v1,v2,...&sid=...".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Call {
    std::string service;
    std::string method;
    /// "value" split at its commas, then each piece decoded; an empty "value" gives no values.
    std::vector<std::string> values;
    /// The session id, empty before the login check has answered.
    std::string sid;

    std::string name() const { return service + "." + method; }
    /// The value at `index`, or "" when the request has fewer values.
    const std::string& value(std::size_t index) const;
};

/// Decodes one form field: "+" is a space and "%XY" a byte. Nothing when an escape is cut short or not hexadecimal.
std::optional<std::string> formDecode(std::string_view text);

/// Nothing when the body is not a form, has no "type" of the shape "Service.method", or repeats a field.
std::optional<Call> parseCall(std::string_view body);

}  // namespace server
