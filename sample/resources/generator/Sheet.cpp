/*
 * Packs a set of drawn frames into one texture and writes it with a property list that says where
 * each frame lies. Frames marked for it are first cut to their visible pixels; then all are
 * checked, sorted by height, laid on shelves, painted into the atlas and described by name. The
 * steps depend on this order: cutting changes canvas sizes, which the layout reads, and the
 * layout's places are used by both the painting and the list. A failure at a check or a write
 * returns false with a message in the error string.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace pack {

namespace {

// Added on all four sides of a frame, so neighbours on a shelf stand 4 pixels apart.
constexpr int kMargin = 2;
// Limits the atlas width; the height may reach twice this.
constexpr int kMaxWidth = 2048;

// Top left corner of a frame's picture in the atlas, y down, with the margin already added.
struct Place {
    int x = 0;
    int y = 0;
};

// Works character by character, so the ampersands it puts in are not escaped again. Quotes pass
// unchanged, which suits element text but not attribute values.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

/// A box of pixels, its right and bottom edges outside it.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// The box of the canvas's pixels that are not wholly clear (empty when all are), and whether all of them are opaque.
Box contentOf(const Canvas& canvas, bool& opaque) {
    // Cairo requires the flush before the pixels are read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    const auto alpha = [&](int x, int y) {
        // Cairo keeps a pixel as one 32-bit word with alpha in its top byte.
        std::uint32_t word = 0;
        // Rows are stride bytes apart, which may exceed width times 4. Copying the word out avoids
        // an unaligned or wrongly typed read.
        std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return word >> 24;
    };
    // Starts inside out, so the first pixel found sets all four edges. If none is found the width
    // stays at or below zero, which the test after the loops relies on.
    Box box{canvas.width(), canvas.height(), 0, 0};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (alpha(x, y) == 0) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        }
    }
    opaque = box.width() > 0;
    if (!opaque) return {};
    // Only pixels inside the box count, so a solid picture with a clear border is still opaque.
    // The first pixel below 255 ends both loops.
    for (int y = box.y0; y < box.y1 && opaque; ++y) {
        for (int x = box.x0; x < box.x1 && opaque; ++x) opaque = alpha(x, y) == 255;
    }
    return box;
}

// Gives up to six significant digits without trailing zeros: 12.0 becomes 12 and -30.5 stays
// -30.5.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct Trim {
    double offsetX = 0, offsetY = 0;  // the cut picture's centre from the whole one's, y up
    int sourceWidth = 0, sourceHeight = 0;
};

// Cuts the frame to its content and a clear texel around it, which filtering reaches.
Trim trimmed(Frame& frame) {
    const int width = frame.canvas->width(), height = frame.canvas->height();
    Trim trim{0, 0, width, height};
    bool opaque = false;
    Box box = contentOf(*frame.canvas, opaque);
    // A wholly clear frame keeps a small clear corner, since a canvas needs some size. A clear 50
    // by 40 frame ends as 2 by 2 once the border is added.
    if (box.width() == 0) box = {0, 0, 1, 1};
    box = {std::max(0, box.x0 - 1), std::max(0, box.y0 - 1), std::min(width, box.x1 + 1), std::min(height, box.y1 + 1)};
    if (box.width() == width && box.height() == height) return trim;
    auto cut = std::make_unique<Canvas>(box.width(), box.height());
    cairo_set_source_surface(cut->cr(), frame.canvas->surface(), -box.x0, -box.y0);
    // Copies pixels with their alpha instead of blending them over what the new canvas holds.
    cairo_set_operator(cut->cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cut->cr());
    frame.canvas = std::move(cut);
    // Distance between the two centres. In a frame 100 wide with content in columns 10 to 29, the
    // box runs from 9 to 31, so the offset is 9 - 39 = -30: centre 20 against centre 50.
    trim.offsetX = box.x0 - (width - box.width()) / 2.0;
    // The same sum measured from the bottom edge, because the offset counts y upwards while the
    // box counts it downwards.
    trim.offsetY = (height - box.y1) - (height - box.height()) / 2.0;
    return trim;
}

}  // namespace

// Succeeds too when the folder already exists; the error code overload reports failures without
// throwing.
bool makeParent(const std::string& root, const std::string& path) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path(), failure);
    return !failure;
}

// Trimming replaces canvases inside the caller's frames, and they stay cut even if a later step
// fails.
bool writeSheet(const std::string& root, const std::string& plist, std::vector<Frame>& frames, Manifest& manifest,
                std::string& error) {
    if (frames.empty()) {
        error = plist + ": a sheet without frames";
        return false;
    }
    std::map<std::string, Trim> trims;
    for (auto& frame : frames) {
        // Untrimmed frames get no entry here; the list below then falls back to a zero offset and
        // the canvas's own size.
        if (frame.trim) trims.emplace(frame.name, trimmed(frame));
    }
    std::set<std::string> names;
    long area = 0;
    int widest = 0;
    for (const auto& frame : frames) {
        // Names are keys both in the trims and in the written dictionary, so they must be unique.
        if (!names.insert(frame.name).second) {
            error = plist + ": the frame " + frame.name + " is there twice";
            return false;
        }
        // Margins count towards the area, whose square root plus 15 percent gives the atlas width.
        // Four 96 by 96 frames take 100 by 100 each: area 40000, width 230, so two shelves of two
        // and a height of 200.
        area += static_cast<long>(frame.canvas->width() + kMargin * 2) * (frame.canvas->height() + kMargin * 2);
        widest = std::max(widest, frame.canvas->width() + kMargin * 2);
    }
    // Must come before the width is clamped, as the clamp needs its lower bound, the widest frame,
    // not to exceed the upper.
    if (widest > kMaxWidth) {
        error = plist + ": a frame is wider than a texture may be";
        return false;
    }
    // Sorting indices leaves the frames in place, so places can be looked up by the same index.
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tallest first, so a shelf's first frame sets its height and little is lost above shorter
    // ones. Names settle ties, making the layout independent of the caller's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ha = frames[a].canvas->height();
        const int hb = frames[b].canvas->height();
        return ha != hb ? ha > hb : frames[a].name < frames[b].name;
    });

    // Shelves: left to right, a new shelf when the row is full.
    const int width =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.15)), widest, kMaxWidth);
    std::vector<Place> places(frames.size());
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const auto i : order) {
        const int w = frames[i].canvas->width() + kMargin * 2;
        const int h = frames[i].canvas->height() + kMargin * 2;
        // Never true for the first frame, since the atlas is at least as wide as the widest one.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places[i] = {x + kMargin, y + kMargin};
        x += w;
        shelf = std::max(shelf, h);
    }
    // The last shelf is still open when the loop ends, so its height is added here.
    const int height = y + shelf;
    if (height > kMaxWidth * 2) {
        error = plist + ": too many frames for one texture; split the sheet";
        return false;
    }

    Canvas atlas(width, height);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A cairo source surface does not repeat by default, so each paint reaches only that
        // frame's rectangle.
        cairo_set_source_surface(atlas.cr(), frames[i].canvas->surface(), places[i].x, places[i].y);
        cairo_paint(atlas.cr());
    }
    std::string texture = plist.substr(0, plist.rfind('.')) + ".png";
    if (!makeParent(root, plist) || !atlas.write(root + "/" + texture)) {
        error = "cannot write " + texture;
        return false;
    }

    std::ofstream out(root + "/" + plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "    <key>frames</key>\n    <dict>\n";
    // Entries are written by name, not in packing order, so a changed frame height does not
    // reshuffle the list.
    std::vector<std::size_t> byName(order);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return frames[a].name < frames[b].name; });
    for (const auto i : byName) {
        const int w = frames[i].canvas->width();
        const int h = frames[i].canvas->height();
        const auto trim = trims.find(frames[i].name);
        const Trim whole{0, 0, w, h};
        const Trim& t = trim != trims.end() ? trim->second : whole;
        bool opaque = false;
        // Measured again on the canvas as packed, then shifted by its place into atlas
        // coordinates. A clear frame yields a zero size and is not opaque.
        const Box content = contentOf(*frames[i].canvas, opaque);
        out << "        <key>" << escaped(frames[i].name) << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << places[i].x << ',' << places[i].y << "},{" << w
            << ',' << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{" << number(t.offsetX) << ',' << number(t.offsetY)
            << "}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceSize</key>\n            <string>{" << t.sourceWidth << ',' << t.sourceHeight
            << "}</string>\n"
            << "            <key>content</key>\n            <string>{{" << places[i].x + content.x0 << ','
            << places[i].y + content.y0 << "},{" << content.width() << ',' << content.height() << "}}</string>\n"
            << "            <key>opaque</key>\n            " << (opaque ? "<true/>" : "<false/>") << "\n"
            << "        </dict>\n";
        manifest.frame(frames[i].name, plist);
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << width << ',' << height << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << escaped(baseName(texture)) << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    // Stream errors persist, so this one check also catches a file that failed to open or an
    // earlier failed write.
    if (!out.flush()) {
        error = "cannot write " + plist;
        return false;
    }
    // Both files are entered only after each has been written.
    manifest.file(plist);
    manifest.file(texture);
    return true;
}

}  // namespace pack
