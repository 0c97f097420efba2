#pragma once

// Where the characters of a text go: lines, wrapping and alignment in logical units.

#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Font;

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextLayout {
    struct Glyph {
        char32_t code = 0;
        /// The pen's place on the baseline, from the box's lower-left corner, y up.
        Point pen;
    };
    std::vector<Glyph> glyphs;
    /// The box: the dimensions where given, else what the text takes.
    Size boxSize;
    Size textSize;
    int lineCount = 0;
};

/// Lays out UTF-8 `text` (a broken byte reads as U+FFFD). Lines end at "\n" and, when `dimensions` has a width, wrap
/// at blanks and between CJK characters; a word longer than the line is cut between characters. Blanks at the start
/// of a line count. Glyphs that fall wholly outside a box of fixed height are left out.
TextLayout layoutText(const Font& font, float fontSize, std::string_view text, Size dimensions, TextAlign horizontal,
                      VerticalAlign vertical);
/// The same into `layout`, which keeps its room: a text that changes without growing lays out without allocating.
void layoutText(TextLayout& layout, const Font& font, float fontSize, std::string_view text, Size dimensions,
                TextAlign horizontal, VerticalAlign vertical);

}  // namespace engine
