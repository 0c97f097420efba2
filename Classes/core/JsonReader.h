#pragma once

// Typed reads of a server answer. A reader stays failed after its first error, and the error names the member at
// fault ("pk.reports[2].info.left: missing"), so a handler reads everything it needs, then asks `ok()` once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rpg {

/// A view of one value of a parsed answer: an object, an array or a scalar, or nothing when the member was absent.
///
/// Readers are small handles. The readers of the members and elements of a value share its document and its error,
/// so a failure deep inside a report fails the whole answer. Every read is safe on any reader: a read of the wrong
/// kind of value fails the reader and gives an empty or zero result.
class JsonReader {
public:
    /// What a value is. Integers are numbers without a fraction or exponent that fit 64 bits.
    enum class Kind { Missing, Null, Bool, Integer, Number, Text, Array, Object };

    /// A missing value of an empty document; reads of it fail.
    JsonReader();

    /// Parses a whole answer. The parse needs no stack for nesting, so no answer can exhaust it. A text that is not
    /// JSON gives a failed reader.
    static JsonReader parse(std::string_view text);

    /// Whether no read has failed on this document since it was parsed.
    bool ok() const;
    /// The first failure, as "member: what was wrong"; empty while `ok()`.
    std::string error() const;
    /// Records a failure of this value, which a handler found by a rule of its own.
    void fail(std::string_view what) const;

    Kind kind() const;
    bool present() const { return kind() != Kind::Missing; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isText() const { return kind() == Kind::Text; }
    bool isInteger() const { return kind() == Kind::Integer; }
    /// An integer or any other number.
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }

    /// Where this value stands in the answer, as the error names it: "pk.reports[2]".
    const std::string& path() const { return path_; }

    // The value itself. Each fails the reader on another kind of value.

    /// An integer, stopped at the limits of `int`.
    int asInt() const;
    std::int64_t asInt64() const;
    std::string asText() const;
    /// Text read as its leading decimal integer (no digits read as 0), or an integer.
    int asIntOrText() const;
    /// Text as it stands, or an integer written in decimal.
    std::string asTextOrInt() const;

    // Members of an object. A member of a value that is not an object is missing.

    bool has(std::string_view name) const { return member(name).present(); }
    /// The member's reader; it is missing when absent.
    JsonReader member(std::string_view name) const;

    /// Fails the reader when the member is absent or of another kind.
    int requiredInt(std::string_view name) const;
    std::string requiredText(std::string_view name) const;
    JsonReader requiredObject(std::string_view name) const;
    JsonReader requiredArray(std::string_view name) const;

    /// Nothing when the member is absent; fails the reader when it is of another kind.
    std::optional<int> optionalInt(std::string_view name) const;
    std::optional<std::int64_t> optionalInt64(std::string_view name) const;
    std::optional<std::string> optionalText(std::string_view name) const;
    std::optional<int> optionalIntOrText(std::string_view name) const;
    std::optional<std::string> optionalTextOrInt(std::string_view name) const;
    std::optional<JsonReader> optionalObject(std::string_view name) const;
    std::optional<JsonReader> optionalArray(std::string_view name) const;

    // Elements of an array. A value that is not an array has none.

    std::size_t size() const;
    /// The element's reader; it is missing past the end.
    JsonReader operator[](std::size_t index) const;

private:
    struct State;

    JsonReader(std::shared_ptr<State> state, const void* value, std::string path);

    /// Fails with "not <expected>" or "missing", and answers whether the value is of the kind wanted.
    bool expect(bool wanted, std::string_view expected) const;

    std::shared_ptr<State> state_;
    /// A value of `state_`'s document, or null when missing.
    const void* value_ = nullptr;
    std::string path_;
};

}  // namespace rpg
