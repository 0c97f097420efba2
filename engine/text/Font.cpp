#include "engine/text/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/Log.h"
#include "engine/render/GlTexture.h"

namespace engine {

namespace {

constexpr int kPageSize = 1024;
constexpr std::size_t kMaxPages = 6;
constexpr int kMaxPixelSize = 256;
// A font remembers at most this many advances and glyphs: text from other players may run through every character
// there is, and each would otherwise be kept for the life of the game.
constexpr std::size_t kMaxRemembered = 8192;

// What a text's broken bytes read as. A font without it draws a mark of its own: a dark diamond with a question mark
// cut out of it, in ems.
constexpr char32_t kReplacement = 0xFFFD;
constexpr float kMarkWidth = 0.8f;
constexpr float kMarkBearing = 0.05f;
constexpr float kMarkAdvance = kMarkWidth + 2 * kMarkBearing;
constexpr float kMarkMiddle = 0.35f;  // above the baseline
constexpr float kMarkQuestionSize = 0.6f;

FT_Library library() {
    static FT_Library instance = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) logMessage("FreeType did not start");
        return made;
    }();
    return instance;
}

// Glyphs of every font share these pages, packed in shelves: rows as tall as their tallest glyph.
struct Atlas {
    std::vector<std::shared_ptr<GlTexture>> pages;
    int x = 0, y = 0, rowHeight = 0;
    std::uint32_t generation = 1;
    // The frame in which the atlas was last emptied, if it has been.
    std::optional<std::uint64_t> clearedInFrame;

    // Once a frame at most: every label takes its glyphs anew after a clearing, so a second one in the same frame
    // would only throw away what this frame draws, and text that the atlas cannot hold would empty it every frame.
    bool mayClear() const { return clearedInFrame != framesDrawn(); }

    void clear() {
        // Quads queued earlier in this frame still point into the old pages.
        for (auto& page : pages) keepUntilFrameDrawn(std::move(page));
        pages.clear();
        x = y = rowHeight = 0;
        ++generation;
        clearedInFrame = framesDrawn();
    }

    void newPage() {
        Image image;
        image.width = image.height = kPageSize;
        image.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
        image.premultiplied = true;
        pages.push_back(GlTexture::fromImage(std::move(image), "glyph atlas"));
        x = y = rowHeight = 0;
    }

    // Room for w x h with a blank pixel round it; the page and the place, or null when even a fresh page is too small.
    GlTexture* place(int w, int h, int& atX, int& atY) {
        if (w + 2 > kPageSize || h + 2 > kPageSize) return nullptr;
        if (pages.empty()) newPage();
        if (x + w + 2 > kPageSize) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + h + 2 > kPageSize) {
            if (pages.size() >= kMaxPages) return nullptr;  // the caller empties the atlas and tries again
            newPage();
        }
        atX = x + 1;
        atY = y + 1;
        x += w + 2;
        rowHeight = std::max(rowHeight, h + 2);
        return pages.back().get();
    }
};

Atlas& atlas() {
    static Immortal<Atlas> instance;
    return *instance;
}

struct Registry {
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::set<std::string, std::less<>> failed;
};

Registry& registry() {
    static Immortal<Registry> instance;
    return *instance;
}

}  // namespace

struct Font::Face {
    std::string bytes;  // FreeType reads from these for the face's whole life
    FT_Face face = nullptr;
};

std::shared_ptr<Font> Font::find(const std::string& name) {
    auto& fonts = registry();
    if (auto found = fonts.fonts.find(name); found != fonts.fonts.end()) return found->second;
    if (fonts.failed.contains(name)) return nullptr;
    const std::string path = !name.empty() && name.front() == '/' ? name : resourcePath(name);
    auto bytes = readFile(path);
    if (!bytes) {
        logMissing("font", path);
        fonts.failed.insert(name);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->name_ = name;
    font->face_ = std::make_unique<Face>();
    font->face_->bytes = std::move(*bytes);
    const auto& data = font->face_->bytes;
    if (!library() ||
        FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(data.data()), static_cast<FT_Long>(data.size()),
                           0, &font->face_->face) != 0 ||
        !FT_IS_SCALABLE(font->face_->face)) {
        logMessage("bad font: ", path);
        fonts.failed.insert(name);
        return nullptr;
    }
    fonts.fonts.emplace(name, font);
    return font;
}

Font::~Font() {
    if (face_ && face_->face) FT_Done_Face(face_->face);
}

bool Font::drawsOwnMark(char32_t code) const {
    return code == kReplacement && FT_Get_Char_Index(face_->face, code) == 0;
}

float Font::advance(char32_t code, float size) const {
    auto found = advances_.find(code);
    if (found == advances_.end()) {
        if (advances_.size() >= kMaxRemembered) advances_.clear();
        FT_Face face = face_->face;
        float units = 0;
        if (drawsOwnMark(code)) {
            units = kMarkAdvance * static_cast<float>(face->units_per_EM);
        } else if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE) == 0) {
            units = static_cast<float>(face->glyph->advance.x);
        }
        found = advances_.emplace(code, units).first;
    }
    return found->second * size / static_cast<float>(face_->face->units_per_EM);
}

float Font::ascender(float size) const {
    return static_cast<float>(face_->face->ascender) * size / static_cast<float>(face_->face->units_per_EM);
}

float Font::lineHeight(float size) const {
    const FT_Face face = face_->face;
    const float units = static_cast<float>(std::max<int>(face->height, face->ascender - face->descender));
    return units * size / static_cast<float>(face->units_per_EM);
}

std::uint32_t Font::atlasGeneration() {
    return atlas().generation;
}

namespace {
std::uint64_t glyphsRendered = 0;
}  // namespace

std::uint64_t Font::glyphsMade() {
    return glyphsRendered;
}

void Font::setPixelSize(int pixelSize) {
    if (pixelSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    pixelSize_ = pixelSize;
}

const Font::Glyph& Font::glyph(char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (glyphsGeneration_ != atlas().generation) {
        glyphs_.clear();
        glyphsGeneration_ = atlas().generation;
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | code;
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // Forgetting leaves the atlas as it is, so the quads that labels hold stay good; what comes again is stored anew.
    if (glyphs_.size() >= kMaxRemembered) glyphs_.clear();

    ++glyphsRendered;
    Glyph glyph;
    if (drawsOwnMark(code)) {
        const Coverage mark = replacementMark(pixelSize);
        store(mark, glyph);
        return glyphs_.emplace(key, glyph).first->second;
    }
    FT_Face face = face_->face;
    setPixelSize(pixelSize);
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0 &&
        face->glyph->bitmap.rows > 0 && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        store(coverageOfLoaded(), glyph);
    }
    return glyphs_.emplace(key, glyph).first->second;
}

Font::Coverage Font::coverageOfLoaded() const {
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Coverage out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = static_cast<float>(slot->bitmap_left);
    out.top = static_cast<float>(slot->bitmap_top);
    out.values.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + out.width, out.values.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return out;
}

Font::Coverage Font::replacementMark(int pixelSize) {
    const float em = static_cast<float>(pixelSize);
    const int side = std::max(3, static_cast<int>(std::lround(kMarkWidth * em)));
    Coverage mark;
    mark.width = mark.height = side;
    mark.left = std::round(kMarkBearing * em);
    mark.top = std::round(kMarkMiddle * em + static_cast<float>(side) / 2);
    mark.values.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    const float half = static_cast<float>(side) / 2;
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            // How far inside the diamond the pixel's middle lies, eased over one pixel at its edge.
            const float inside = half - std::abs(static_cast<float>(col) + 0.5f - half) -
                                 std::abs(static_cast<float>(row) + 0.5f - half) + 0.5f;
            mark.values[static_cast<std::size_t>(row * side + col)] =
                static_cast<std::uint8_t>(std::lround(255 * std::clamp(inside, 0.0f, 1.0f)));
        }
    }

    // The font's own question mark, smaller, cut out of the middle.
    setPixelSize(std::max(1, static_cast<int>(std::lround(kMarkQuestionSize * em))));
    if (FT_Load_Char(face_->face, U'?', FT_LOAD_RENDER) == 0 &&
        face_->face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const Coverage question = coverageOfLoaded();
        const int atCol = (side - question.width) / 2;
        const int atRow = (side - question.height) / 2;
        for (int row = 0; row < question.height; ++row) {
            for (int col = 0; col < question.width; ++col) {
                const int x = atCol + col, y = atRow + row;
                if (x < 0 || y < 0 || x >= side || y >= side) continue;
                std::uint8_t& value = mark.values[static_cast<std::size_t>(y * side + x)];
                value = static_cast<std::uint8_t>(
                    value * (255 - question.values[static_cast<std::size_t>(row * question.width + col)]) / 255);
            }
        }
    }
    return mark;
}

void Font::startAtlasAgain() {
    // Labels see the new generation and take their glyphs anew.
    atlas().clear();
    glyphs_.clear();
    glyphsGeneration_ = atlas().generation;
}

void Font::store(const Coverage& coverage, Glyph& glyph) {
    const int w = coverage.width, h = coverage.height;
    if (w <= 0 || h <= 0) return;
    int x = 0, y = 0;
    GlTexture* page = atlas().place(w, h, x, y);
    if (!page && atlas().mayClear()) {
        startAtlasAgain();
        page = atlas().place(w, h, x, y);
    }
    if (!page) return;  // blank until the atlas is next emptied
    auto& pixels = page->image().pixels;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* source = coverage.values.data() + static_cast<std::ptrdiff_t>(row) * w;
        std::uint8_t* out = pixels.data() + (static_cast<std::size_t>(y + row) * kPageSize + x) * 4;
        for (int col = 0; col < w; ++col, out += 4) out[0] = out[1] = out[2] = out[3] = source[col];
    }
    page->touchRows(y, y + h - 1);
    glyph.texture = page;
    glyph.u0 = static_cast<float>(x) / kPageSize;
    glyph.v0 = static_cast<float>(y) / kPageSize;
    glyph.u1 = static_cast<float>(x + w) / kPageSize;
    glyph.v1 = static_cast<float>(y + h) / kPageSize;
    glyph.left = coverage.left;
    glyph.top = coverage.top;
    glyph.width = static_cast<float>(w);
    glyph.height = static_cast<float>(h);
}

}  // namespace engine
