#pragma once

// A GL ES 2 context without a display, for headless runs and tests: a pbuffer on the surfaceless EGL platform.

#include <memory>

namespace engine {

class OffscreenContext {
public:
    /// A current context whose default framebuffer is `width` x `height`; null, with a log line, when EGL offers
    /// none.
    static std::unique_ptr<OffscreenContext> create(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
