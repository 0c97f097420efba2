#include "engine/render/GlTexture.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/Immortal.h"
#include "engine/base/Log.h"
#include "engine/render/FrameGeometry.h"

namespace engine {

namespace {

// Starts at 1, so that a texture never uploaded (generation 0) is never taken for current.
std::atomic<std::uint32_t> contextGeneration{1};

// What is not wholly clear in the picture, and whether all of it is opaque. A picture of trees or roofs over a clear
// sky is drawn without its sky this way.
void analyseContent(const Image& image, Rect& content, bool& opaque) {
    content = {0, 0, 1, 1};
    opaque = image.opaque;
    if (image.opaque || image.width <= 0 || image.height <= 0) return;
    const Content found = findContent(image, {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)});
    content = found.area;
    opaque = found.opaque;
}

}  // namespace

void markGlContextLost() {
    ++contextGeneration;
}

std::uint32_t glContextGeneration() {
    return contextGeneration;
}

namespace {

// Never destroyed, like the glyph atlas that hands its old pages over: at exit no GL context may be current.
std::vector<std::shared_ptr<GlTexture>>& keptForFrame() {
    static Immortal<std::vector<std::shared_ptr<GlTexture>>> kept;
    return *kept;
}

std::uint64_t frameCount = 0;

}  // namespace

void keepUntilFrameDrawn(std::shared_ptr<GlTexture> texture) {
    if (texture) keptForFrame().push_back(std::move(texture));
}

void frameDrawn() {
    keptForFrame().clear();
    ++frameCount;
}

std::uint64_t framesDrawn() {
    return frameCount;
}

std::shared_ptr<GlTexture> GlTexture::fromFile(const std::string& path) {
    const auto header = inspectImageFile(path);
    if (!header) return nullptr;
    std::shared_ptr<GlTexture> texture(new GlTexture());
    texture->width_ = header->width;
    texture->height_ = header->height;
    texture->premultiplied_ = true;  // as the decoding gives every file
    texture->source_ = path;
    texture->fromFile_ = true;
    return texture;
}

std::shared_ptr<GlTexture> GlTexture::fromImage(Image image, std::string source) {
    premultiply(image);
    std::shared_ptr<GlTexture> texture(new GlTexture());
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->premultiplied_ = image.premultiplied;
    texture->opaque_ = image.opaque;
    if (image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        analyseContent(image, texture->content_, texture->contentOpaque_);
    texture->analysed_ = true;
    texture->image_ = std::move(image);
    texture->source_ = std::move(source);
    return texture;
}

namespace {
std::size_t liveTextures = 0;
}  // namespace

std::size_t GlTexture::liveCount() {
    return liveTextures;
}

GlTexture::GlTexture() {
    ++liveTextures;
}

GlTexture::~GlTexture() {
    --liveTextures;
    if (name_ != 0 && generation_ == glContextGeneration()) glDeleteTextures(1, &name_);
}

bool GlTexture::decode() const {
    if (!image_.pixels.empty()) return true;
    if (!fromFile_ || failed_) return false;
    auto image = loadImage(source_);
    if (image && (image->width != width_ || image->height != height_)) {
        logMessage("bad image: ", source_, ": its size changed since it was loaded");
        image.reset();
    }
    if (!image) {
        failed_ = true;  // logged once; drawn as nothing from now on
        return false;
    }
    premultiply(*image);
    if (!analysed_) {
        opaque_ = image->opaque;
        analyseContent(*image, content_, contentOpaque_);
        analysed_ = true;
    }
    image_ = std::move(*image);
    return true;
}

bool GlTexture::opaque() const {
    if (!analysed_) decode();
    return opaque_;
}

Rect GlTexture::contentArea() const {
    if (!analysed_ && !decode()) return {};
    return content_;
}

bool GlTexture::contentOpaque() const {
    if (!analysed_) decode();
    return contentOpaque_;
}

Image& GlTexture::image() {
    decode();
    analysed_ = true;
    content_ = {0, 0, 1, 1};
    contentOpaque_ = opaque_;
    return image_;
}

void GlTexture::touchRows(int first, int last) {
    if (dirtyLast_ < dirtyFirst_) {
        dirtyFirst_ = first;
        dirtyLast_ = last;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, first);
        dirtyLast_ = std::max(dirtyLast_, last);
    }
}

unsigned GlTexture::glName() {
    const std::uint32_t current = glContextGeneration();
    if (generation_ != current) {
        name_ = 0;  // belonged to a context that is gone
        generation_ = current;
        dirty_ = true;
    }
    if (dirty_) decode();
    if (!dirty_ && name_ != 0 && dirtyLast_ >= dirtyFirst_ && !image_.pixels.empty()) {
        const int first = std::clamp(dirtyFirst_, 0, height_ - 1), last = std::clamp(dirtyLast_, 0, height_ - 1);
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width_, last - first + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        image_.pixels.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(width_) * 4);
    }
    dirtyFirst_ = 0;
    dirtyLast_ = -1;
    if (!dirty_) return name_;
    if (image_.pixels.empty()) return name_;
    if (name_ == 0) {
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image_.pixels.data());
    dirty_ = false;
    // A file's pixels can be read again; holding them would double the memory a picture takes. They go to a fresh
    // vector, for a vector that is only emptied keeps its memory.
    if (fromFile_) image_.pixels = std::vector<std::uint8_t>();
    return name_;
}

}  // namespace engine
