#include "engine/text/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Strings.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

bool isBlank(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0x3000;
}

// Scripts written without blanks between words, where a line may break between any two characters.
bool isCjk(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x2FFFF);
}

// Punctuation that may not begin a line, and that which may not end one.
bool closesPhrase(char32_t code) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）」』】》〉…％,.;:?!)]}";
    return kClosing.find(code) != std::u32string_view::npos;
}

bool opensPhrase(char32_t code) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈([{";
    return kOpening.find(code) != std::u32string_view::npos;
}

struct Placed {
    char32_t code;
    float x;
    float advance;
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;  // without blanks at its end
};

// The lines of a layout, kept with their room from one layout to the next, so that a label whose text changes as
// the game runs (a countdown) lays out without taking memory.
struct Lines {
    std::vector<Line> lines;
    std::size_t count = 0;

    void clear() { count = 0; }
    Line& add() {
        if (count == lines.size()) lines.emplace_back();
        Line& line = lines[count++];
        line.glyphs.clear();
        line.width = 0;
        return line;
    }
    Line& operator[](std::size_t i) { return lines[i]; }
};

void measure(Line& line) {
    line.width = 0;
    for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend(); ++it) {
        if (!isBlank(it->code)) {
            line.width = it->x + it->advance;
            break;
        }
    }
}

// Greedy wrapping: a line takes characters until the next would pass `maxWidth`, then breaks at the last chance,
// which is after a blank or on either side of a CJK character, or else just before that character.
void wrapParagraph(const Font& font, float size, std::string_view paragraph, float maxWidth, Lines& lines) {
    std::size_t current = lines.count;
    lines.add();
    float pen = 0;
    std::size_t lastBreak = 0;     // glyphs to keep when breaking; 0: no chance yet
    std::size_t earlierBreak = 0;  // the chance before that one
    auto chance = [&](std::size_t at) {
        if (at == lastBreak) return;
        earlierBreak = lastBreak;
        lastBreak = at;
    };
    auto startLine = [&](std::size_t keep) {
        const std::size_t next = lines.count;
        lines.add();  // may move the lines: they are reached by index
        std::vector<Placed>& from = lines[current].glyphs;
        std::vector<Placed>& to = lines[next].glyphs;
        // The blanks at which a line broke stay behind on it.
        std::size_t skip = keep;
        while (skip < from.size() && isBlank(from[skip].code)) ++skip;
        to.assign(from.begin() + static_cast<std::ptrdiff_t>(skip), from.end());
        from.resize(keep);
        measure(lines[current]);
        pen = 0;
        for (Placed& glyph : to) {
            glyph.x = pen;
            pen += glyph.advance;
        }
        current = next;
        lastBreak = earlierBreak = 0;
    };
    while (!paragraph.empty()) {
        const char32_t code = takeCodePoint(paragraph);
        if (code < 0x20 && code != U'\t') continue;  // other control characters draw nothing
        const float advance = font.advance(code == U'\t' ? U' ' : code, size);
        std::vector<Placed>& glyphs = lines[current].glyphs;
        const bool mayBreakBefore =
            isCjk(code) && !closesPhrase(code) && !glyphs.empty() && !opensPhrase(glyphs.back().code);
        if (mayBreakBefore) chance(glyphs.size());
        if (maxWidth > 0 && !glyphs.empty() && pen + advance > maxWidth && !isBlank(code)) {
            // Closing punctuation takes the character before it down to the next line.
            std::size_t at = lastBreak;
            if (closesPhrase(code) && at == glyphs.size()) at = earlierBreak;
            startLine(at > 0 ? at : glyphs.size());
        }
        lines[current].glyphs.push_back({code, pen, advance});
        pen += advance;
        if (isBlank(code) || (isCjk(code) && !opensPhrase(code))) chance(lines[current].glyphs.size());
    }
    measure(lines[current]);
}

}  // namespace

TextLayout layoutText(const Font& font, float fontSize, std::string_view text, Size dimensions, TextAlign horizontal,
                      VerticalAlign vertical) {
    TextLayout layout;
    layoutText(layout, font, fontSize, text, dimensions, horizontal, vertical);
    return layout;
}

void layoutText(TextLayout& layout, const Font& font, float fontSize, std::string_view text, Size dimensions,
                TextAlign horizontal, VerticalAlign vertical) {
    thread_local Lines lines;
    lines.clear();
    layout.glyphs.clear();
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            wrapParagraph(font, fontSize, text.substr(start, end == std::string_view::npos ? end : end - start),
                          dimensions.width, lines);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    const float lineHeight = font.lineHeight(fontSize);
    float textWidth = 0;
    for (std::size_t i = 0; i < lines.count; ++i) textWidth = std::max(textWidth, lines[i].width);
    layout.lineCount = static_cast<int>(lines.count);
    layout.textSize = {textWidth, lineHeight * static_cast<float>(lines.count)};
    layout.boxSize = {dimensions.width > 0 ? dimensions.width : textWidth,
                      dimensions.height > 0 ? dimensions.height : layout.textSize.height};

    const float spare = layout.boxSize.height - layout.textSize.height;
    float top = layout.boxSize.height;
    if (vertical == VerticalAlign::Center) top -= spare / 2;
    if (vertical == VerticalAlign::Bottom) top -= spare;
    const float ascender = font.ascender(fontSize);
    const bool fixedHeight = dimensions.height > 0;
    for (std::size_t i = 0; i < lines.count; ++i) {
        const float lineTop = top - lineHeight * static_cast<float>(i);
        if (fixedHeight && (lineTop - lineHeight >= layout.boxSize.height || lineTop <= 0)) continue;
        const float baseline = lineTop - ascender;
        float x = 0;
        if (horizontal == TextAlign::Center) x = (layout.boxSize.width - lines[i].width) / 2;
        if (horizontal == TextAlign::Right) x = layout.boxSize.width - lines[i].width;
        for (const Placed& glyph : lines[i].glyphs) {
            if (isBlank(glyph.code)) continue;
            layout.glyphs.push_back({glyph.code, {x + glyph.x, baseline}});
        }
    }
}

}  // namespace engine
