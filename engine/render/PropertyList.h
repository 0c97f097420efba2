#pragma once

// XML property lists, as sheet packers write them: dictionaries, arrays, strings, numbers and booleans.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlistValue {
    struct Member;
    enum class Kind { String, Integer, Real, True, False, Dict, Array, Date, Data };
    Kind kind = Kind::String;
    /// The text of a string, number, date or data element.
    std::string text;
    /// In the file's order.
    std::vector<Member> members;
    std::vector<PlistValue> items;

    /// A member of a dictionary, or null.
    const PlistValue* find(std::string_view key) const;
    bool isDict() const { return kind == Kind::Dict; }
    bool isTrue() const { return kind == Kind::True; }
};

/// A dictionary's key and its value.
struct PlistValue::Member {
    std::string key;
    PlistValue value;
};

/// The top value of a document; nothing, with the reason in `error`, when it is not a well-formed property list.
std::optional<PlistValue> parsePlist(std::string_view document, std::string* error);

/// The numbers in a text such as "{{2,4},{100,50}}", in order; nothing when a piece is not a number.
std::optional<std::vector<float>> parseNumberList(std::string_view text);

}  // namespace engine
