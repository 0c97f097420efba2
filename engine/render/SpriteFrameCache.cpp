/*
 * Reads sprite sheets into frames and answers lookups by name from two tables that share those
 * frames. Loading runs from the sheet's bytes through the property list and the texture cache to
 * `readFrame`, and the tables change only after every frame has been read. `sheets_` keeps what
 * each loaded sheet made, while `names_` keeps a list of suppliers for each name, newest last.
 * Removing by name touches only `names_`, so a sheet still in `sheets_` can put its frames back
 * without being read again.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <optional>

#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/Log.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"
#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The part of the texture that a frame's quads sample: its rectangle, turned where the frame is.
Rect texelsOf(const SpriteFrame& frame) {
    // Only the sizes swap: a rotated rectangle of 100 by 50 at (10, 20) covers 50 by 100 texels
    // from the same corner.
    const Rect& r = frame.rect;
    return frame.rotated ? Rect{r.minX(), r.minY(), r.size.height, r.size.width} : r;
}

// What the sheet says of the frame's content ("content" "{{x,y},{w,h}}" in texture pixels, "opaque"), or else what
// the sheet's `pixels` show, where there are any. False when the sheet says it wrongly.
bool readContent(const PlistValue& entry, SpriteFrame& frame, const Image* pixels) {
    const float width = static_cast<float>(frame.texture->width());
    const float height = static_cast<float>(frame.texture->height());
    // Without a size there is nothing to divide by below; the frame is kept and its content stays
    // unknown.
    if (width <= 0 || height <= 0) return true;
    if (const PlistValue* content = entry.find("content")) {
        const auto box = parseNumberList(content->text);
        // The box is checked against the whole texture, not the frame's own rectangle. Touching
        // the edge is allowed: in a texture 200 wide, x 150 passes with width 50 and fails with
        // 51.
        if (!box || box->size() != 4 || (*box)[0] < 0 || (*box)[1] < 0 || (*box)[2] < 0 || (*box)[3] < 0 ||
            (*box)[0] + (*box)[2] > width || (*box)[1] + (*box)[3] > height) {
            return false;
        }
        const PlistValue* opaque = entry.find("opaque");
        // Pixels become fractions of the texture: in one of 200 by 100, {{20,10},{100,50}} gives
        // the area {0.1, 0.1, 0.5, 0.5}. With no `opaque` entry the part is taken as needing
        // blending.
        frame.content = Content{{(*box)[0] / width, (*box)[1] / height, (*box)[2] / width, (*box)[3] / height},
                                opaque != nullptr && opaque->isTrue()};
        return true;
    }
    // Frame rectangles count in texture pixels, so an image of another size, or without four
    // values a pixel, cannot be measured by them. The frame then goes without content, which is no
    // error.
    if (pixels != nullptr && pixels->width == frame.texture->width() && pixels->height == frame.texture->height() &&
        pixels->pixels.size() == static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height) * 4)
        frame.content = findContent(*pixels, texelsOf(frame));
    return true;
}

// The pixels that the frames of a sheet are measured on when the sheet does not say their content: those in memory,
// or else the picture decoded once for the purpose and let go with the sheet's reading. Empty when every frame says.
struct SheetPixels {
    // Not owned: it points at pixels the texture holds or into `decoded`, and is null when there
    // is nothing to measure on.
    const Image* image = nullptr;
    std::optional<Image> decoded;
};

SheetPixels pixelsToMeasure(const PlistValue& frames, const std::shared_ptr<Texture>& texture) {
    SheetPixels pixels;
    // An entry that is not a dictionary counts as told, since `readFrame` refuses it and the sheet
    // with it. A sheet with no frames counts as told too.
    const bool told = std::all_of(frames.members.begin(), frames.members.end(), [](const auto& member) {
        return !member.value.isDict() || member.value.find("content") != nullptr;
    });
    if (told) return pixels;
    // Pixels in memory can be asked of a `GlTexture` only; with another kind, frames that do not
    // say their content keep it unknown.
    const auto* own = dynamic_cast<const GlTexture*>(texture.get());
    if (own == nullptr) return pixels;
    pixels.image = own->pixelsInMemory();
    if (pixels.image == nullptr) {
        // A failed decode leaves `image` null, and the sheet can still load without measured
        // content.
        pixels.decoded = loadImage(own->source());
        if (pixels.decoded) pixels.image = &*pixels.decoded;
    }
    return pixels;
}

// One frame's dictionary: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize" "{w,h}", and what
// `readContent` reads.
std::shared_ptr<SpriteFrame> readFrame(const std::string& name, const PlistValue& entry,
                                       const std::shared_ptr<Texture>& texture, const Image* pixels) {
    // Null means a malformed entry, for which the caller gives up the whole sheet. Only `frame` is
    // required, but an `offset` or `sourceSize` that is present and does not parse is refused as
    // well.
    if (!entry.isDict()) return nullptr;
    const PlistValue* rect = entry.find("frame");
    if (!rect) return nullptr;
    const auto box = parseNumberList(rect->text);
    if (!box || box->size() != 4 || (*box)[2] < 0 || (*box)[3] < 0) return nullptr;
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    frame->texture = texture;
    frame->rect = {(*box)[0], (*box)[1], (*box)[2], (*box)[3]};
    // Stands when there is no `sourceSize`. Rotation needs no swap here, as the rectangle already
    // holds the unrotated size.
    frame->originalSize = frame->rect.size;
    if (const PlistValue* rotated = entry.find("rotated")) frame->rotated = rotated->isTrue();
    if (const PlistValue* offset = entry.find("offset")) {
        const auto at = parseNumberList(offset->text);
        if (!at || at->size() != 2) return nullptr;
        frame->offset = {(*at)[0], (*at)[1]};
    }
    if (const PlistValue* source = entry.find("sourceSize")) {
        const auto size = parseNumberList(source->text);
        if (!size || size->size() != 2 || (*size)[0] < 0 || (*size)[1] < 0) return nullptr;
        frame->originalSize = {(*size)[0], (*size)[1]};
    }
    // Comes last because it reads the texture, rectangle and rotation set above.
    if (!readContent(entry, *frame, pixels)) return nullptr;
    return frame;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static Immortal<SpriteFrameCache> cache;
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath) {
    // A loaded sheet is not read again, so a changed file shows only after the sheet is removed
    // and added once more.
    if (auto loaded = sheets_.find(sheetPath); loaded != sheets_.end()) {
        for (const auto& [name, frame] : loaded->second.frames) {
            auto& suppliers = names_[name];
            const bool present = std::any_of(suppliers.begin(), suppliers.end(),
                                             [&](const Supplier& supplier) { return supplier.sheet == sheetPath; });
            // A name this sheet still supplies keeps its place in the order; one put back goes
            // last and so becomes the one in use.
            if (!present) suppliers.push_back({sheetPath, frame});
        }
        return true;
    }
    const auto bytes = readFile(sheetPath);
    if (!bytes) {
        logMissing("sheet", sheetPath);
        return false;
    }
    std::string error;
    const auto plist = parsePlist(*bytes, &error);
    // These point into `plist`, which must live until the frames have been read.
    const PlistValue* frames = plist ? plist->find("frames") : nullptr;
    const PlistValue* metadata = plist ? plist->find("metadata") : nullptr;
    const PlistValue* textureName = metadata ? metadata->find("textureFileName") : nullptr;
    if (!plist) {
        logMessage("bad sheet: ", sheetPath, ": ", error);
        return false;
    }
    if (!frames || !frames->isDict() || !textureName || textureName->text.empty()) {
        logMessage("bad sheet: ", sheetPath, ": no frames or texture name");
        return false;
    }
    auto texture = TextureCache::instance().load(siblingPath(sheetPath, textureName->text));
    if (!texture) return false;  // the texture cache has said why

    // Frames gather here first, so a malformed one returns with both tables untouched. The texture
    // stays in the texture cache even then.
    Sheet sheet;
    const SheetPixels pixels = pixelsToMeasure(*frames, texture);
    for (const auto& [name, entry] : frames->members) {
        auto frame = readFrame(name, entry, texture, pixels.image);
        if (!frame) {
            logMessage("bad sheet: ", sheetPath, ": frame ", name);
            return false;
        }
        sheet.frames.emplace_back(name, std::move(frame));
    }
    for (const auto& [name, frame] : sheet.frames) supply(name, sheetPath, frame);
    sheets_.emplace(sheetPath, std::move(sheet));
    return true;
}

// Erasing before appending keeps at most one entry per sheet and puts the newest last: with
// suppliers A and B, a new frame from A leaves B, A.
void SpriteFrameCache::supply(const std::string& name, const std::string& sheet,
                              std::shared_ptr<const SpriteFrame> frame) {
    auto& suppliers = names_[name];
    std::erase_if(suppliers, [&](const Supplier& supplier) { return supplier.sheet == sheet; });
    suppliers.push_back({sheet, std::move(frame)});
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetPath) {
    const auto loaded = sheets_.find(sheetPath);
    if (loaded == sheets_.end()) return;
    for (const auto& [name, frame] : loaded->second.frames) {
        const auto found = names_.find(name);
        // The name may already have been taken away by `removeSpriteFrameByName`.
        if (found == names_.end()) continue;
        std::erase_if(found->second, [&](const Supplier& supplier) { return supplier.sheet == sheetPath; });
        // A name with no supplier left is dropped; otherwise the newest remaining one takes over.
        if (found->second.empty()) names_.erase(found);
    }
    sheets_.erase(loaded);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // A frame added by hand cannot be put back after this, as no sheet keeps it.
    names_.erase(name);
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<const SpriteFrame> frame, const std::string& name) {
    // Frames added by hand share one sheet key, so a second under the same name replaces the
    // first. Null is ignored.
    if (frame) supply(name, {}, std::move(frame));
}

std::shared_ptr<const SpriteFrame> SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    const auto found = names_.find(name);
    if (found == names_.end() || found->second.empty()) return nullptr;
    // The caller shares ownership, so the frame outlasts the unloading of its sheet.
    return found->second.back().frame;
}

bool SpriteFrameCache::isSheetLoaded(std::string_view sheetPath) const {
    return sheets_.find(sheetPath) != sheets_.end();
}

std::vector<std::string> SpriteFrameCache::loadedSheets() const {
    std::vector<std::string> paths;
    paths.reserve(sheets_.size());
    for (const auto& [path, sheet] : sheets_) paths.push_back(path);
    // The map has no order of its own.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Compares addresses, so a copy of a frame is not found, while a frame whose name was removed
// still is. The search may walk through every loaded frame.
std::string SpriteFrameCache::sheetOf(const SpriteFrame* frame) const {
    for (const auto& [path, sheet] : sheets_) {
        for (const auto& [name, made] : sheet.frames)
            if (made.get() == frame) return path;
    }
    return {};
}

void SpriteFrameCache::clear() {
    sheets_.clear();
    names_.clear();
}

}  // namespace engine
