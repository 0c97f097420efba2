#pragma once

// What the drawing tests share: an offscreen GL context, pictures made on the spot, a folder of files, and the log.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"

namespace rendertest {

/// A picture of one colour, straight alpha.
inline engine::Image solid(int width, int height, engine::Color4 color) {
    engine::Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
    image.opaque = color.a == 255;
    return image;
}

/// The pixel at window column x and row y counted from the bottom, as GL counts.
inline engine::Color4 pixel(const engine::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

/// Each channel within `tolerance`.
inline ::testing::AssertionResult near(engine::Color4 actual, engine::Color4 expected, int tolerance = 3) {
    const int diffs[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (const int diff : diffs) {
        if (diff > tolerance || diff < -tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int{actual.r} << "," << int{actual.g} << "," << int{actual.b} << ") wanted ("
                   << int{expected.r} << "," << int{expected.g} << "," << int{expected.b} << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

/// A fresh folder under the system's temporary one, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, std::string_view bytes) const {
        const std::string path = file(name);
        engine::writeFile(path, bytes);
        return path;
    }
    std::string writePng(const std::string& name, const engine::Image& image) const {
        return write(name, engine::encodePng(image).value());
    }

private:
    static int& counter() {
        static int next = 0;
        return next;
    }
    std::filesystem::path path_;
};

/// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    std::vector<std::string> lines;
};

/// A window of `width` x `height` pixels showing the logical screen through `mapping`.
class GlTest : public ::testing::Test {
protected:
    void open(int width, int height) {
        context_ = engine::OffscreenContext::create(width, height);
        ASSERT_TRUE(context_) << "no offscreen GL context";
        renderer_ = std::make_unique<engine::GlRenderer>();
    }
    void SetUp() override { open(256, 144); }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
    }
    /// The window is a quarter of the logical screen's size unless the test says otherwise.
    void begin(engine::ScreenMapping mapping = {0.25F, 0.25F, {0, 0}}, engine::Color4 background = {0, 0, 0, 255}) {
        renderer_->beginFrame(context_->width(), context_->height(), mapping, background);
    }
    engine::Image end() {
        renderer_->endFrame();
        return renderer_->readPixels();
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

/// A quad over a logical rectangle with the whole texture.
inline engine::Quad rectQuad(const engine::Rect& r, engine::Color4 color = {255, 255, 255, 255}) {
    engine::Quad quad;
    const engine::Point corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    const engine::Point uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) quad.corners[i] = {corners[i].x, corners[i].y, uv[i].x, uv[i].y, color};
    return quad;
}

}  // namespace rendertest
