#pragma once

// Answers are built with RapidJSON through this small writer, so that services read as lists of members.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace server {

/// Writes the members of one JSON object or the elements of one JSON array.
///
/// Nested values are filled by a function and attached when it returns, so no reference into a growing parent is
/// ever kept.
class JsonOut {
public:
    using Allocator = rapidjson::Document::AllocatorType;
    using Fill = std::function<void(JsonOut&)>;

    JsonOut(rapidjson::Value& value, Allocator& allocator) : value_(value), allocator_(allocator) {}

    JsonOut& set(std::string_view key, std::string_view text);
    JsonOut& set(std::string_view key, const char* text) { return set(key, std::string_view(text)); }
    JsonOut& set(std::string_view key, const std::string& text) { return set(key, std::string_view(text)); }
    JsonOut& set(std::string_view key, int number) { return put(key, rapidjson::Value(number)); }
    JsonOut& set(std::string_view key, std::int64_t number) { return put(key, rapidjson::Value(number)); }
    JsonOut& object(std::string_view key, const Fill& fill);
    JsonOut& array(std::string_view key, const Fill& fill);
    /// Replaces a member of the same name.
    JsonOut& put(std::string_view key, rapidjson::Value&& value);

    JsonOut& push(std::string_view text);
    JsonOut& push(const std::string& text) { return push(std::string_view(text)); }
    JsonOut& push(int number);
    JsonOut& pushObject(const Fill& fill);
    JsonOut& pushArray(const Fill& fill);

    Allocator& allocator() { return allocator_; }

private:
    rapidjson::Value& value_;
    Allocator& allocator_;
};

/// A whole answer: one JSON object that always names the method that answered in "type".
class Answer {
public:
    explicit Answer(std::string_view type);

    JsonOut& out() { return out_; }
    /// Turns the answer into a refusal: the client shows the text of `textId` and reads nothing else of it.
    void refuse(std::string_view textId);
    std::string text() const;

private:
    rapidjson::Document document_;
    JsonOut out_;
};

}  // namespace server
