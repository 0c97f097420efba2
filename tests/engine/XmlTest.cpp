/*
 * Drives parseXml through its two callbacks. One test compares the exact sequence of start and end
 * events for a good document; the other feeds malformed text and an external entity, and looks at
 * the returned error and at any text handed over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Xml.h"

using namespace engine;

namespace {

TEST(XmlTest, ReportsElementsAttributesAndText) {
    std::vector<std::string> events;
    // Both callbacks write to one list, so the order of starts and ends is checked too; an element
    // without a name attribute is recorded with "-".
    const XmlHandlers handlers{
        [&](std::string_view name, const XmlAttributes& attributes) {
            events.push_back("<" + std::string(name) + " " + std::string(attributes.find("name").value_or("-")));
        },
        [&](std::string_view name, std::string_view text) {
            events.push_back("</" + std::string(name) + " " + std::string(text));
        }};
    const auto error = parseXml(
        "<?xml version=\"1.0\"?><animations><animation name=\"walk &amp; run\"><delay>0.1</delay>"
        "<spriteFrame>a (1).png</spriteFrame></animation></animations>",
        handlers);
    EXPECT_FALSE(error);
    const std::vector<std::string> expected = {"<animations -", "<animation walk & run", "<delay -",
                                               "</delay 0.1",   "<spriteFrame -",        "</spriteFrame a (1).png",
                                               "</animation ",  "</animations "};
    EXPECT_EQ(events, expected);
}

TEST(XmlTest, BrokenDocumentsSayWhereAndFetchNothing) {
    const XmlHandlers none;
    const struct {
        const char* text;
    } cases[] = {{"<a><b></a>"},
                 {"<a>"},
                 {""},
                 {"\x89PNG\r\n"},
                 {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"}};
    for (const auto& c : cases) {
        std::string text;
        const XmlHandlers collect{nullptr, [&](std::string_view, std::string_view inner) { text += inner; }};
        const auto error = parseXml(c.text, collect);
        // A document that is not refused passes only if no text reached the handler, so an entity
        // expanded into file contents would fail here.
        EXPECT_TRUE(error || text.empty()) << c.text;
        if (error) {
            EXPECT_NE(error->find("line"), std::string::npos);
        }
    }
    EXPECT_TRUE(parseXml("<a><b></a>", none));
}

}  // namespace
