/*
 * Draws with cairo and Pango and saves the result as PNG or JPEG. A Canvas owns an image surface
 * and the context that paints on it; the free functions work on whatever context they are given,
 * adding shapes, gradients, text, emblems and paper grain. Text and emblems share one way of
 * building a Pango layout, then scale it about its centre to fit. Canvas::write() picks the format
 * by the file name and converts cairo's premultiplied pixels to what that format stores.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <pango/pangocairo.h>
#include <png.h>
#include <turbojpeg.h>

#include "Random.h"

namespace pack {

// The context is created from surface_, so surface_ must be declared before cr_ in the class:
// members are initialised in declaration order, not in the order of this list.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Transparency is lost here, since JPEG has no alpha channel. Returns true only if compressing,
// writing and closing all succeed.
bool writeJpeg(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo keeps premultiplied BGRA words; over black, premultiplied channels are the visible colour.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The bytes are copied into a native 32-bit word, as cairo defines the format, so the
            // shifts below find red, green and blue whatever the byte order of the machine. Rows
            // are addressed by stride because cairo may pad them.
            std::uint32_t pixel;
            std::copy_n(data + static_cast<std::size_t>(y) * stride + x * 4, 4,
                        reinterpret_cast<unsigned char*>(&pixel));
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = (pixel >> 16) & 0xff;
            out[1] = (pixel >> 8) & 0xff;
            out[2] = pixel & 0xff;
        }
    }
    tjhandle handle = tjInitCompress();
    if (!handle) return false;
    // A null pointer with size 0 lets the library allocate the output buffer, which is why it must
    // go back through tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The pitch of 0 stands for tightly packed rows, width * 3 bytes each, which is how rgb was
    // filled.
    const bool ok = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90,
                                TJFLAG_ACCURATEDCT) == 0;
    bool written = false;
    if (ok) {
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(jpeg, 1, size, file) == size;
            // fclose comes first in the condition so that the file is closed even after a short
            // write; it can also fail itself when buffered data cannot be flushed.
            written = std::fclose(file) == 0 && written;
        }
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return written;
}

/// Straight (not premultiplied) RGBA rows, light compression: the pack is redrawn often and shipped rarely.
bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    bool ok = png && info;
    // libpng reports errors by jumping back to this point. The drawing is then skipped and the
    // cleanup below still runs. The row vector is built earlier so that the jump does not pass
    // over its construction.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Level 1 is the fastest zlib setting that still compresses, and the SUB filter stores
        // each byte as its difference from the pixel to the left.
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                std::copy_n(data + static_cast<std::size_t>(y) * stride + x * 4, 4,
                            reinterpret_cast<unsigned char*>(&pixel));
                const unsigned alpha = pixel >> 24;
                unsigned char* out = &row[static_cast<std::size_t>(x) * 4];
                for (int c = 0; c < 3; ++c) {
                    const unsigned value = (pixel >> (16 - 8 * c)) & 0xff;
                    // Divides the alpha back out, rounding to nearest: a stored 64 at alpha 128
                    // gives (64 * 255 + 64) / 128 = 128. Alpha 0 is handled apart, as it would
                    // divide by zero, and the minimum keeps the result within a byte.
                    out[c] = alpha ? static_cast<unsigned char>(std::min(255u, (value * 255 + alpha / 2) / alpha)) : 0;
                }
                out[3] = static_cast<unsigned char>(alpha);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

// The test is case-sensitive, and every name that does not end in ".jpg" is written as PNG.
bool Canvas::write(const std::string& path) const {
    if (path.ends_with(".jpg")) return writeJpeg(surface_, path);
    return writePng(surface_, path);
}

void setColour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // Limits the radius to half the shorter side so that the corners cannot overlap: a 96x44 box
    // asked for 30 gets 22.
    radius = std::min({radius, width / 2, height / 2});
    // Starts a separate piece of path, so no line runs from an earlier point to the first corner.
    // The path already there is kept, and cairo_arc itself adds the straight sides between
    // corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path, which the caller must have built, and keeps it for a later stroke. The
// gradient remains the source, so set a colour before that stroke.
void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so this gives up only ours.
    cairo_pattern_destroy(gradient);
}

namespace {

// The caller owns the returned layout and must release it with g_object_unref. The size is
// absolute, in drawing units rather than points, so the font resolution does not change it.
PangoLayout* layoutFor(cairo_t* cr, std::string_view text, const char* face, double size, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(face);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

/// Places the layout's ink box centred on (cx, cy), shrinking it to the box; leaves the path of its glyphs.
void centredPath(cairo_t* cr, PangoLayout* layout, double cx, double cy, double maxWidth, double maxHeight) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The scale only ever shrinks, and a limit of 0 or less means none. With a logical width of
    // 200, an ink height of 30 and limits of 100 and 12, the width gives 0.5; the height would
    // still be 15, so the scale becomes 12 / 30 = 0.4.
    double scale = 1;
    if (maxWidth > 0 && logical.width > maxWidth) scale = maxWidth / logical.width;
    if (maxHeight > 0 && ink.height * scale > maxHeight) scale = maxHeight / ink.height;
    // Transforms apply to the glyphs in reverse order: the centre of the text moves to the origin,
    // is scaled there, then goes to (cx, cy). The context is left transformed, so callers make a
    // Saved first.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(logical.x + logical.width / 2.0), -(ink.y + ink.height / 2.0));
    cairo_new_path(cr);
    pango_cairo_layout_path(cr, layout);
}

}  // namespace

void drawText(cairo_t* cr, std::string_view text, const TextStyle& style, double cx, double cy, double maxWidth,
              double maxHeight) {
    if (text.empty()) return;
    Saved saved(cr);
    PangoLayout* layout = layoutFor(cr, text, style.face, style.size, style.bold);
    centredPath(cr, layout, cx, cy, maxWidth, maxHeight);
    if (style.outline > 0) {
        setColour(cr, style.outlineColour);
        // A stroke lies half on each side of the glyph's edge and the fill then covers the inner
        // half, so doubling the width leaves the wanted outline visible. It shrinks with the text,
        // as the scale is still in force.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    g_object_unref(layout);
}

void drawEmblem(cairo_t* cr, std::string_view glyph, double cx, double cy, double size) {
    if (glyph.empty()) return;
    Saved saved(cr);
    // A paging arrow is a plain dark wedge filling the button: the picture font's own arrow is a small boxed sign
    // that reads as a dot on a button of thirty pixels.
    if (glyph == "\u25b6") {
        // At size 30 the wedge reaches 10.8 to the left of the centre, 15 to the right and 14.4 up
        // and down. The stroke in the same ink rounds its corners.
        cairo_move_to(cr, cx - size * 0.36, cy - size * 0.48);
        cairo_line_to(cr, cx + size * 0.5, cy);
        cairo_line_to(cr, cx - size * 0.36, cy + size * 0.48);
        cairo_close_path(cr);
        setColour(cr, palette::ink);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        return;
    }
    PangoLayout* layout = layoutFor(cr, glyph, kEmblemFace, size, false);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Unlike drawText(), this also enlarges: the longer ink side becomes size, so ink of 40x20 at
    // size 30 is scaled by 0.75 to 30x15. The 1 avoids dividing by zero for a glyph without ink.
    const double scale = size / std::max({ink.width, ink.height, 1});
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    // Colour glyphs paint themselves; outline glyphs take the ink.
    setColour(cr, palette::ink);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void paperGrain(cairo_t* cr, int width, int height, std::string_view seed, double strength) {
    Random random(seed);
    Saved saved(cr);
    // One speck for every 90 pixels; a 96x44 picture gets 4224 / 90 = 46.
    const int specks = width * height / 90;
    for (int i = 0; i < specks; ++i) {
        // Each value is drawn in its own statement to fix the order of the draws, which is
        // unspecified among the arguments of one call. Adding or moving a draw changes the specks
        // after it.
        const double x = random.range(0, width);
        const double y = random.range(0, height);
        const bool dark = random.uniform() < 0.6;
        setColour(cr, (dark ? palette::wood : palette::white).alpha(strength * random.range(0.2, 1)));
        // About 15 in 100 specks become short fibres 3 to 9 units long; half a turn of angle
        // covers every slope.
        if (random.uniform() < 0.15) {
            const double angle = random.range(0, M_PI);
            const double length = random.range(3, 9);
            cairo_set_line_width(cr, 0.6);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + std::cos(angle) * length, y + std::sin(angle) * length);
            cairo_stroke(cr);
        } else {
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        }
    }
}

}  // namespace pack
