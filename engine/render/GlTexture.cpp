#include "engine/render/GlTexture.h"

#include <algorithm>
#include <atomic>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Starts at 1, so that a texture never uploaded (generation 0) is never taken for current.
std::atomic<std::uint32_t> contextGeneration{1};

}  // namespace

void markGlContextLost() {
    ++contextGeneration;
}

std::uint32_t glContextGeneration() {
    return contextGeneration;
}

std::shared_ptr<GlTexture> GlTexture::fromFile(const std::string& path) {
    auto image = loadImage(path);
    if (!image) return nullptr;
    auto texture = fromImage(std::move(*image), path);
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
    texture->image_ = std::move(image);
    texture->source_ = std::move(source);
    return texture;
}

GlTexture::~GlTexture() {
    if (name_ != 0 && generation_ == glContextGeneration()) glDeleteTextures(1, &name_);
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
        if (fromFile_ && image_.pixels.empty() && !failed_) {
            auto image = loadImage(source_);
            if (image) {
                premultiply(*image);
                image_ = std::move(*image);
            } else {
                failed_ = true;  // logged once by the loader; drawn as nothing from now on
            }
        }
    }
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
    // A file's pixels can be read again; holding them would double the memory a picture takes.
    if (fromFile_) image_.pixels = {};
    return name_;
}

}  // namespace engine
