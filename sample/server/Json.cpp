/*
 * Builds JSON answers in one RapidJSON document and serializes them. Named values end in put(),
 * which replaces or appends, while array elements go straight onto the end. Nested objects and
 * arrays are local values that a callback fills before they are moved into the parent; the move
 * needs no copy because parent and child share one allocator.
 */
#include "sample/server/Json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace server {

namespace {

// Copies the characters into the allocator's memory, so the caller's view may die once this
// returns.
rapidjson::Value text(std::string_view value, JsonOut::Allocator& allocator) {
    return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
}

}  // namespace

JsonOut& JsonOut::set(std::string_view key, std::string_view value) {
    return put(key, text(value, allocator_));
}

JsonOut& JsonOut::put(std::string_view key, rapidjson::Value&& value) {
    const auto found = value_.FindMember(text(key, allocator_));
    if (found != value_.MemberEnd()) {
        // A replaced member keeps its place: setting a, b, then a again still writes a first.
        found->value = std::move(value);
    } else {
        value_.AddMember(text(key, allocator_), std::move(value), allocator_);
    }
    return *this;
}

JsonOut& JsonOut::object(std::string_view key, const Fill& fill) {
    rapidjson::Value child(rapidjson::kObjectType);
    // The writer refers to the local child, so fill must not keep it after returning.
    JsonOut out(child, allocator_);
    fill(out);
    return put(key, std::move(child));
}

JsonOut& JsonOut::array(std::string_view key, const Fill& fill) {
    rapidjson::Value child(rapidjson::kArrayType);
    JsonOut out(child, allocator_);
    fill(out);
    return put(key, std::move(child));
}

JsonOut& JsonOut::push(std::string_view value) {
    value_.PushBack(text(value, allocator_), allocator_);
    return *this;
}

JsonOut& JsonOut::push(int number) {
    value_.PushBack(rapidjson::Value(number), allocator_);
    return *this;
}

JsonOut& JsonOut::pushObject(const Fill& fill) {
    rapidjson::Value child(rapidjson::kObjectType);
    JsonOut out(child, allocator_);
    fill(out);
    value_.PushBack(std::move(child), allocator_);
    return *this;
}

JsonOut& JsonOut::pushArray(const Fill& fill) {
    rapidjson::Value child(rapidjson::kArrayType);
    JsonOut out(child, allocator_);
    fill(out);
    value_.PushBack(std::move(child), allocator_);
    return *this;
}

// out_ refers to document_ and its allocator, so document_ must stay declared first.
Answer::Answer(std::string_view type) : document_(rapidjson::kObjectType), out_(document_, document_.GetAllocator()) {
    out_.set("type", type);
}

void Answer::refuse(std::string_view textId) {
    // The name is copied out first because SetObject() drops every member. The pool allocator
    // releases no memory at that point, so the copy stays valid.
    const rapidjson::Value type = rapidjson::Value(document_["type"], document_.GetAllocator());
    document_.SetObject();
    out_.put("type", rapidjson::Value(type, document_.GetAllocator()));
    out_.set("msg", textId);
}

std::string Answer::text() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace server
