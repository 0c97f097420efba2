/*
 * Checks how the headless host writes strings and numbers as JSON: the output must stay valid
 * whatever bytes or values go in.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "hosts/headless/Json.h"

namespace {

TEST(Json, StringsAreEscapedAndTextPassesThrough) {
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    // Views with a length are needed for text holding a zero byte, where a plain literal would end
    // early. A character cut short costs one U+FFFD per byte, so \xe6\xad gives two, and an
    // encoded surrogate, \xed\xa0\x80, gives three.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(a\b)", R"("a\\b")"},
        {"two\nlines\r\t", R"("two\nlines\r\t")"},
        {std::string_view("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"等级 Lv 5", R"("等级 Lv 5")"},
        {std::string_view("a\0b", 3), R"("a\u0000b")"},
        // Bytes that start no character each become U+FFFD; whole characters around them stay.
        {"a\xff\xfe"
         "b",
         "\"a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b\""},
        {"\xe6\xad"
         "\xe6\xad\xa6",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xe6\xad\xa6\""},
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xf0\x9f\x90\x89\x80", "\"\xf0\x9f\x90\x89\xEF\xBF\xBD\""},
    };
    for (const Case& each : cases) EXPECT_EQ(host::jsonString(each.text), each.json) << each.text;
}

TEST(Json, NumbersHaveNoNeedlessFraction) {
    EXPECT_EQ(host::jsonNumber(100), "100");
    EXPECT_EQ(host::jsonNumber(-12.5), "-12.5");
    EXPECT_EQ(host::jsonNumber(1.0 / 3), "0.333");
    // Rounding to three decimals leaves zero, which must not keep its minus sign.
    EXPECT_EQ(host::jsonNumber(-0.0001), "0");
    // JSON has no way to write NaN or infinity, so both become 0.
    EXPECT_EQ(host::jsonNumber(std::nan("")), "0");
    EXPECT_EQ(host::jsonNumber(INFINITY), "0");
}

}  // namespace
