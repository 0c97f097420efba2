#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "Random.h"

namespace pack {

Colour toneNamed(const std::string& word, Colour fallback) {
    if (!word.starts_with('@')) return fallback;
    return colourNamed(word.substr(1)).value_or(fallback);
}

namespace {

using palette::gold;
using palette::ink;
using palette::parchment;

/// The words of a picture without its "@tone", and the tone. The tone may stand anywhere among the words ("panel
/// dark @indigo" and "panel @indigo dark" are one picture); the others keep their order.
struct Words {
    Colour tone;
    std::vector<std::string> rest;

    Words(const Picture& picture, Colour fallback) : tone(fallback) {
        rest = picture.words;
        const auto named = std::ranges::find_if(rest, [](const std::string& word) { return word.starts_with('@'); });
        if (named != rest.end()) {
            tone = toneNamed(*named, fallback);
            rest.erase(named);
        }
    }
    std::string at(std::size_t i) const { return i < rest.size() ? rest[i] : ""; }
    std::string from(std::size_t i) const {
        std::string out;
        for (; i < rest.size(); ++i) out += (out.empty() ? "" : " ") + rest[i];
        return out;
    }
};

double W(const Canvas& c) {
    return c.width();
}
double H(const Canvas& c) {
    return c.height();
}

/// A lacquered plate: a gradient body, a dark edge and a gold rim inside it.
void lacquer(cairo_t* cr, double x, double y, double w, double h, double radius, Colour body, bool pressed) {
    const Colour top = pressed ? body.darker(0.25) : body.lighter(0.18);
    const Colour bottom = pressed ? body.darker(0.05) : body.darker(0.3);
    roundedRect(cr, x, y, w, h, radius);
    fillVertical(cr, y, y + h, top, bottom);
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, std::max(1.0, radius - 3));
    setColour(cr, (pressed ? gold.lighter(0.3) : gold).alpha(0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (!pressed) {  // a soft shine across the upper half
        roundedRect(cr, x + 5, y + 4, w - 10, h * 0.38, std::max(1.0, radius - 4));
        setColour(cr, palette::white.alpha(0.16));
        cairo_fill(cr);
    }
}

Colour stateTone(const Picture& picture, Colour tone) {
    if (picture.state == "off") return palette::slate.lighter(0.1);
    return tone;
}

TextStyle captionStyle(const Picture& picture, double size) {
    TextStyle style;
    style.size = size;
    style.fill = picture.state == "off" ? Colour{0.78, 0.78, 0.76} : palette::white;
    style.outline = std::max(1.5, size / 12);
    style.outlineColour = ink;
    return style;
}

/// A button's words: an optional "pale" for a light lacquer with a caption of its tone darkened, for a button that dark
/// words pass over (a notice rising from the middle of the screen, say), then its caption.
bool button(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    const bool pressed = p.state == "over";
    const bool pale = words.at(0) == "pale" && p.state != "off";
    const double inset = pressed ? 2 : 1;
    lacquer(c.cr(), inset, inset + (pressed ? 1 : 0), W(c) - inset * 2, H(c) - inset * 2 - 1,
            std::min(H(c), W(c)) * 0.28, pale ? words.tone.lighter(0.65) : stateTone(p, words.tone), pressed);
    const std::string caption = words.from(words.at(0) == "pale" ? 1 : 0);
    const double size = std::min(H(c) * 0.62, 40.0);
    TextStyle style = captionStyle(p, size);
    if (pale) {
        style.fill = words.tone.darker(0.55);
        style.outline = 0;
    }
    drawText(c.cr(), caption, style, W(c) / 2, H(c) / 2 + (pressed ? 1.5 : 0), W(c) - 14, H(c) * 0.62);
    return true;
}

bool roundButton(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::indigo);
    cairo_t* cr = c.cr();
    const bool pressed = p.state == "over";
    const double r = std::min(W(c), H(c)) / 2 - 2;
    const double cx = W(c) / 2;
    const double cy = H(c) / 2 + (pressed ? 1 : 0);
    const Colour tone = stateTone(p, words.tone);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, pressed ? tone.darker(0.2) : tone.lighter(0.2), tone.darker(pressed ? 0.1 : 0.35));
    setColour(cr, ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
    setColour(cr, pressed ? gold.lighter(0.4) : gold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A caption of "_" leaves the band to the screen, which writes a label of its own there (a countdown, say): the
    // band becomes an opaque plate across the whole foot of the picture, since such a label may be wider than the
    // disc and stand off its centre.
    const std::string caption = words.from(1);
    const double emblemSize = r * (caption.empty() ? 1.1 : 0.9);
    {
        Saved saved(cr);
        if (p.state == "off") cairo_push_group(cr);
        drawEmblem(cr, words.at(0), cx, cy - (caption.empty() ? 0 : r * 0.2), emblemSize);
        if (p.state == "off") {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.45);
        }
    }
    if (caption == "_") {
        constexpr double kPlate = 22;
        roundedRect(cr, 1, H(c) - kPlate - 1, W(c) - 2, kPlate, 6);
        setColour(cr, ink);
        cairo_fill_preserve(cr);
        setColour(cr, pressed ? gold.lighter(0.4) : gold);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (!caption.empty()) {
        const double band = std::max(12.0, r * 0.5);
        roundedRect(cr, cx - r * 0.95, cy + r * 0.42, r * 1.9, band, band / 2);
        setColour(cr, ink.alpha(0.78));
        cairo_fill(cr);
        drawText(cr, caption, captionStyle(p, band * 0.95), cx, cy + r * 0.42 + band / 2, r * 1.8, band * 0.78);
    }
    return true;
}

/// How a panel's centre lies under its text: dark for light text, light for dark text, and mid for a panel that
/// carries both, a tone that black and white, yellow and gold all read on at 3:1 or better.
enum class PanelShade { Dark, Mid, Light };

/// A nine-slice friendly panel: plain centre, border and corner ornaments within 18 pixels of the edge.
void panelBody(cairo_t* cr, double w, double h, PanelShade shade, Colour tone, bool openRight, std::string_view seed,
               bool openBottom = false, bool slim = false, bool openLeft = false) {
    // Opaque on every face: a panel over the town must hide the roofs and names behind it.
    const bool dark = shade != PanelShade::Light;
    const Colour fill = shade == PanelShade::Dark  ? ink.mix(tone, 0.18)
                        : shade == PanelShade::Mid ? tone.lighter(0.13)
                                                   : parchment;
    const double right = openRight ? w + 8 : w - 2;
    // An open side runs on past the picture's edge, for a bar that stands against the edge of the screen.
    const double bottom = openBottom ? h + 8 : h - 2;
    const double left = openLeft ? -8 : 2;
    roundedRect(cr, left, 2, right - left, bottom - 2, 9);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, dark ? gold.darker(0.2) : palette::wood);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A slim panel keeps its inner line close to the rim and has no knots, for a strip that is written on from a few
    // pixels inside its edge.
    const double inset = slim ? 5 : 7;
    const double innerLeft = openLeft ? left : inset;
    roundedRect(cr, innerLeft, inset, right - inset + 2 - innerLeft, bottom - 2 * inset + 2, 5);
    setColour(cr, (dark ? gold : palette::wood).alpha(0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (!dark) {
        Saved saved(cr);
        roundedRect(cr, 4, 4, right - 6, bottom - 6, 8);
        cairo_clip(cr);
        paperGrain(cr, static_cast<int>(w), static_cast<int>(h), seed, 0.08);
    }
    if (slim) return;
    // Corner knots.
    const double corners[][2] = {{11, 11}, {w - 11, 11}, {11, h - 11}, {w - 11, h - 11}};
    for (const auto& corner : corners) {
        if ((openRight && corner[0] > w / 2) || (openLeft && corner[0] < w / 2) || (openBottom && corner[1] > h / 2))
            continue;
        cairo_rectangle(cr, corner[0] - 3, corner[1] - 3, 6, 6);
        setColour(cr, dark ? gold : palette::vermilion);
        cairo_fill(cr);
    }
}

/// "patch X Y W H": a dark lacquer patch at that box of the picture (from its top left), under a figure that a screen
/// writes in a light colour beside dark words; "slip X Y W H" a pale paper slip there, a title's ground on a dark
/// cover.
void lacquerPatches(cairo_t* cr, const Words& words) {
    for (std::size_t i = 0; i + 4 < words.rest.size(); ++i) {
        if (words.at(i) != "patch" && words.at(i) != "slip") continue;
        const auto number = [&](std::size_t k) { return std::atof(words.at(i + k).c_str()); };
        roundedRect(cr, number(1), number(2), number(3), number(4), 6);
        setColour(cr, words.at(i) == "slip" ? palette::parchment : palette::wood.darker(0.5));
        cairo_fill_preserve(cr);
        setColour(cr, gold.darker(0.2));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

bool panel(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::wood);
    const PanelShade shade = words.at(0) == "light" ? PanelShade::Light
                             : words.at(0) == "mid" ? PanelShade::Mid
                                                    : PanelShade::Dark;
    const auto has = [&](std::string_view word) { return std::ranges::find(words.rest, word) != words.rest.end(); };
    panelBody(c.cr(), W(c), H(c), shade, words.tone, words.at(1) == "half", p.name, has("foot"), has("slim"),
              has("flush"));
    lacquerPatches(c.cr(), words);
    return true;
}

/// A frame's words after its tone: "tinted" or "solid" for its centre; "thin" for a border of 3 pixels, for a frame
/// that screens write close to the edge of; "from=N" to leave the first N columns clear, for a frame that stands
/// over something sliding out from under its left side.
bool frame(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, gold);
    cairo_t* cr = c.cr();
    double left = 0;
    for (const auto& word : words.rest) {
        if (word.starts_with("from=")) left = std::atof(word.c_str() + 5);
    }
    const bool thin = std::find(words.rest.begin(), words.rest.end(), "thin") != words.rest.end();
    cairo_translate(cr, left, 0);
    const double w = W(c) - left;
    const double h = H(c);
    const double t = thin ? 3.0 : std::clamp(std::min(w, h) * 0.07, 3.0, 8.0);
    // "tinted" lays a faint wash of parchment in the centre; "solid" fills it, for a frame that stands as a panel. A
    // solid centre is the palest paper, so that the blues and greys written on such panels keep 3:1 with black.
    if (words.at(0) == "tinted" || words.at(0) == "solid") {
        roundedRect(cr, t, t, w - 2 * t, h - 2 * t, t);
        setColour(cr, words.at(0) == "solid" ? parchment.lighter(0.7) : parchment.lighter(0.6).alpha(0.35));
        cairo_fill(cr);
    }
    // Border ring with a see-through centre.
    roundedRect(cr, 1, 1, w - 2, h - 2, t * 1.4);
    roundedRect(cr, t + 1, t + 1, w - 2 * t - 2, h - 2 * t - 2, t * 0.6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillVertical(cr, 0, h, words.tone.lighter(0.3), words.tone.darker(0.3));
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 1, 1, w - 2, h - 2, t * 1.4);
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // "band F": a name plate over the bottom F of the inside and the ring below it, of a red lacquer that black and
    // white names both read on: black on the plate drawn whole, white on it drawn at three fifths over pale paper, as
    // a bench of spare heroes is. Only a red that is nearly pure can be both: the paper seen through a dimmed plate
    // lifts its green, which weighs most in how light a colour looks, so a plate with any green of its own turns too
    // pale for white there while it is still too dark for black drawn whole. The plate runs to the picture's bottom
    // edge, so that a name set low on the frame stands on the plate rather than on the gold ring.
    if (words.at(0) == "band") {
        const double band = std::clamp(std::atof(words.at(1).c_str()), 0.0, 1.0) * h;
        Saved saved(cr);
        roundedRect(cr, 1, 1, w - 2, h - 2, t * 1.4);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, h - t - band, w, t + band);
        setColour(cr, Colour{0.78, 0.0, 0.06});
        cairo_fill(cr);
        cairo_move_to(cr, t, h - t - band);
        cairo_line_to(cr, w - t, h - t - band);
        setColour(cr, words.tone.darker(0.3));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        roundedRect(cr, 1, 1, w - 2, h - 2, t * 1.4);
        setColour(cr, ink);
        cairo_stroke(cr);
    }
    // Brackets at the corners, but for those that a name plate covers.
    const bool plate = words.at(0) == "band";
    const double b = std::min(w, h) * 0.22;
    setColour(cr, words.tone.lighter(0.5));
    cairo_set_line_width(cr, std::max(1.5, t * 0.4));
    for (const double sx : {0.0, 1.0}) {
        for (const double sy : {0.0, 1.0}) {
            if (plate && sy > 0) continue;
            const double x = sx ? w - t * 0.5 : t * 0.5;
            const double y = sy ? h - t * 0.5 : t * 0.5;
            const double dx = sx ? -b : b;
            const double dy = sy ? -b : b;
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy);
            cairo_stroke(cr);
        }
    }
    return true;
}

bool plaque(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    const bool pressed = p.state == "over";
    // Dark from top to foot: the estate and the world map write their names on it in a dusty pink (178, 158, 155),
    // which keeps 3:1 only on a ground below luminance 0.087, its lightest row included.
    const Colour woodTone = p.state == "off" ? palette::slate : palette::wood.mix(ink, pressed ? 0.5 : 0.3);
    roundedRect(cr, 2, 2, W(c) - 4, H(c) - 4, 6);
    fillVertical(cr, 0, H(c), woodTone.lighter(p.state == "off" ? 0.15 : 0.05), woodTone.darker(0.3));
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 5, 5, W(c) - 10, H(c) - 10, 4);
    setColour(cr, pressed ? gold.lighter(0.4) : gold);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Grain lines of the board.
    Random random(p.name);
    for (int i = 0; i < 5; ++i) {
        const double y = random.range(8, H(c) - 8);
        cairo_move_to(cr, 8, y);
        cairo_curve_to(cr, W(c) * 0.3, y + random.range(-3, 3), W(c) * 0.7, y + random.range(-3, 3), W(c) - 8, y);
        setColour(cr, ink.alpha(0.18));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    const std::string text = p.text();
    if (!text.empty()) {
        TextStyle style;
        style.size = H(c) * 0.6;
        style.fill = parchment;
        style.outline = 1.5;
        drawText(cr, text, style, W(c) / 2, H(c) / 2, W(c) - 16, H(c) * 0.6);
    }
    return true;
}

bool icon(Canvas& c, const Picture& p, std::string&) {
    Random random(p.name);
    const Colour tones[] = {palette::vermilion, palette::jade, palette::indigo,
                            palette::plum,      palette::wood, palette::gold.darker(0.2)};
    const Words words(p, tones[random.below(6)]);
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    roundedRect(cr, 2, 2, w - 4, h - 4, w * 0.14);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.42, w * 0.05, w / 2, h / 2, w * 0.7);
    const Colour a = words.tone.lighter(0.45);
    const Colour b = words.tone.darker(0.35);
    cairo_pattern_add_color_stop_rgb(glow, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, b.r, b.g, b.b);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, w * 0.1);
    setColour(cr, gold.alpha(0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const std::string caption = words.from(1);
    drawEmblem(cr, words.at(0), w / 2, h * (caption.empty() ? 0.5 : 0.42), w * (caption.empty() ? 0.62 : 0.52));
    if (!caption.empty()) {
        TextStyle style;
        style.size = h * 0.24;
        style.outline = 1.5;
        drawText(cr, caption, style, w / 2, h * 0.82, w - 8, h * 0.22);
    }
    return true;
}

bool emblem(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    cairo_t* cr = c.cr();
    lacquerPatches(cr, words);
    // "mark=N": an emblem of N pixels in the lower left corner, for a picture wider than its emblem whose patches
    // carry the figure that a screen writes beside it.
    for (const std::string& word : words.rest) {
        if (!word.starts_with("mark=")) continue;
        const double mark = std::atof(word.c_str() + 5);
        drawEmblem(cr, words.at(0), mark / 2, H(c) - mark / 2, mark * 0.92);
        return true;
    }
    const double size = std::min(W(c), H(c));
    if (words.at(1) == "disc") {
        cairo_arc(cr, W(c) / 2, H(c) / 2, size / 2 - 2, 0, 2 * M_PI);
        fillVertical(cr, 0, H(c), words.tone.lighter(0.2), words.tone.darker(0.3));
        setColour(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        drawEmblem(cr, words.at(0), W(c) / 2, H(c) / 2, size * 0.6);
    } else {
        drawEmblem(cr, words.at(0), W(c) / 2, H(c) / 2, size * 0.92);
    }
    return true;
}

/// A prize wheel: a gold rim around a pale face of alternating segments. Every part is light, for the prizes that
/// fly over it carry dark captions, and the prize icons that stand on it read best on a pale ground.
bool wheel(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    const int segments = std::max(2, std::atoi(words.at(0).c_str()));
    cairo_t* cr = c.cr();
    const double cx = W(c) / 2;
    const double cy = H(c) / 2;
    const double r = std::min(W(c), H(c)) / 2 - 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, gold.lighter(0.6), gold.lighter(0.4));
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double face = r * 0.9;
    for (int i = 0; i < segments; ++i) {
        const double a0 = -M_PI / 2 + i * 2 * M_PI / segments;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, face, a0, a0 + 2 * M_PI / segments);
        cairo_close_path(cr);
        setColour(cr, i % 2 == 0 ? palette::parchment.lighter(0.3) : words.tone.lighter(0.76));
        cairo_fill_preserve(cr);
        setColour(cr, words.tone.alpha(0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, face, 0, 2 * M_PI);
    setColour(cr, words.tone);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return true;
}

bool badge(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, W(c) - 2, H(c) - 2, H(c) / 2 - 1);
    fillVertical(cr, 0, H(c), words.tone.lighter(0.25), words.tone.darker(0.3));
    setColour(cr, gold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle style;
    style.size = H(c) * 0.7;
    style.fill = palette::white;
    style.outline = 1.4;
    // "before X": the words keep left of x = X, where the game sets a picture of its own (a round's number).
    if (words.at(0) == "before") {
        const double end = std::clamp(std::atof(words.at(1).c_str()), 12.0, W(c));
        drawText(cr, words.from(2), style, end / 2 + 2, H(c) / 2, end - 8, H(c) * 0.66);
        return true;
    }
    drawText(cr, words.from(0), style, W(c) / 2, H(c) / 2, W(c) - 6, H(c) * 0.66);
    return true;
}

/// Letter-box bands: ink fading toward the screen's middle, with a gold line along the inner edge.
bool mask(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    const bool top = p.word(0) == "top";
    cairo_rectangle(cr, 0, 0, W(c), H(c));
    const Colour solid = ink.alpha(0.92);
    const Colour soft = ink.alpha(0.55);
    fillVertical(cr, 0, H(c), top ? soft : solid.alpha(0.7), top ? solid : solid);
    cairo_new_path(cr);
    const double edge = top ? 3 : H(c) - 3;
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 0, top ? edge + i * 5 : edge - i * 5);
        cairo_line_to(cr, W(c), top ? edge + i * 5 : edge - i * 5);
        setColour(cr, gold.alpha(i == 0 ? 0.9 : 0.45));
        cairo_set_line_width(cr, i == 0 ? 2.5 : 1);
        cairo_stroke(cr);
    }
    // A cloud scroll pattern along the band.
    for (double x = 40; x < W(c); x += 160) {
        const double y = top ? H(c) * 0.55 : H(c) * 0.45;
        cairo_arc(cr, x, y, 9, 0, 1.5 * M_PI);
        cairo_arc(cr, x + 16, y, 6, M_PI, 2.5 * M_PI);
        setColour(cr, gold.alpha(0.22));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return true;
}

bool bar(Canvas& c, const Picture& p, std::string&) {
    const Colour tone = colourNamed(p.word(0, "red")).value_or(palette::vermilion);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0.5, 0.5, W(c) - 1, H(c) - 1, H(c) / 2);
    fillVertical(cr, 0, H(c), tone.lighter(0.45), tone.darker(0.2));
    cairo_new_path(cr);
    roundedRect(cr, 2, 1.5, W(c) - 4, H(c) * 0.35, H(c) * 0.2);
    setColour(cr, palette::white.alpha(0.3));
    cairo_fill(cr);
    return true;
}

bool trough(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, gold);
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, W(c) - 2, H(c) - 2, std::min(H(c) / 2, 10.0));
    setColour(cr, ink.alpha(0.85));
    cairo_fill_preserve(cr);
    setColour(cr, words.tone);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (words.at(0) == "ticks") {
        for (int i = 1; i < 8; ++i) {
            const double x = W(c) * i / 8;
            cairo_move_to(cr, x, 4);
            cairo_line_to(cr, x, H(c) - 4);
            setColour(cr, words.tone.alpha(0.4));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    return true;
}

bool shadow(Canvas& c, const Picture&, std::string&) {
    cairo_t* cr = c.cr();
    Saved saved(cr);
    cairo_translate(cr, W(c) / 2, H(c) / 2);
    cairo_scale(cr, W(c) / 2, H(c) / 2);
    cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(soft, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(soft, 0.7, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(soft, 1, 0, 0, 0, 0);
    cairo_set_source(cr, soft);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
    return true;
}

bool glow(Canvas& c, const Picture& p, std::string&) {
    const Colour tone = colourNamed(p.word(0, "gold")).value_or(gold);
    cairo_t* cr = c.cr();
    const double r = std::min(W(c), H(c)) / 2;
    // A gauge's fill: a solid band round the rim, which a round progress reveals as an arc that reads at a glance.
    if (p.word(1) == "ring") {
        const double inner = r * 0.7, outer = r - 2;
        cairo_arc(cr, W(c) / 2, H(c) / 2, outer, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, W(c) / 2, H(c) / 2, inner, 2 * M_PI, 0);
        cairo_pattern_t* band = cairo_pattern_create_radial(W(c) / 2, H(c) / 2, inner, W(c) / 2, H(c) / 2, outer);
        cairo_pattern_add_color_stop_rgba(band, 0, tone.r * 0.8, tone.g * 0.8, tone.b * 0.8, 1);
        cairo_pattern_add_color_stop_rgba(band, 0.5, std::min(1.0, tone.r * 1.15), std::min(1.0, tone.g * 1.15),
                                          std::min(1.0, tone.b * 1.15), 1);
        cairo_pattern_add_color_stop_rgba(band, 1, tone.r * 0.8, tone.g * 0.8, tone.b * 0.8, 1);
        cairo_set_source(cr, band);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(band);
        setColour(cr, ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        return true;
    }
    cairo_pattern_t* soft = cairo_pattern_create_radial(W(c) / 2, H(c) / 2, 0, W(c) / 2, H(c) / 2, r);
    cairo_pattern_add_color_stop_rgba(soft, 0, tone.r, tone.g, tone.b, 0.0);
    cairo_pattern_add_color_stop_rgba(soft, 0.55, tone.r, tone.g, tone.b, 0.5);
    cairo_pattern_add_color_stop_rgba(soft, 1, tone.r, tone.g, tone.b, 0);
    cairo_set_source(cr, soft);
    cairo_paint(cr);
    cairo_pattern_destroy(soft);
    return true;
}

bool digit(Canvas& c, const Picture& p, std::string&) {
    const Colour tone = colourNamed(p.word(1, "red")).value_or(palette::vermilion);
    TextStyle style;
    style.size = H(c);
    style.fill = tone.lighter(0.15);
    style.outline = std::max(2.0, H(c) / 12);
    style.outlineColour = palette::white;
    drawText(c.cr(), p.word(0), style, W(c) / 2, H(c) / 2, W(c) - 2, H(c) * 0.86);
    return true;
}

bool word(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    cairo_t* cr = c.cr();
    TextStyle shadow;
    shadow.size = H(c);
    shadow.fill = ink.alpha(0.55);
    shadow.outline = std::max(3.0, H(c) / 10);
    shadow.outlineColour = ink.alpha(0.55);
    drawText(cr, words.from(0), shadow, W(c) / 2 + 2, H(c) / 2 + 3, W(c) - 10, H(c) * 0.7);
    TextStyle style;
    style.size = H(c);
    style.fill = words.tone;
    style.outline = std::max(2.5, H(c) / 14);
    style.outlineColour = words.tone == palette::white ? ink : palette::white;
    drawText(cr, words.from(0), style, W(c) / 2, H(c) / 2, W(c) - 10, H(c) * 0.7);
    return true;
}

bool fill(Canvas& c, const Picture& p, std::string&) {
    const double alpha = p.words.size() > 1 ? std::atof(p.word(1).c_str()) : 1.0;
    setColour(c.cr(), colourNamed(p.word(0, "black")).value_or(palette::black).alpha(alpha));
    cairo_paint(c.cr());
    return true;
}

/// A cell of an isometric map: a diamond as wide as the picture and as high, in its tone; "plot" gives it a raised
/// yard in its middle.
bool tile(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::jade);
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    const auto diamond = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, inset / 2);
        cairo_line_to(cr, w - inset, h / 2);
        cairo_line_to(cr, w / 2, h - inset / 2);
        cairo_line_to(cr, inset, h / 2);
        cairo_close_path(cr);
    };
    diamond(1);
    fillVertical(cr, 0, h, words.tone.lighter(0.15), words.tone.darker(0.2));
    diamond(1);
    setColour(cr, words.tone.darker(0.45).alpha(0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (words.at(0) == "plot") {
        diamond(w * 0.1);
        setColour(cr, words.tone.darker(0.35));
        cairo_fill_preserve(cr);
        setColour(cr, gold.alpha(0.8));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return true;
}

bool arrow(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    cairo_new_path(cr);
    if (p.word(0) == "text") {
        // A banner with a point at the bottom middle, the caption's place above the point.
        const double point = h * 0.22;
        cairo_move_to(cr, 3, 3);
        cairo_line_to(cr, w - 3, 3);
        cairo_line_to(cr, w - 3, h - point);
        cairo_line_to(cr, w / 2 + 12, h - point);
        cairo_line_to(cr, w / 2, h - 2);
        cairo_line_to(cr, w / 2 - 12, h - point);
        cairo_line_to(cr, 3, h - point);
    } else {
        // Pointing right: a body for the caption and a head whose tip is the right edge.
        const double head = h * 0.9;
        cairo_move_to(cr, 3, h * 0.18);
        cairo_line_to(cr, w - head, h * 0.18);
        cairo_line_to(cr, w - head, 3);
        cairo_line_to(cr, w - 2, h / 2);
        cairo_line_to(cr, w - head, h - 3);
        cairo_line_to(cr, w - head, h * 0.82);
        cairo_line_to(cr, 3, h * 0.82);
    }
    cairo_close_path(cr);
    fillVertical(cr, 0, h, gold.lighter(0.45), gold);
    setColour(cr, palette::vermilion.darker(0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A caption after the shape's word, in the body: the banner's above its point, the arrow's before its head.
    std::string caption;
    for (std::size_t i = 1; i < p.words.size(); ++i) caption += (caption.empty() ? "" : " ") + p.words[i];
    if (!caption.empty()) {
        const bool banner = p.word(0) == "text";
        const double bodyHeight = banner ? h * 0.78 - 3 : h * 0.64;
        const double centreX = banner ? w / 2 : (w - h * 0.9) / 2 + 2;
        drawText(cr, caption, captionStyle(p, bodyHeight * 0.72), centreX, banner ? 3 + bodyHeight / 2 : h / 2,
                 banner ? w - 16 : w - h * 0.9 - 8, bodyHeight * 0.72);
    }
    return true;
}

/// The back of a card that lies face down: a lacquered plate under a gold lattice, with a medallion in its middle.
bool cardBack(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::vermilion);
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    cairo_rectangle(cr, 0, 0, w, h);  // a JPEG keeps no clear corners, so the ground is the panel's parchment
    setColour(cr, parchment);
    cairo_fill(cr);
    lacquer(cr, 3, 3, w - 6, h - 6, 10, words.tone, false);
    Saved saved(cr);
    roundedRect(cr, 11, 11, w - 22, h - 22, 6);
    cairo_clip(cr);
    for (double d = -h; d < w + h; d += 14) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    setColour(cr, gold.alpha(0.45));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    const double r = std::min(w, h) * 0.24;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    fillVertical(cr, h / 2 - r, h / 2 + r, words.tone.lighter(0.15), words.tone.darker(0.35));
    setColour(cr, gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, w / 2, h / 2 - r * 0.6);
    cairo_line_to(cr, w / 2 + r * 0.6, h / 2);
    cairo_line_to(cr, w / 2, h / 2 + r * 0.6);
    cairo_line_to(cr, w / 2 - r * 0.6, h / 2);
    cairo_close_path(cr);
    setColour(cr, gold.lighter(0.2));
    cairo_fill(cr);
    return true;
}

/// A person for a picture that stands for one: "stand", "sit" (cross-legged, meditating) or "bust" (head and
/// shoulders), an optional "@tone" that sets the figure on a dark panel of that tone ("mid" makes it the middle tone
/// that dark and light words both read on, for a figure that a screen writes over), and the costume's words as a
/// model line gives them (robe=plum hat=buns ...).
bool figure(Canvas& c, const Picture& p, std::string& error) {
    Look look;
    look.where = p.where;
    std::string pose = "stand";
    std::optional<Colour> ground;
    PanelShade shade = PanelShade::Dark;
    for (const auto& word : p.words) {
        if (word.starts_with('@')) {
            ground = toneNamed(word, palette::plum);
        } else if (word == "mid") {
            shade = PanelShade::Mid;
        } else if (const auto equals = word.find('='); equals != std::string::npos) {
            look.values[word.substr(0, equals)] = word.substr(equals + 1);
        } else {
            pose = word;
        }
    }
    if (pose != "stand" && pose != "sit" && pose != "bust") {
        error = "no pose " + pose;
        return false;
    }
    const Costume costume = costumeOf(look);
    cairo_t* cr = c.cr();
    const double w = W(c);
    // "clear=N" leaves the picture's bottom N pixels clear, for a screen that places other pictures there.
    const double h = H(c) - std::clamp(std::atof(look.get("clear", "0").c_str()), 0.0, H(c) / 2);
    Saved saved(cr);
    if (ground) {
        panelBody(cr, w, h, shade, *ground, false, p.name);
        roundedRect(cr, 8, 8, w - 16, h - 16, 5);
        cairo_clip(cr);
    }
    if (pose == "bust") {
        cairo_translate(cr, w * 0.46, h * 1.255);
        drawFigure(cr, costume, Motion::Stand, 0, h / 131);
    } else if (pose == "sit") {
        // Seated, the figure is about 100 units high and 70 deep; it keeps clear of the picture's edges.
        const double unit = std::min(h / 175, w / 125);
        cairo_translate(cr, w / 2 - 20 * unit, h * 0.8);
        drawFigure(cr, costume, Motion::Sit, 0, unit);
    } else {
        const double unit = std::min(h * 0.92 / 150, w / 70);
        cairo_translate(cr, w / 2 - 4 * unit, h - 5 * unit);
        drawFigure(cr, costume, Motion::Stand, 0, unit);
    }
    return true;
}

bool hand(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    if (p.word(0) == "shadow") {
        Saved saved(cr);
        cairo_translate(cr, W(c) / 2, H(c) / 2);
        cairo_scale(cr, W(c) / 2 - 1, H(c) / 2 - 1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        setColour(cr, palette::black.alpha(0.35));
        cairo_fill(cr);
        return true;
    }
    drawEmblem(cr, "\U0001F446", W(c) / 2, H(c) / 2, std::min(W(c), H(c)) * 0.95);
    return true;
}

/// A handset being shaken, in the flat inked hand of the pack's figures: a lacquered body, a lit screen with a sword
/// on it, and motion strokes either side.
bool phone(Canvas& c, const Picture& p, std::string&) {
    const Words words(p, palette::indigo);
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    const double bodyW = w * 0.5, bodyH = h * 0.86;
    const double x0 = (w - bodyW) / 2, y0 = (h - bodyH) / 2;
    {
        Saved saved(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.12);
        cairo_translate(cr, -w / 2, -h / 2);
        roundedRect(cr, x0, y0, bodyW, bodyH, 14);
        fillVertical(cr, y0, y0 + bodyH, words.tone.lighter(0.1), words.tone.darker(0.35));
        roundedRect(cr, x0, y0, bodyW, bodyH, 14);
        setColour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const double inset = 8;
        cairo_rectangle(cr, x0 + inset, y0 + 22, bodyW - 2 * inset, bodyH - 52);
        fillVertical(cr, y0 + 22, y0 + bodyH - 30, palette::parchment, palette::sky.lighter(0.4));
        cairo_rectangle(cr, x0 + inset, y0 + 22, bodyW - 2 * inset, bodyH - 52);
        setColour(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, w / 2 - 12, y0 + 10, 24, 4);  // the earpiece
        setColour(cr, ink);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, y0 + bodyH - 15, 7, 0, 2 * M_PI);  // the button
        setColour(cr, gold);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // A sword on the screen: a duel waits.
        const double top = y0 + bodyH * 0.2, guard = y0 + bodyH * 0.6, pommel = y0 + bodyH * 0.72;
        cairo_move_to(cr, w / 2, top);
        cairo_line_to(cr, w / 2 + 7, top + 14);
        cairo_line_to(cr, w / 2 + 7, guard);
        cairo_line_to(cr, w / 2 - 7, guard);
        cairo_line_to(cr, w / 2 - 7, top + 14);
        cairo_close_path(cr);
        setColour(cr, palette::white);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, w / 2 - 20, guard, 40, 7);
        setColour(cr, gold);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_stroke(cr);
        cairo_rectangle(cr, w / 2 - 5, guard + 7, 10, pommel - guard - 7);
        setColour(cr, palette::wood);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_stroke(cr);
    }
    // Motion strokes either side.
    for (const double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
            const double r = 18 + i * 12;
            const double cx = w / 2 + side * (bodyW / 2 + 4), cy = h / 2;
            const double a = side > 0 ? 0 : M_PI;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, a - 0.5, a + 0.5);
            setColour(cr, gold.darker(0.2).alpha(1 - i * 0.25));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    return true;
}

bool spinner(Canvas& c, const Picture&, std::string&) {
    cairo_t* cr = c.cr();
    const double cx = W(c) / 2;
    const double cy = H(c) / 2;
    const double r = std::min(cx, cy) - 3;
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        setColour(cr, gold.alpha(0.2 + 0.8 * i / 11.0));
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    return true;
}

/// A moon gate of stone with a glowing way through, 192 wide at its foot.
bool portal(Canvas& c, const Picture&, std::string&) {
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    const double cx = w / 2;
    const double cy = h * 0.52;
    const double r = std::min(w, h) * 0.46;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, r * 0.72, 2 * M_PI, 0);
    fillVertical(cr, cy - r, cy + r, palette::slate.lighter(0.35), palette::slate.darker(0.2));
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 4, cx, cy, r * 0.72);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.95, 0.75, 0.9);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.5, 0.75, 0.95, 0.35);
    cairo_set_source(cr, light);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    // Roof tiles over the gate.
    cairo_move_to(cr, cx - r * 1.05, cy - r * 0.86);
    cairo_curve_to(cr, cx - r * 0.5, cy - r * 1.02, cx + r * 0.5, cy - r * 1.02, cx + r * 1.05, cy - r * 0.86);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 1.12);
    cairo_line_to(cr, cx - r * 0.8, cy - r * 1.12);
    cairo_close_path(cr);
    setColour(cr, palette::indigo.darker(0.3));
    cairo_fill(cr);
    // The town hangs the sign of the area beyond under the roof, from (40, 36) to (190, 80) of the picture, and
    // draws the gate over it: the gate leaves that place open.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, w * 40 / 192, h * 34 / 200, w * 152 / 192, h * 48 / 200);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

/// The player panel of the town display: a dark plate with the small signs in front of each value.
bool hudPanel(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    const double w = W(c);
    const double h = H(c);
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, w - 30, 2);
    cairo_curve_to(cr, w - 8, 2, w - 2, h * 0.3, w - 14, h * 0.55);
    cairo_line_to(cr, w * 0.55, h * 0.55);
    cairo_line_to(cr, w * 0.48, h - 2);
    cairo_line_to(cr, 2, h - 2);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, ink.mix(palette::indigo, 0.25).alpha(0.92), ink.alpha(0.92));
    setColour(cr, gold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Signs before the values; the panel is drawn at 1.1 times its size, so these are screen places / 1.1.
    for (std::size_t i = 0; i + 2 < p.words.size(); i += 3) {
        const double x = std::atof(p.words[i + 1].c_str());
        const double y = std::atof(p.words[i + 2].c_str());
        drawEmblem(cr, p.words[i], x, h - y, 17);
    }
    return true;
}

/// "tray B T": a wooden shelf across the half, from B to T pixels above its foot, for a row of rewards whose black
/// captions stand where another offer writes gold: its brown, of luminance 0.125, carries black at 3.5:1 and the gold
/// (255, 183, 0) at 3.4:1, while the dark lacquer above it keeps the orange of a contest's result, which needs a
/// ground below 0.1. A lit top edge and a shadowed foot make it a shelf rather than a field to write in.
bool dialogHalf(Canvas& c, const Picture& p, std::string&) {
    cairo_t* cr = c.cr();
    panelBody(cr, W(c), H(c), PanelShade::Dark, palette::indigo, true, p.name);
    const Words words(p, palette::indigo);
    if (words.at(0) == "tray") {
        const double foot = std::atof(words.at(1).c_str());
        const double top = std::atof(words.at(2).c_str());
        constexpr Colour kShelf{0.50, 0.36, 0.24};
        const double x = 14, width = W(c) + 8 - 14, y = H(c) - top, height = top - foot;
        cairo_rectangle(cr, x, y, width, height);
        setColour(cr, kShelf);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, width, 2);
        setColour(cr, kShelf.lighter(0.25));
        cairo_fill(cr);
        cairo_rectangle(cr, x, y + height - 3, width, 3);
        setColour(cr, kShelf.darker(0.45));
        cairo_fill(cr);
    }
    return true;
}

/// A framed portrait of the old master who gives the tips: parchment ground, a figure's head and shoulders.
/// Head and shoulders of a person standing at `across` of the width `w` (a half: in the middle).
void bust(cairo_t* cr, const Costume& costume, double w, double h, double unit, double across = 0.5) {
    Saved saved(cr);
    cairo_translate(cr, w * across - 8 * unit, h + 92 * unit);
    drawFigure(cr, costume, Motion::Stand, 0, unit);
}

const Costume& costumeFor(const PaintContext& context, const std::string& id, std::string& error) {
    static const Costume fallback;
    if (!context.costumes) return fallback;
    const auto found = context.costumes->find(id);
    if (found == context.costumes->end()) {
        error = "no model " + id;
        return fallback;
    }
    return found->second;
}

/// A person's head and shoulders on a framed card: a model id, then "aside" to stand the person at the card's right on
/// a dark ground, leaving its left part plain for the light words that a screen writes across the card.
bool portraitFrame(Canvas& c, const Picture& p, const PaintContext& context, std::string& error) {
    cairo_t* cr = c.cr();
    const Costume& costume = costumeFor(context, p.word(0, "40000"), error);
    if (!error.empty()) return false;
    const bool aside = p.word(1, "") == "aside";
    roundedRect(cr, 3, 3, W(c) - 6, H(c) - 6, 10);
    if (aside) {
        fillVertical(cr, 0, H(c), palette::slate, palette::inkSoft);
    } else {
        fillVertical(cr, 0, H(c), parchment, palette::parchmentDeep);
    }
    {
        // The bust keeps inside the rim, so that the robe ends at the frame rather than running over it.
        Saved saved(cr);
        cairo_clip(cr);
        bust(cr, costume, W(c), H(c), H(c) / 62, aside ? 0.8 : 0.5);
    }
    roundedRect(cr, 3, 3, W(c) - 6, H(c) - 6, 10);
    setColour(cr, palette::wood);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundedRect(cr, 8, 8, W(c) - 16, H(c) - 16, 6);
    setColour(cr, gold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return true;
}

/// The portraits of role creation: a narrow card when waiting, the whole figure lit when chosen.
/// A card's words name a model, or give a costume of its own (robe=plum hat=buns ...) for a person of no model.
bool card(Canvas& c, const Picture& p, const PaintContext& context, std::string& error) {
    cairo_t* cr = c.cr();
    Look look;
    for (const auto& word : p.words) {
        if (const auto equals = word.find('='); equals != std::string::npos)
            look.values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    const Costume own = costumeOf(look);
    const Costume& costume = look.values.empty() ? costumeFor(context, p.word(0, "40001"), error) : own;
    if (!error.empty()) return false;
    const bool chosen = p.state == "off";
    const double w = W(c);
    const double h = H(c);
    // "stage=N": the figure stands smaller on a lamplit stage under a valance N pixels deep. Its tones are mid ones,
    // which black lines and yellow headings written across the card both read on.
    const std::string stage = look.get("stage", "");
    const double valance = stage.empty() ? 0 : std::clamp(std::atof(stage.c_str()), 0.0, h / 2);
    roundedRect(cr, 4, 4, w - 8, h - 8, 12);
    if (!stage.empty()) {
        cairo_pattern_t* lamp = cairo_pattern_create_radial(w / 2, h * 0.55, 10, w / 2, h * 0.55, h * 0.6);
        cairo_pattern_add_color_stop_rgb(lamp, 0, 0.60, 0.48, 0.36);
        cairo_pattern_add_color_stop_rgb(lamp, 1, 0.54, 0.43, 0.33);
        cairo_set_source(cr, lamp);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(lamp);
        Saved saved(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, valance);
        fillVertical(cr, 0, valance, {0.40, 0.08, 0.08}, {0.50, 0.12, 0.10});
        cairo_new_path(cr);
        for (double x = 0; x < w; x += 30) {  // the valance's folds
            cairo_rectangle(cr, x + 14, 0, 3, valance);
            setColour(cr, {0.30, 0.05, 0.05});
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, valance - 4, w, 4);
        setColour(cr, gold.darker(0.15));
        cairo_fill(cr);
        roundedRect(cr, 4, 4, w - 8, h - 8, 12);
    } else if (chosen) {
        cairo_pattern_t* light = cairo_pattern_create_radial(w / 2, h * 0.45, 10, w / 2, h * 0.5, h * 0.6);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.93, 0.72, 0.95);
        cairo_pattern_add_color_stop_rgba(light, 1, costume.robe.r, costume.robe.g, costume.robe.b, 0.55);
        cairo_set_source(cr, light);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(light);
    } else {
        fillVertical(cr, 0, h, costume.robe.darker(0.35), ink);
    }
    // A role card has a dark rim, and its figure keeps inside it, so that a raised hand or a blade never crosses it.
    constexpr double kRim = 14;
    // "rail=N": a balustrade from N pixels below the top to the foot, a plain ground of the stage's own tone for the
    // lines written across the lower card; the figure stands behind it, seen to the chest.
    const double rail = std::atof(look.get("rail", "0").c_str());
    const bool railed = rail > valance && rail < h;
    {
        Saved saved(cr);
        if (stage.empty()) {
            cairo_new_path(cr);
            roundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, 8);
            cairo_clip(cr);
        } else {
            cairo_clip_preserve(cr);
        }
        double unit = stage.empty() ? (chosen ? 2.4 : 2.45) : 2.2;
        double foot = h - 10;
        if (railed) {  // a standing figure is about 144 units high; the rail crosses it 60 units below its head's top
            const double top = valance + (rail - valance) * 0.38;
            unit = (rail - top) / 60;
            foot = top + 144 * unit;
        }
        // The chosen figure stands left of the middle, so that its blade stays on the card.
        cairo_translate(cr, w / 2 - (chosen ? (stage.empty() ? 30 : 0) : 8), foot);
        drawFigure(cr, costume, chosen ? Motion::Fight : Motion::Stand, 0.2, unit);
    }
    if (stage.empty()) {
        cairo_new_path(cr);
        roundedRect(cr, (4 + kRim) / 2, (4 + kRim) / 2, w - 4 - kRim, h - 4 - kRim, 10);
        setColour(cr, ink);
        cairo_set_line_width(cr, kRim - 4);
        cairo_stroke(cr);
        roundedRect(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim, 8);
    }
    if (railed) {
        Saved saved(cr);
        roundedRect(cr, 4, 4, w - 8, h - 8, 12);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, rail, w, h - rail);
        setColour(cr, {0.57, 0.45, 0.34});
        cairo_fill(cr);
        cairo_rectangle(cr, 0, rail, w, 10);
        setColour(cr, {0.40, 0.08, 0.08});
        cairo_fill(cr);
        cairo_rectangle(cr, 0, rail + 10, w, 3);
        setColour(cr, gold.darker(0.15));
        cairo_fill(cr);
        roundedRect(cr, 4, 4, w - 8, h - 8, 12);
    }
    setColour(cr, chosen ? gold : palette::slate);
    cairo_set_line_width(cr, chosen ? 3 : 1.5);
    cairo_stroke(cr);
    const std::string caption =
        look.values.empty() ? p.text().substr(std::min(p.text().size(), p.word(0).size() + 1)) : std::string();
    if (chosen && !caption.empty()) {
        roundedRect(cr, w * 0.18, h - 52, w * 0.64, 34, 17);
        setColour(cr, ink.alpha(0.75));
        cairo_fill(cr);
        TextStyle style;
        style.size = 28;
        style.fill = gold.lighter(0.3);
        style.outline = 1.5;
        drawText(cr, caption, style, w / 2, h - 35, w * 0.6, 26);
    }
    if (!chosen) {  // waiting cards sit in the dusk
        roundedRect(cr, 4, 4, w - 8, h - 8, 12);
        setColour(cr, ink.alpha(0.25));
        cairo_fill(cr);
    }
    return true;
}

using Painter = std::function<bool(Canvas&, const Picture&, const PaintContext&, std::string&)>;

template <bool (*F)(Canvas&, const Picture&, std::string&)>
Painter plain() {
    return [](Canvas& c, const Picture& p, const PaintContext&, std::string& e) { return F(c, p, e); };
}

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> kPainters{
        {"button", plain<button>()},     {"round", plain<roundButton>()},
        {"panel", plain<panel>()},       {"frame", plain<frame>()},
        {"plaque", plain<plaque>()},     {"icon", plain<icon>()},
        {"emblem", plain<emblem>()},     {"badge", plain<badge>()},
        {"mask", plain<mask>()},         {"bar", plain<bar>()},
        {"trough", plain<trough>()},     {"shadow", plain<shadow>()},
        {"glow", plain<glow>()},         {"digit", plain<digit>()},
        {"word", plain<word>()},         {"fill", plain<fill>()},
        {"arrow", plain<arrow>()},       {"hand", plain<hand>()},
        {"spinner", plain<spinner>()},   {"portal", plain<portal>()},
        {"dialog", plain<dialogHalf>()}, {"scenery", plain<paintScenery>()},
        {"hudpanel", plain<hudPanel>()}, {"landscape", plain<paintLandscape>()},
        {"portrait", portraitFrame},     {"card", card},
        {"tile", plain<tile>()},         {"cardback", plain<cardBack>()},
        {"figure", plain<figure>()},     {"wheel", plain<wheel>()},
        {"phone", plain<phone>()},
    };
    return kPainters;
}

}  // namespace

bool paintPicture(Canvas& canvas, const Picture& picture, const PaintContext& context, std::string& error) {
    const auto found = painters().find(picture.kind);
    if (found == painters().end()) {
        error = picture.where + ": no painter " + picture.kind;
        return false;
    }
    if (!found->second(canvas, picture, context, error)) {
        error = picture.where + ": " + error;
        return false;
    }
    return true;
}

void paintPlaque(Canvas& canvas, const std::string& text) {
    Picture picture;
    picture.name = text;
    picture.words = {text};
    std::string ignored;
    plaque(canvas, picture, ignored);
}

void paintIcon(Canvas& canvas, const Costume& costume, const std::string& seed) {
    cairo_t* cr = canvas.cr();
    const double w = W(canvas);
    const double h = H(canvas);
    roundedRect(cr, 1, 1, w - 2, h - 2, w * 0.12);
    Random random(seed);
    const Colour ground = costume.robe.mix(parchment, 0.55 + random.range(0, 0.1));
    fillVertical(cr, 0, h, ground.lighter(0.3), ground.darker(0.15));
    {
        Saved saved(cr);
        cairo_clip_preserve(cr);
        bust(cr, costume, w, h, h / 60);
    }
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void paintBigPortrait(Canvas& canvas, const Costume& costume) {
    cairo_t* cr = canvas.cr();
    Saved saved(canvas.cr());
    cairo_rectangle(cr, 0, 0, W(canvas), H(canvas));
    cairo_clip(cr);
    cairo_translate(cr, W(canvas) * 0.46, H(canvas) * 1.255);
    drawFigure(cr, costume, Motion::Stand, 0, H(canvas) / 131);
}

void paintStanding(Canvas& canvas, const Costume& costume) {
    cairo_t* cr = canvas.cr();
    // The town writes the name downwards from (142, 174) in yellow, a line each 25 points; a dark scroll beside the
    // figure carries it, long enough for seven lines.
    roundedRect(cr, 137, 6, 30, 192, 8);
    setColour(cr, ink.alpha(0.72));
    cairo_fill_preserve(cr);
    setColour(cr, gold.alpha(0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Its two rollers, so that it hangs as a scroll and never reads as an empty box under a short name.
    for (const double y : {2.0, 195.0}) {
        roundedRect(cr, 134, y, 34, 7, 3.5);
        fillVertical(cr, y, y + 7, palette::wood.lighter(0.25), palette::wood.darker(0.3));
        setColour(cr, ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (const double x : {134.0, 168.0}) {
            cairo_arc(cr, x, y + 3.5, 2, 0, 2 * M_PI);
            setColour(cr, gold);
            cairo_fill(cr);
        }
    }
    {
        Saved saved(cr);
        cairo_translate(cr, 68, H(canvas) - 8);
        cairo_scale(cr, 34, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        setColour(cr, palette::black.alpha(0.3));
        cairo_fill(cr);
    }
    Saved saved(cr);
    cairo_translate(cr, 68, H(canvas) - 8);
    drawFigure(cr, costume, Motion::Stand, 0, 1.05);  // about the size of a walking figure of the town
}

}  // namespace pack
