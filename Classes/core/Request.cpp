#include "core/Request.h"

#include "core/DataManager.h"

namespace rpg {

namespace {

constexpr std::string_view kType = "type=";
constexpr std::string_view kValue = "&value=";

bool keptAsIs(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '_' || byte == '.' || byte == '*';
}

}  // namespace

Request::Request(std::string_view method) {
    body_.reserve(kType.size() + method.size() + kValue.size() + 16);
    body_ += kType;
    body_ += method;
    body_ += kValue;
}

Request Request::fromBody(std::string body) {
    Request request;
    request.body_ = std::move(body);
    request.hasValue_ = !request.body_.ends_with(kValue);
    return request;
}

Request& Request::add(std::string_view value) {
    if (hasValue_) body_ += ',';
    body_ += encode(value);
    hasValue_ = true;
    return *this;
}

std::string_view Request::methodOf(std::string_view body) {
    if (!body.starts_with(kType)) return {};
    body.remove_prefix(kType.size());
    return body.substr(0, body.find('&'));
}

std::string Request::encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string Request::playerId() {
    return dataManager().uid();
}

}  // namespace rpg
