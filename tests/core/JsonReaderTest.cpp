/*
 * Checks readers that walk a parsed JSON text and share one error. The first read that fails fixes
 * the message, which names the path to the bad member, and later failures leave it alone. A failed
 * read still hands back a value or another reader, so a test can make several reads before it
 * looks at ok() or error().
 */
#include <climits>

#include <gtest/gtest.h>

#include "core/JsonReader.h"

namespace rpg {

TEST(JsonReader, TheFirstBadMemberIsNamedAndStays) {
    const JsonReader answer = JsonReader::parse(R"({"pk":{"reports":[{},{"info":{"left":3}}]},"type":"x"})");
    EXPECT_EQ(answer.requiredText("type"), "x");
    const JsonReader reports = answer.requiredObject("pk").requiredArray("reports");
    EXPECT_TRUE(answer.ok());

    reports[1].requiredObject("info").requiredObject("left");
    EXPECT_EQ(answer.error(), "pk.reports[1].info.left: not an object");
    // This read fails too, yet the earlier message stays, and it can be read through any reader
    // taken from the same parse.
    answer.requiredInt("missing");
    EXPECT_EQ(reports.error(), "pk.reports[1].info.left: not an object");
    EXPECT_FALSE(reports[0].ok());
}

TEST(JsonReader, ReadsEachKindStrictly) {
    const JsonReader value = JsonReader::parse(
        R"({"n":5,"f":5.0,"t":"12ab","big":99999999999,"neg":-99999999999,"null":null,"o":{},"a":[1,"x"]})");
    EXPECT_EQ(value.requiredInt("n"), 5);
    // The leading digits count and the rest is dropped: "12ab" gives 12 without an error.
    EXPECT_EQ(value.optionalIntOrText("t"), 12);
    EXPECT_EQ(value.optionalTextOrInt("n"), "5");
    // A number too large for int is held at the nearest limit and is no failure, while the 64-bit
    // read below keeps it whole.
    EXPECT_EQ(value.requiredInt("big"), INT_MAX);
    EXPECT_EQ(value.requiredInt("neg"), INT_MIN);
    EXPECT_EQ(value.optionalInt64("big"), 99999999999);
    EXPECT_EQ(value.optionalInt("absent"), std::nullopt);
    EXPECT_EQ(value.member("a").size(), 2u);
    EXPECT_EQ(value.member("a")[1].asText(), "x");
    EXPECT_FALSE(value.member("a")[2].present());
    EXPECT_EQ(value.member("null").kind(), JsonReader::Kind::Null);
    EXPECT_TRUE(value.ok());

    struct Case {
        const char* member;
        std::string (*read)(const JsonReader&, const char*);
        const char* error;
    };
    const Case cases[] = {
        {"f", [](const JsonReader& r, const char* m) { return std::to_string(r.requiredInt(m)); }, "f: not an integer"},
        {"n", [](const JsonReader& r, const char* m) { return r.requiredText(m); }, "n: not text"},
        {"absent", [](const JsonReader& r, const char* m) { return r.requiredText(m); }, "absent: missing"},
        {"null", [](const JsonReader& r, const char* m) { return r.optionalText(m).value_or("?"); }, "null: not text"},
        {"o", [](const JsonReader& r, const char* m) { return r.requiredArray(m).path(); }, "o: not an array"},
        {"a", [](const JsonReader& r, const char* m) { return std::to_string(*r.optionalIntOrText(m)); },
         "a: not an integer or text"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each case, since the first error sticks and would hide the next one.
        const JsonReader fresh = JsonReader::parse(R"({"f":5.0,"n":5,"null":null,"o":{},"a":[]})");
        c.read(fresh, c.member);
        EXPECT_EQ(fresh.error(), c.error);
    }
}

TEST(JsonReader, TextThatIsNotJsonFailsEveryRead) {
    for (const char* text : {"", "{", "{\"a\":1} x", "\xff"}) {
        const JsonReader answer = JsonReader::parse(text);
        EXPECT_FALSE(answer.ok()) << text;
        EXPECT_EQ(answer.requiredText("type"), "");
        EXPECT_NE(answer.error().find("not JSON"), std::string::npos);
    }
    // An array is valid JSON, so only the member read fails, and it reports a missing member.
    const JsonReader notObject = JsonReader::parse("[1]");
    EXPECT_TRUE(notObject.ok());
    notObject.requiredText("type");
    EXPECT_EQ(notObject.error(), "type: missing");
}

TEST(JsonReader, DeepNestingNeitherParsesNorFreesOnTheStack) {
    // Parsing or freeing with one nested call per level would need two million stack frames here.
    const std::size_t depth = 2'000'000;
    EXPECT_FALSE(JsonReader::parse(std::string(depth, '[')).ok());

    const JsonReader nested = JsonReader::parse(std::string(depth, '[') + std::string(depth, ']'));
    ASSERT_TRUE(nested.ok());
    EXPECT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0][0][0].size(), 1u);
}

}  // namespace rpg
