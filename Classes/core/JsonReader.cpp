/*
 * Parses JSON text once into a document and hands out small handles that point into it, each
 * labelled with its path. `parse` gives the root, `member` and `operator[]` step down from it, and
 * the `as...` methods convert the value reached. The required and optional methods join a lookup
 * to a check of kind or a conversion. A failed check goes through `expect` to `fail`, which writes
 * to the shared state, while the caller gets a zero or empty result and can read on.
 */
#include "core/JsonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "core/Saturating.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

using Value = rapidjson::Value;

// Nesting is parsed on the heap: an answer of two million "[" would overflow the stack of a recursive parse.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Readers hold a `void` pointer so that the header needs no rapidjson; this is the way back to the
// real type.
const Value* valueOf(const void* value) {
    return static_cast<const Value*>(value);
}

}  // namespace

// One per parse. Each reader's `shared_ptr` keeps the document alive, so a member's reader may
// outlive the root's, and its raw value pointer stays good because the document is not changed
// after parsing.
struct JsonReader::State {
    rapidjson::Document document;
    std::string error;
};

JsonReader::JsonReader() : state_(std::make_shared<State>()) {}

JsonReader::JsonReader(std::shared_ptr<State> state, const void* value, std::string path)
    : state_(std::move(state)), value_(value), path_(std::move(path)) {}

JsonReader JsonReader::parse(std::string_view text) {
    auto state = std::make_shared<State>();
    auto& document = state->document;
    document.Parse<kParseFlags>(text.data(), text.size());
    // The message is never empty, and that is what makes `ok()` false. The null value makes every
    // later lookup missing.
    if (document.HasParseError()) {
        state->error = engine::concat("not JSON at byte ", document.GetErrorOffset(), ": ",
                                      rapidjson::GetParseError_En(document.GetParseError()));
        return JsonReader(std::move(state), nullptr, {});
    }
    // Converted to `Value*` before it is stored as `void*`, because `valueOf` casts back to
    // exactly that type.
    const Value* root = &document;
    return JsonReader(std::move(state), root, {});
}

bool JsonReader::ok() const {
    return state_->error.empty();
}

std::string JsonReader::error() const {
    return state_->error;
}

void JsonReader::fail(std::string_view what) const {
    // Later failures are often only results of the first, so the first one is kept.
    if (!state_->error.empty()) return;
    state_->error = path_.empty() ? engine::concat("answer: ", what) : engine::concat(path_, ": ", what);
}

JsonReader::Kind JsonReader::kind() const {
    const Value* value = valueOf(value_);
    if (value == nullptr) return Kind::Missing;
    switch (value->GetType()) {
        case rapidjson::kNullType: return Kind::Null;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType: return Kind::Bool;
        case rapidjson::kObjectType: return Kind::Object;
        case rapidjson::kArrayType: return Kind::Array;
        case rapidjson::kStringType: return Kind::Text;
        // 3000000000 is an Integer, while 1.5, 1.0 and anything past the signed 64-bit range are
        // Number, which the integer reads refuse.
        case rapidjson::kNumberType: return value->IsInt64() ? Kind::Integer : Kind::Number;
    }
    return Kind::Missing;
}

bool JsonReader::expect(bool wanted, std::string_view expected) const {
    if (wanted) return true;
    // A JSON null is present, so it gives "not an integer" and the like; only an absent value
    // gives "missing".
    fail(present() ? engine::concat("not ", expected) : std::string("missing"));
    return false;
}

int JsonReader::asInt() const {
    // Read at 64 bits first and then narrowed, so 3000000000 gives 2147483647 without failing the
    // reader.
    return sat::toInt(asInt64());
}

std::int64_t JsonReader::asInt64() const {
    return expect(isInteger(), "an integer") ? valueOf(value_)->GetInt64() : 0;
}

std::string JsonReader::asText() const {
    if (!expect(isText(), "text")) return {};
    const Value* value = valueOf(value_);
    // Built with the stored length, so text holding an escaped zero character is not cut short
    // there.
    return std::string(value->GetString(), value->GetStringLength());
}

int JsonReader::asIntOrText() const {
    if (isText()) return engine::toInt(asText());
    if (isInteger()) return asInt();
    // Neither kind matched, so this call only records the failure: `true` gives "not an integer or
    // text".
    expect(false, "an integer or text");
    return 0;
}

std::string JsonReader::asTextOrInt() const {
    if (isText()) return asText();
    if (isInteger()) return std::to_string(asInt64());
    expect(false, "text or an integer");
    return {};
}

JsonReader JsonReader::member(std::string_view name) const {
    std::string path = path_.empty() ? std::string(name) : engine::concat(path_, ".", name);
    const Value* value = valueOf(value_);
    // A miss still carries the full path, so looking up "left" under an absent "info" ends in
    // "info.left: missing".
    if (value == nullptr || !value->IsObject()) return JsonReader(state_, nullptr, std::move(path));
    // The key only refers to the bytes of `name`, with their length, so nothing is copied and
    // `name` needs no closing zero.
    const auto found = value->FindMember(Value(rapidjson::StringRef(name.data(), name.size())));
    const Value* child = found == value->MemberEnd() ? nullptr : &found->value;
    return JsonReader(state_, child, std::move(path));
}

int JsonReader::requiredInt(std::string_view name) const {
    return member(name).asInt();
}

std::string JsonReader::requiredText(std::string_view name) const {
    return member(name).asText();
}

JsonReader JsonReader::requiredObject(std::string_view name) const {
    JsonReader child = member(name);
    child.expect(child.isObject(), "an object");
    return child;
}

JsonReader JsonReader::requiredArray(std::string_view name) const {
    JsonReader child = member(name);
    child.expect(child.isArray(), "an array");
    return child;
}

std::optional<int> JsonReader::optionalInt(std::string_view name) const {
    const JsonReader child = member(name);
    // Only absence gives nothing. With {"win":null} the read goes on, fails as "win: not an
    // integer" and returns 0, so callers must still ask `ok()`.
    if (!child.present()) return std::nullopt;
    return child.asInt();
}

std::optional<std::int64_t> JsonReader::optionalInt64(std::string_view name) const {
    const JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    return child.asInt64();
}

std::optional<std::string> JsonReader::optionalText(std::string_view name) const {
    const JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    return child.asText();
}

std::optional<int> JsonReader::optionalIntOrText(std::string_view name) const {
    const JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    return child.asIntOrText();
}

std::optional<std::string> JsonReader::optionalTextOrInt(std::string_view name) const {
    const JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    return child.asTextOrInt();
}

std::optional<JsonReader> JsonReader::optionalObject(std::string_view name) const {
    JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    // On a wrong kind the reader is still returned, and its members are then missing.
    child.expect(child.isObject(), "an object");
    return child;
}

std::optional<JsonReader> JsonReader::optionalArray(std::string_view name) const {
    JsonReader child = member(name);
    if (!child.present()) return std::nullopt;
    child.expect(child.isArray(), "an array");
    return child;
}

std::size_t JsonReader::size() const {
    const Value* value = valueOf(value_);
    return value != nullptr && value->IsArray() ? value->Size() : 0;
}

JsonReader JsonReader::operator[](std::size_t index) const {
    std::string path = engine::concat(path_, "[", index, "]");
    const Value* value = valueOf(value_);
    // `size()` is 0 for a null or non-array value, so this one test also guards the dereference
    // below.
    if (index >= size()) return JsonReader(state_, nullptr, std::move(path));
    return JsonReader(state_, &(*value)[static_cast<rapidjson::SizeType>(index)], std::move(path));
}

}  // namespace rpg
