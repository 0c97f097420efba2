/*
 * Builds and reads form bodies such as "type=LoginService.login&value=7,a%2Cb". The constructor
 * writes the method and `add` appends encoded values, while `methodOf` and `valuesOf` take a body
 * apart again. Bare commas separate values and `encode` turns a comma inside one into "%2C", so
 * splitting has to come before decoding.
 */
#include "core/Request.h"

#include "core/DataManager.h"

namespace rpg {

namespace {

constexpr std::string_view kType = "type=";
constexpr std::string_view kValue = "&value=";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// A form value back as it was: "+" a space, "%XX" a byte; a "%" without two hex digits stays as it is.
std::string decode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out += ' ';
        } else if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
                   hexDigit(value[i + 2]) >= 0) {
            // For "%2C" this is 2 * 16 + 12 = 44, a comma.
            out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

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
    // A body that ends at "&value=" has no value yet, so the next `add` must not put a comma
    // first.
    request.hasValue_ = !request.body_.ends_with(kValue);
    return request;
}

Request& Request::add(std::string_view value) {
    // The flag is needed because an empty first value leaves the body unchanged, yet the next
    // value still needs its comma.
    if (hasValue_) body_ += ',';
    body_ += encode(value);
    hasValue_ = true;
    return *this;
}

std::string_view Request::methodOf(std::string_view body) {
    if (!body.starts_with(kType)) return {};
    body.remove_prefix(kType.size());
    // Without a "&", `find` gives `npos` and the whole rest is the method.
    return body.substr(0, body.find('&'));
}

std::vector<std::string> Request::valuesOf(std::string_view body) {
    const std::size_t start = body.find(kValue);
    if (start == std::string_view::npos) return {};
    body.remove_prefix(start + kValue.size());
    body = body.substr(0, body.find('&'));
    if (body.empty()) return {};
    std::vector<std::string> values;
    // Empty pieces count: "1,,2" gives three values, the middle one empty.
    while (true) {
        const std::size_t comma = body.find(',');
        values.push_back(decode(body.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        body.remove_prefix(comma + 1);
    }
    return values;
}

std::string Request::encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // `char` may be signed, and a negative one would index `kHex` outside its bounds. Byte
        // 0xC3 becomes "%C3".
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
