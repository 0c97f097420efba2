/*
 * Captures the draw calls of a scene as a list of operations and draws that list again, through
 * SDL2 or through plain GL. FrameRecorder fills a RecordedFrame between one begin and the next;
 * the operations keep bare texture pointers, so the textures must outlive the frame. SdlReplay
 * needs its context current and its own copies of the pictures, hence makeCurrent, then upload,
 * then draw. RawGlReplay uses the engine's textures directly, in the context it was created in.
 * Both end a draw by waiting for GL, and the frames read back have their rows from the top, so
 * differingPixels can compare them byte by byte.
 */
#include "bench/FrameReplay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"
#include "engine/render/QuadShaders.h"

namespace bench {

namespace {

// The upright box around the four corners, whatever their order, so a rotated quad gets a box
// larger than itself.
engine::Rect boundsOf(const engine::Quad& quad) {
    float left = quad.corners[0].x, right = left, bottom = quad.corners[0].y, top = bottom;
    for (const engine::Vertex& corner : quad.corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return {left, bottom, right - left, top - bottom};
}

// Strict comparisons: boxes that merely share an edge do not overlap, so a quad ending exactly at
// x = 0 counts as off a screen that starts there.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The pixels of a texture, premultiplied as the engine keeps them: a file's are read again, since the engine lets
// go of them once they are uploaded; those made in memory (the glyph atlas) are still there.
std::optional<engine::Image> pixelsOf(const engine::Texture& texture) {
    // The overload with an error code does not throw; a source that is no file simply falls
    // through to the pixels in memory.
    std::error_code error;
    if (std::filesystem::is_regular_file(texture.source(), error)) {
        auto image = engine::loadImage(texture.source());
        // A file that exists but does not load gives an empty result at once; memory is not tried
        // after it.
        if (image) engine::premultiply(*image);
        return image;
    }
    const auto* inMemory = dynamic_cast<const engine::GlTexture*>(&texture);
    if (inMemory == nullptr) return std::nullopt;
    // Reading the pixels does not change them.
    engine::Image image =
        const_cast<engine::GlTexture*>(inMemory)->image();  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    if (image.pixels.empty()) return std::nullopt;
    return image;
}

// The source factor is one because the colour already carries its alpha. Half-covering white,
// stored as 128, over 100 gives 128 + 100 * (1 - 128 / 255), about 178. Additive keeps the whole
// destination instead.
SDL_BlendMode premultipliedBlend(engine::Blend blend) {
    const SDL_BlendFactor destination =
        blend == engine::Blend::Additive ? SDL_BLENDFACTOR_ONE : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, destination, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      destination, SDL_BLENDOPERATION_ADD);
}

// A recorded clip pushed or popped: a pushed clip is cut to the one it lies in.
void applyClip(const RecordedFrame::Op& op, std::vector<engine::Rect>& clips) {
    if (op.kind != RecordedFrame::Kind::PushClip) {
        // A pop with nothing pushed is ignored.
        if (!clips.empty()) clips.pop_back();
        return;
    }
    engine::Rect area = op.clip;
    if (!clips.empty()) {
        const engine::Rect& outer = clips.back();
        const float left = std::max(area.minX(), outer.minX()), right = std::min(area.maxX(), outer.maxX());
        const float bottom = std::max(area.minY(), outer.minY()), top = std::min(area.maxY(), outer.maxY());
        // Clips that do not meet give a size of zero, not a negative one, and so hide what is
        // drawn in them. An outer clip from 0 to 100 and a new one from 80 to 150 leave 80 to 100.
        // As the cut result is what gets stored, the top of the stack alone says what is visible,
        // and popping restores the outer clip.
        area = {left, bottom, std::max(0.0F, right - left), std::max(0.0F, top - bottom)};
    }
    clips.push_back(area);
}

// The scissor of a logical clip, or none, in a window that shows the logical screen at `scale` shifted by `offsetX`,
// `offsetY` window pixels: rounded as the engine's renderer rounds it.
void applyScissor(const std::optional<engine::Rect>& clip, float scale, float offsetX, float offsetY) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const auto at = [](float value) { return static_cast<int>(std::lround(value)); };
    // The edges are rounded, not the width, so that two clips sharing an edge meet on the same
    // pixel. At scale 1.5 with no offset, 5 to 10 becomes 7.5 to 15, rounded to 8 and 15: seven
    // pixels wide.
    const int left = at(offsetX + clip->minX() * scale), right = at(offsetX + clip->maxX() * scale);
    const int bottom = at(offsetY + clip->minY() * scale), top = at(offsetY + clip->maxY() * scale);
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative size. Its y runs up from the bottom like the logical screen's, so
    // nothing is flipped here.
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

std::uint8_t channel(float value) {
    // Converting a float outside the byte's range is undefined, hence the clamp first; the
    // fraction is cut off, so 127.9 gives 127.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 255.0F));
}

}  // namespace

// The recorder keeps the frame's address and goes on adding to it until the next begin, so the
// frame must stay alive and in place until then. Clearing the list keeps its memory for the next
// recording.
void FrameRecorder::begin(RecordedFrame& frame) {
    frame.ops.clear();
    frame.batches = 0;
    frame_ = &frame;
    lastTexture_ = nullptr;
}

void FrameRecorder::drawQuad(const engine::Texture* texture, const engine::Quad& quad, engine::Blend blend) {
    // Drops quads that come before the first begin. Culling looks at the screen alone, so a quad
    // outside the current clip is still recorded.
    if (frame_ == nullptr || !overlaps(boundsOf(quad), screen_)) return;
    // A batch starts with the first operation and wherever the texture or blending changes:
    // textures A, A, B, A make three.
    if (frame_->ops.empty() || texture != lastTexture_ || blend != lastBlend_) ++frame_->batches;
    lastTexture_ = texture;
    lastBlend_ = blend;
    frame_->ops.push_back({RecordedFrame::Kind::Quad, texture, quad, blend, {}});
}

void FrameRecorder::pushClip(const engine::Rect& area) {
    if (frame_ != nullptr) frame_->ops.push_back({RecordedFrame::Kind::PushClip, nullptr, {}, {}, area});
    // Forgetting the texture makes the next textured quad open a new batch, even if it uses the
    // same picture as before the clip.
    lastTexture_ = nullptr;
}

void FrameRecorder::popClip() {
    if (frame_ != nullptr) frame_->ops.push_back({RecordedFrame::Kind::PopClip, nullptr, {}, {}, {}});
    lastTexture_ = nullptr;
}

std::unique_ptr<SdlReplay> SdlReplay::create(int width, int height) {
    // The hints have to be set before the video driver starts and the renderer is made, for that
    // is when SDL2 reads them.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // SDL2's best: its own batching of like calls
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    // From here on a failed step can just return null: the destructor releases whatever was made
    // so far and skips the rest.
    std::unique_ptr<SdlReplay> replay(new SdlReplay());
    replay->width_ = width;
    replay->height_ = height;
    replay->window_ = SDL_CreateWindow("replay", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (replay->window_ == nullptr) return nullptr;
    replay->renderer_ = SDL_CreateRenderer(replay->window_, -1, SDL_RENDERER_ACCELERATED);
    if (replay->renderer_ == nullptr) return nullptr;
    // Creating the renderer leaves its GL context current, so this is the moment to note it. The
    // context belongs to the renderer and goes with it.
    replay->context_ = SDL_GL_GetCurrentContext();
    replay->finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (replay->context_ == nullptr || replay->finish_ == nullptr) return nullptr;
    return replay;
}

SdlReplay::~SdlReplay() {
    // Textures go before the renderer that owns them, and the renderer before its window.
    for (const auto& [texture, copy] : textures_) SDL_DestroyTexture(copy);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlReplay::makeCurrent() {
    // SDL2 keeps its own idea of the current context: make it forget it, so that it really makes its own current.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlReplay::upload(const RecordedFrame& frame) {
    // Pictures already handled in this call, so that one drawn by many quads is copied once.
    std::vector<const engine::Texture*> copied;
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.texture == nullptr || std::find(copied.begin(), copied.end(), op.texture) != copied.end()) continue;
        const auto known = textures_.find(op.texture);
        std::error_code error;
        const bool fromFile = std::filesystem::is_regular_file(op.texture->source(), error);
        // Passes over file pictures that were copied before, and pictures whose earlier copy
        // failed; those are not tried again.
        if (known != textures_.end() && (fromFile || known->second == nullptr)) continue;
        copied.push_back(op.texture);
        const auto image = pixelsOf(*op.texture);
        // A copy from an earlier frame is refilled in place, so a picture made in memory has to
        // keep its size between uploads.
        SDL_Texture* copy = known != textures_.end() ? known->second : nullptr;
        if (image && copy == nullptr) {
            // On a little-endian machine this format is the bytes red, green, blue, alpha in that
            // order.
            copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image->width,
                                     image->height);
        }
        if (image && copy != nullptr) SDL_UpdateTexture(copy, nullptr, image->pixels.data(), image->width * 4);
        textures_[op.texture] = copy;  // null: drawn as plain colour, as the engine draws a picture it lacks
    }
}

// SDL2 delivers rows from the top, so unlike readGlFrame nothing needs turning over.
FramePixels SdlReplay::readPixels() {
    FramePixels frame{width_, height_, {}};
    frame.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.pixels.data(), width_ * 4);
    return frame;
}

void SdlReplay::draw(const RecordedFrame& frame) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL2 keeps a clip from one frame to the next; one left set would cut the first quads of this
    // frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // Geometry without a texture takes its blending from the renderer; geometry with one takes it
    // from the texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::vector<engine::Rect> clips;
    constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};  // bottom-left, bottom-right, top-left; top-left, ..., top-right
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.kind != RecordedFrame::Kind::Quad) {
            applyClip(op, clips);
            if (clips.empty()) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const engine::Rect& area = clips.back();
                // SDL2 counts y down from the top, so the rectangle starts at its upper edge: in a
                // window 576 high, a clip from y 100 to 150 starts at 576 - 150 = 426 and is 50
                // high.
                const SDL_Rect onWindow{static_cast<int>(area.minX()), height_ - static_cast<int>(area.maxY()),
                                        static_cast<int>(area.size.width), static_cast<int>(area.size.height)};
                SDL_RenderSetClipRect(renderer_, &onWindow);
            }
            continue;
        }
        // Upload must have seen the frame first. An unknown texture gets a null entry here, is
        // drawn as plain colour, and later uploads would take it for one that failed.
        SDL_Texture* texture = op.texture == nullptr ? nullptr : textures_[op.texture];
        // Set for each quad, as one texture can be drawn with both kinds of blending.
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, premultipliedBlend(op.blend));
        SDL_Vertex vertices[6];
        for (int i = 0; i < 6; ++i) {
            const engine::Vertex& corner = op.quad.corners[kCorners[i]];
            const float alpha = corner.color.a;
            // A premultiplied picture is tinted with a premultiplied colour; plain colour blends straight.
            const float tint = texture != nullptr ? alpha / 255 : 1;
            vertices[i].position = {corner.x, static_cast<float>(height_) - corner.y};
            // With red 200 and alpha 128, a textured corner gets 200 * 128 / 255, cut to 100,
            // while a plain one keeps 200.
            vertices[i].color = {channel(corner.color.r * tint), channel(corner.color.g * tint),
                                 channel(corner.color.b * tint), channel(alpha)};
            vertices[i].tex_coord = {corner.u, corner.v};
        }
        SDL_RenderGeometry(renderer_, texture, vertices, 6, nullptr, 0);
    }
    // SDL2 holds back batched calls; without the flush, the wait that follows would not cover
    // them.
    SDL_RenderFlush(renderer_);
    finish_();
}

FramePixels readGlFrame(int width, int height) {
    FramePixels frame{width, height, {}};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.pixels.resize(bottomUp.size());
    // GL hands over the bottom row first, so the rows are put in reverse: of 576, row 0 goes to
    // 575.
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    frame.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    }
    return frame;
}

int differingPixels(const FramePixels& a, const FramePixels& b, int tolerance) {
    // Frames of unlike size cannot be compared, so the whole of the first counts as different.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return a.width * a.height;
    int differing = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        // Alpha is left out, and the break counts a pixel once however many channels differ. With
        // a tolerance of 8, 100 against 108 passes and 100 against 109 does not.
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

namespace {

// Four corners a quad make 65536 vertices, numbered 0 to 65535: exactly what a 16-bit index can
// reach.
constexpr std::size_t kMaxQuads = 16384;

// Does not look at the compile status itself: a shader that fails to compile makes the link fail,
// which create checks.
GLuint compiled(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

std::unique_ptr<RawGlReplay> RawGlReplay::create() {
    std::unique_ptr<RawGlReplay> replay(new RawGlReplay());
    replay->program_ = glCreateProgram();
    const GLuint vertex = compiled(GL_VERTEX_SHADER, engine::kQuadVertexShader);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, engine::kQuadFragmentShader);
    glAttachShader(replay->program_, vertex);
    glAttachShader(replay->program_, fragment);
    // Locations take effect at linking, so they are bound before it. The numbers must match the
    // attribute pointers that bindProgram sets.
    glBindAttribLocation(replay->program_, 0, "position");
    glBindAttribLocation(replay->program_, 1, "texCoord");
    glBindAttribLocation(replay->program_, 2, "color");
    glLinkProgram(replay->program_);
    // An attached shader is only marked here and lives on until the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(replay->program_, GL_LINK_STATUS, &linked);
    if (!linked) return nullptr;
    replay->mapping_ = glGetUniformLocation(replay->program_, "mapping");
    // The index pattern is the same for all frames, so it is uploaded once and only the vertices
    // change.
    const std::vector<std::uint16_t> indices = engine::quadIndices(kMaxQuads);
    glGenBuffers(1, &replay->indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, replay->indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &replay->vertexBuffer_);
    // A single white pixel for quads without a picture, so that they go through the same program
    // as the textured ones.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &replay->white_);
    glBindTexture(GL_TEXTURE_2D, replay->white_);
    // The default minifying filter expects mipmaps; without them, the texture would be incomplete
    // and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return replay;
}

// The context that was current in create must be current here too, since the names mean nothing in
// another. GL ignores names that are still zero, as after a failed link.
RawGlReplay::~RawGlReplay() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &white_);
}

// Sets the GL state afresh for each frame, as other drawing in the same context may have changed
// it. The vertices must be gathered before the call, for it uploads them.
void RawGlReplay::bindProgram(int width, int height, float scale, float offsetX, float offsetY) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Scale and shift from logical units to GL's range of -1 to 1: for a width of 1024, scale 1
    // and no offset, x = 512 gives 512 * 2 / 1024 - 1 = 0, the middle.
    glUniform4f(mapping_, 2 * scale / w, 2 * scale / h, 2 * offsetX / w - 1, 2 * offsetY / h - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(engine::Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    // With a buffer bound, the last argument is a byte offset into it, so the vertex buffer has to
    // be bound by now.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(offsetof(engine::Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(offsetof(engine::Vertex, u)));
    // GL_TRUE turns the colour bytes 0 to 255 into 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                          reinterpret_cast<void*>(offsetof(engine::Vertex, color)));
}

void RawGlReplay::draw(const RecordedFrame& frame, int width, int height, float scale, float offsetX, float offsetY) {
    // The corners of all quads go into one buffer up front, so a quad's number in the frame is
    // also its place there.
    vertices_.clear();
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.kind == RecordedFrame::Kind::Quad)
            vertices_.insert(vertices_.end(), std::begin(op.quad.corners), std::end(op.quad.corners));
    }
    glClearColor(0, 0, 0, 1);
    // glClear respects the scissor, so one left on would keep part of the old frame.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    bindProgram(width, height, scale, offsetX, offsetY);
    glEnable(GL_BLEND);
    drawCalls_ = 0;
    std::vector<engine::Rect> clips;
    // The run of quads drawn by one call: its first quad, its count, its texture and blending.
    std::size_t first = 0, count = 0, quad = 0;
    GLuint texture = 0;
    engine::Blend blend = engine::Blend::Normal;
    const auto flush = [&] {
        if (count == 0) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(GL_ONE, blend == engine::Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // The last argument is a byte offset into the indices: a run starting at quad 10 begins at
        // 10 * 6 * 2 = 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(first * 6 * sizeof(GLushort)));
        ++drawCalls_;
        count = 0;
    };
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.kind == RecordedFrame::Kind::Quad) {
            // A texture that is not one of the engine's GL textures has no name to bind and gets 0
            // below.
            auto* own = dynamic_cast<engine::GlTexture*>(const_cast<engine::Texture*>(op.texture));  // NOLINT
            const GLuint name = op.texture == nullptr ? white_ : own != nullptr ? own->glName() : 0;
            // A run covers consecutive quads alike in texture and blending. A quad with name 0
            // ends the run before it and leaves the count at zero, so the next quad starts a new
            // run.
            if (count > 0 && (name != texture || op.blend != blend || quad != first + count || count == kMaxQuads))
                flush();
            if (count == 0) {
                first = quad;
                texture = name;
                blend = op.blend;
            }
            // A picture that cannot be had draws nothing, as in the engine.
            if (name != 0) ++count;
            // Advances for undrawn quads too, since their corners take up room in the buffer.
            ++quad;
            if (quad >= kMaxQuads) break;  // the frames measured stay far below what the indices reach
            continue;
        }
        // The waiting quads belong under the old clip, so they are drawn before the scissor
        // changes.
        flush();
        applyClip(op, clips);
        applyScissor(clips.empty() ? std::nullopt : std::optional(clips.back()), scale, offsetX, offsetY);
    }
    flush();
    glDisable(GL_SCISSOR_TEST);
    glFinish();
}

void RawGlReplay::fill(const std::vector<engine::DrawnQuad>& drawn, unsigned texture, int width, int height,
                       float scale, float offsetX, float offsetY) {
    vertices_.clear();
    // Quads past the reach of the indices are left out.
    const std::size_t quads = std::min(drawn.size(), kMaxQuads);
    for (std::size_t q = 0; q < quads; ++q)
        vertices_.insert(vertices_.end(), std::begin(drawn[q].quad.corners), std::end(drawn[q].quad.corners));
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    bindProgram(width, height, scale, offsetX, offsetY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : white_);
    drawCalls_ = 0;
    for (std::size_t first = 0; first < quads;) {
        // Extends the run while the clip stays the same: clips A, A, B give one call for quads 0
        // and 1 and another for quad 2. A clip that returns later starts a new run, which keeps
        // the drawing order.
        std::size_t end = first + 1;
        while (end < quads && drawn[end].clip == drawn[first].clip) ++end;
        applyScissor(drawn[first].clip, scale, offsetX, offsetY);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(first * 6 * sizeof(GLushort)));
        ++drawCalls_;
        first = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glFinish();
}

}  // namespace bench
