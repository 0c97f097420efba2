#pragma once

// A picture being drawn: a Cairo surface with its context, and the few drawing helpers that every painter uses.

#include <string>
#include <string_view>

#include <cairo.h>

#include "Palette.h"

namespace pack {

/// The faces of the pack: the condensed face that the game installs as its own font, and the emblem faces.
inline constexpr const char* kLabelFace = "Yanone Kaffeesatz";
inline constexpr const char* kEmblemFace = "Noto Color Emoji, Symbola";

struct TextStyle {
    const char* face = kLabelFace;
    double size = 20;
    bool bold = true;
    Colour fill = palette::white;
    /// An outline of this width around each letter; 0 draws none.
    double outline = 0;
    Colour outlineColour = palette::ink;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Writes PNG, or JPEG (without alpha, on black) when the path ends in ".jpg".
    bool write(const std::string& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Saves and restores the context's state around a block.
class Saved {
public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* cr_;
};

void setColour(cairo_t* cr, Colour colour);
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
/// A vertical gradient from `top` to `bottom` over the current path, which it keeps.
void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom);

/// Draws `text` centred on (cx, cy), shrunk to fit `maxWidth` (and `maxHeight`, when above 0).
void drawText(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy, double maxWidth,
              double maxHeight = 0);

/// A glyph of the emblem faces, centred on (cx, cy) and fitted into a square of `size`.
void drawEmblem(cairo_t* cr, std::string_view glyph, double cx, double cy, double size);

/// Scatters faint fibres and specks over the whole surface, like paper.
void paperGrain(cairo_t* cr, int width, int height, std::string_view seed, double strength);

}  // namespace pack
