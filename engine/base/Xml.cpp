/*
 * Runs a document through expat and forwards element starts and ends to the caller's handlers. A
 * reader on the stack of the parse call carries the handlers and the collected text through
 * expat's user data pointer. Handlers run during parsing, so they may already have seen elements
 * when an error is returned.
 */
#include "engine/base/Xml.h"

#include <climits>

#include <expat.h>

#include "engine/base/Strings.h"

namespace engine {

namespace {

struct Reader {
    const XmlHandlers* handlers;
    std::string text;
};

void onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& reader = *static_cast<Reader*>(data);
    // A child's start drops the parent's text so far: in <a>x<b>y</b>z</a>, b ends with "y" and a
    // with "z".
    reader.text.clear();
    if (reader.handlers->onStart) reader.handlers->onStart(name, XmlAttributes(attributes));
}

void onEnd(void* data, const XML_Char* name) {
    auto& reader = *static_cast<Reader*>(data);
    if (reader.handlers->onEnd) reader.handlers->onEnd(name, reader.text);
    reader.text.clear();
}

void onText(void* data, const XML_Char* text, int length) {
    // Expat may deliver one run of text in several calls, hence the append.
    static_cast<Reader*>(data)->text.append(text, static_cast<std::size_t>(length));
}

}  // namespace

std::optional<std::string_view> XmlAttributes::find(std::string_view name) const {
    // Names and values alternate up to a null name; a null list counts as empty.
    for (const char** pair = pairs_; pair && pair[0]; pair += 2) {
        if (name == pair[0]) return std::string_view(pair[1]);
    }
    return std::nullopt;
}

void XmlAttributes::forEach(const std::function<void(std::string_view, std::string_view)>& visit) const {
    for (const char** pair = pairs_; pair && pair[0]; pair += 2) visit(pair[0], pair[1]);
}

std::optional<std::string> parseXml(std::string_view document, const XmlHandlers& handlers) {
    // Expat takes the length as an int, so a larger size would not survive the cast.
    if (document.size() > static_cast<std::size_t>(INT_MAX)) return "document too large";
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return "out of memory";
    Reader reader{&handlers, {}};
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    std::optional<std::string> error;
    if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_ERROR) {
        // Builds the message while the parser still exists, since the error code and line come
        // from it.
        error = concat(XML_ErrorString(XML_GetErrorCode(parser)), " at line ",
                       static_cast<long>(XML_GetCurrentLineNumber(parser)));
    }
    XML_ParserFree(parser);
    return error;
}

}  // namespace engine
