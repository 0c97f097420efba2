/*
 * Turns a property list in XML into a tree of `PlistValue`, and reads lists of numbers out of
 * text. `parsePlist` passes the parser's start and end events to a `Builder`, which opens a value
 * at each start and hangs it on its parent at the matching end, so children are complete before
 * the value that holds them. The first error the builder meets stops it from taking in anything
 * more.
 */
#include "engine/render/PropertyList.h"

#include <cmath>
#include <utility>

#include "engine/base/Strings.h"
#include "engine/base/Xml.h"

namespace engine {

namespace {

std::optional<PlistValue::Kind> kindOf(std::string_view element) {
    using Kind = PlistValue::Kind;
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"string", Kind::String}, {"integer", Kind::Integer}, {"real", Kind::Real},
        {"true", Kind::True},     {"false", Kind::False},     {"dict", Kind::Dict},
        {"array", Kind::Array},   {"date", Kind::Date},       {"data", Kind::Data}};
    for (const auto& [name, kind] : kKinds) {
        if (name == element) return kind;
    }
    return std::nullopt;
}

// Values are built on a stack; a finished one joins its parent, under the key read last when that is a dictionary.
struct Builder {
    std::vector<PlistValue> stack;
    // Holds one entry for each dictionary on `stack`, innermost last; arrays and plain values add
    // none.
    std::vector<std::string> keys;  // the pending key of each open dictionary
    std::optional<PlistValue> top;
    std::string error;

    void start(std::string_view name) {
        if (!error.empty() || name == "plist" || name == "key") return;
        const auto kind = kindOf(name);
        if (!kind) {
            error = concat("unknown element ", name);
            return;
        }
        PlistValue value;
        value.kind = *kind;
        stack.push_back(std::move(value));
        if (*kind == PlistValue::Kind::Dict) keys.emplace_back();
    }

    void end(std::string_view name, std::string_view text) {
        if (!error.empty() || name == "plist") return;
        if (name == "key") {
            if (stack.empty() || !stack.back().isDict()) {
                error = "key outside a dictionary";
                return;
            }
            // Only remembered here; the value that ends next in this dictionary takes it.
            keys.back() = text;
            return;
        }
        if (stack.empty()) return;
        PlistValue value = std::move(stack.back());
        stack.pop_back();
        // Dropped before the value is attached, so that `keys.back()` below is the parent's
        // pending key and not the finished dictionary's own.
        if (value.isDict()) keys.pop_back();
        // Only plain values keep their text; what stands between the children of a container is
        // dropped.
        if (value.kind != PlistValue::Kind::Dict && value.kind != PlistValue::Kind::Array) value.text = text;
        if (stack.empty()) {
            top = std::move(value);
        } else if (stack.back().isDict()) {
            stack.back().members.push_back({std::move(keys.back()), std::move(value)});
            // A moved-from string may hold anything, so it is emptied for the next key.
            keys.back().clear();
        } else {
            stack.back().items.push_back(std::move(value));
        }
    }
};

}  // namespace

// Searches in document order, so the first of two equal keys wins. The pointer leads into
// `members` and lasts only as long as they stay unchanged.
const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::optional<PlistValue> parsePlist(std::string_view document, std::string* error) {
    Builder builder;
    const XmlHandlers handlers{
        [&](std::string_view name, const XmlAttributes&) { builder.start(name); },
        [&](std::string_view name, std::string_view text) { builder.end(name, text); },
    };
    auto parseError = parseXml(document, handlers);
    // Reached by a well-formed document with nothing in it, such as an empty plist element.
    if (!parseError && builder.error.empty() && !builder.top) builder.error = "no value";
    if (parseError || !builder.error.empty()) {
        // The parser's own error goes before the builder's; a caller may pass null to do without
        // the text.
        if (error) *error = parseError ? *parseError : builder.error;
        return std::nullopt;
    }
    return std::move(builder.top);
}

// Nesting is flattened: "{{1,2},{3,4}}" becomes 1, 2, 3, 4, and whether the braces pair up is not
// checked. Empty pieces are skipped, so "{}" gives an empty list, whereas one bad piece gives
// nothing at all.
std::optional<std::vector<float>> parseNumberList(std::string_view text) {
    std::string plain(text);
    for (char& c : plain) {
        if (c == '{' || c == '}') c = ' ';
    }
    std::vector<float> numbers;
    for (std::string_view piece : split(plain, ',')) {
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (piece.empty()) continue;
        const char first = piece.front();
        // Turns away words, "nan" and "inf" among them, before they are converted.
        if (!(first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
        const double value = toDouble(piece);
        if (!std::isfinite(value)) return std::nullopt;
        numbers.push_back(static_cast<float>(value));
    }
    return numbers;
}

}  // namespace engine
