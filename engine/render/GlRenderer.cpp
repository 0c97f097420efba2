#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <GLES2/gl2.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/GlTexture.h"
#include "engine/render/QuadShaders.h"

namespace engine {

namespace {

static_assert(sizeof(Vertex) == 20, "the vertex layout is handed to GL as it is");

constexpr std::size_t kMaxQuads = 16384;  // 65536 vertices: the most a 16-bit index reaches

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logMessage("shader did not compile: ", std::string_view(log));
    }
    return shader;
}

bool allOpaque(const Quad& quad) {
    return quad.corners[0].color.a == 255 && quad.corners[1].color.a == 255 && quad.corners[2].color.a == 255 &&
           quad.corners[3].color.a == 255;
}

Rect quadBounds(const Quad& quad) {
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vertex& v : quad.corners) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Whether two rectangles share some area; one that only touches the window's edge covers none of its pixels.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// A quad that stands upright (no turn) in one colour, with its texture coordinates along its edges, can be cut to a
// part of its texture.
bool cuttable(const Quad& quad) {
    const Vertex* c = quad.corners;  // bottom-left, bottom-right, top-left, top-right
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x && c[0].u == c[2].u &&
           c[1].u == c[3].u && c[0].v == c[1].v && c[2].v == c[3].v && c[0].u != c[1].u && c[0].v != c[2].v &&
           c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color;
}

// Cuts a cuttable quad to the part that shows `area` of its texture (texture coordinates), moving its corners along.
// False when nothing of it is left.
bool cutTo(Quad& quad, const Rect& area) {
    // One axis at a time: the texture coordinate at each end is clamped into the area, and the position follows.
    const auto cut = [](float& p0, float& p1, float& t0, float& t1, float low, float high) {
        const float n0 = std::clamp(t0, low, high), n1 = std::clamp(t1, low, high);
        if (n0 == n1) return false;
        const float perUnit = (p1 - p0) / (t1 - t0);
        const float q0 = p0 + (n0 - t0) * perUnit, q1 = p0 + (n1 - t0) * perUnit;
        p0 = q0;
        p1 = q1;
        t0 = n0;
        t1 = n1;
        return true;
    };
    Vertex* c = quad.corners;
    float x0 = c[0].x, x1 = c[1].x, u0 = c[0].u, u1 = c[1].u;
    float y0 = c[0].y, y1 = c[2].y, v0 = c[0].v, v1 = c[2].v;
    if (!cut(x0, x1, u0, u1, area.minX(), area.maxX()) || !cut(y0, y1, v0, v1, area.minY(), area.maxY())) return false;
    c[0].x = c[2].x = x0;
    c[1].x = c[3].x = x1;
    c[0].u = c[2].u = u0;
    c[1].u = c[3].u = u1;
    c[0].y = c[1].y = y0;
    c[2].y = c[3].y = y1;
    c[0].v = c[1].v = v0;
    c[2].v = c[3].v = v1;
    return true;
}

// `area` grown by `texels` on each side that does not lie on the texture's edge (negative shrinks it).
Rect grown(const Rect& area, float texels, const Texture& texture) {
    const float du = texels / static_cast<float>(std::max(1, texture.width()));
    const float dv = texels / static_cast<float>(std::max(1, texture.height()));
    const float minU = area.minX() > 0 ? area.minX() - du : 0, maxU = area.maxX() < 1 ? area.maxX() + du : 1;
    const float minV = area.minY() > 0 ? area.minY() - dv : 0, maxV = area.maxY() < 1 ? area.maxY() + dv : 1;
    return {std::clamp(minU, 0.0F, 1.0F), std::clamp(minV, 0.0F, 1.0F), std::max(0.0F, maxU - minU),
            std::max(0.0F, maxV - minV)};
}

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.minX(), b.minX());
    const float minY = std::max(a.minY(), b.minY());
    const float maxX = std::min(a.maxX(), b.maxX());
    const float maxY = std::min(a.maxY(), b.maxY());
    return {minX, minY, std::max(0.0F, maxX - minX), std::max(0.0F, maxY - minY)};
}

}  // namespace

GlRenderer::GlRenderer() {
    vertices_.reserve(4096 * 4);
    ordered_.reserve(4096 * 4);
    quadBatches_.reserve(4096);
    batches_.reserve(512);
    cells_.assign(static_cast<std::size_t>(kCellsX * kCellsY), -1);
    scissors_.reserve(64);
    clips_.reserve(16);
    clipScissors_.reserve(16);
    Image white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    white.premultiplied = white.opaque = true;
    white_ = GlTexture::fromImage(std::move(white), "plain colour");
    createObjects();
}

GlRenderer::~GlRenderer() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlRenderer::surfaceRecreated() {
    markGlContextLost();
    clearQueue();
    createObjects();
}

void GlRenderer::createObjects() {
    program_ = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, kQuadVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kQuadFragmentShader);
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "texCoord");
    glBindAttribLocation(program_, 2, "color");
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) logMessage("shader program did not link");
    mappingUniform_ = glGetUniformLocation(program_, "mapping");

    const std::vector<std::uint16_t> indices = quadIndices(kMaxQuads);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    vertexBufferSize_ = 0;
}

void GlRenderer::beginFrame(int windowWidth, int windowHeight, const ScreenMapping& mapping, Color4 background) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    mapping_ = mapping;
    if (mapping_.scaleX == 0) mapping_.scaleX = 1;
    if (mapping_.scaleY == 0) mapping_.scaleY = 1;
    visible_ = {-mapping_.offset.x / mapping_.scaleX, -mapping_.offset.y / mapping_.scaleY,
                static_cast<float>(windowWidth_) / mapping_.scaleX,
                static_cast<float>(windowHeight_) / mapping_.scaleY};
    counts_ = {};
    if (drawn_ != nullptr) drawn_->clear();
    clips_.clear();
    clipScissors_.clear();
    scissors_.clear();
    clearQueue();
    appliedBlending_.reset();
    appliedScissor_ = -1;
    lastUploaded_ = nullptr;

    glViewport(0, 0, windowWidth_, windowHeight_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(background.r / 255.0F, background.g / 255.0F, background.b / 255.0F, background.a / 255.0F);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::endFrame() {
    flush();
    glDisable(GL_SCISSOR_TEST);
    appliedScissor_ = -1;
    last_ = counts_;
    frameDrawn();
}

float GlRenderer::pixelScale() const {
    return std::max(std::abs(mapping_.scaleX), std::abs(mapping_.scaleY));
}

void GlRenderer::drawQuad(const Texture* texture, const Quad& quad, Blend blend) {
    // A picture drawn off the window is asked nothing, so that it is not decoded for it.
    if (!overlaps(quadBounds(quad), visible_)) return;
    const Texture* source = texture ? texture : white_.get();
    prepare(source);
    drawContentQuad(source, quad, blend, Content{source->contentArea(), source->contentOpaque()});
}

void GlRenderer::prepare(const Texture* source) {
    if (source == lastUploaded_) return;
    // A picture drawn for the first time is decoded and uploaded now, not at the flush, so that a screen's first
    // frame holds the decoded pixels of one picture at a time rather than of all of them at once.
    lastUploaded_ = source;
    if (auto* own = dynamic_cast<GlTexture*>(const_cast<Texture*>(source))) own->glName();
}

void GlRenderer::drawContentQuad(const Texture* texture, const Quad& quad, Blend blend, const Content& known) {
    if (!overlaps(quadBounds(quad), visible_)) return;
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0)) return;
    const Texture* source = texture ? texture : white_.get();
    prepare(source);
    const Blending blending = blend == Blend::Additive ? Blending::Additive : Blending::Normal;
    const bool opaqueTint = blending == Blending::Normal && allOpaque(quad);
    const Rect content = known.area;
    if (content == Rect{0, 0, 1, 1} || !cuttable(quad)) {
        const bool opaque = source->opaque() || (content == Rect{0, 0, 1, 1} && known.opaque);
        queue(source, quad, opaqueTint && opaque ? Blending::Off : blending);
        return;
    }
    // Only the picture's content is drawn, so its clear rest costs no fill. Filtering reaches half a texel across the
    // content's edge: a blended quad keeps a texel of margin outside it, and opaque content is drawn without blending
    // half a texel inside it, with the rim blended around that.
    if (content.size.width <= 0 || content.size.height <= 0) return;
    const Rect outer = grown(content, 1, *source);
    if (!opaqueTint || !known.opaque) {
        Quad piece = quad;
        if (cutTo(piece, outer)) queue(source, piece, blending);
        return;
    }
    const Rect inner = grown(content, -0.5F, *source);
    Quad core = quad;
    if (inner.size.width > 0 && inner.size.height > 0 && cutTo(core, inner)) queue(source, core, Blending::Off);
    const Rect rims[] = {
        {outer.minX(), outer.minY(), outer.size.width, inner.minY() - outer.minY()},
        {outer.minX(), inner.maxY(), outer.size.width, outer.maxY() - inner.maxY()},
        {outer.minX(), inner.minY(), inner.minX() - outer.minX(), inner.size.height},
        {inner.maxX(), inner.minY(), outer.maxX() - inner.maxX(), inner.size.height},
    };
    for (const Rect& rim : rims) {
        Quad piece = quad;
        if (rim.size.width > 0 && rim.size.height > 0 && cutTo(piece, rim)) queue(source, piece, blending);
    }
}

void GlRenderer::queue(const Texture* source, const Quad& quad, Blending blending) {
    const Rect bounds = quadBounds(quad);
    counts_.area += bounds.size.width * bounds.size.height;
    if (blending != Blending::Off) counts_.blendedArea += bounds.size.width * bounds.size.height;
    const int scissor = clipScissors_.empty() ? -1 : clipScissors_.back();

    // The cells that the quad's bounds touch, edges included, so that quads which share a pixel share a cell.
    const float cellWidth = visible_.size.width / kCellsX, cellHeight = visible_.size.height / kCellsY;
    const auto cell = [](float at, float size, int cells) {
        return static_cast<int>(std::clamp(std::floor(at / size), 0.0F, static_cast<float>(cells - 1)));
    };
    const int x0 = cell(bounds.minX() - visible_.minX(), cellWidth, kCellsX);
    const int x1 = cell(bounds.maxX() - visible_.minX(), cellWidth, kCellsX);
    const int y0 = cell(bounds.minY() - visible_.minY(), cellHeight, kCellsY);
    const int y1 = cell(bounds.maxY() - visible_.minY(), cellHeight, kCellsY);
    int latest = -1;  // the last batch drawn over any of the quad's cells
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) latest = std::max(latest, cells_[static_cast<std::size_t>(y * kCellsX + x)]);
    }
    // The last batch of the same kind, if it comes no earlier than that; a few batches back are enough to find it.
    constexpr int kLookBack = 64;
    int joined = -1;
    const int last = static_cast<int>(batches_.size()) - 1;
    for (int b = last; b >= std::max({latest, last - kLookBack, 0}); --b) {
        const Batch& batch = batches_[static_cast<std::size_t>(b)];
        if (batch.texture == source && batch.blending == blending && batch.scissor == scissor) {
            joined = b;
            break;
        }
    }
    if (joined < 0) {
        batches_.push_back({source, blending, scissor, 0, 0});
        joined = static_cast<int>(batches_.size()) - 1;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * kCellsX + x)] = joined;
    }
    vertices_.insert(vertices_.end(), std::begin(quad.corners), std::end(quad.corners));
    if (drawn_ != nullptr)
        drawn_->push_back(
            {quad, clips_.empty() ? std::nullopt : std::optional(clips_.back()), blending != Blending::Off});
    quadBatches_.push_back(static_cast<std::uint32_t>(joined));
    ++batches_[static_cast<std::size_t>(joined)].count;
    ++counts_.quads;
}

void GlRenderer::flush() {
    if (batches_.empty()) return;
    glUseProgram(program_);
    // Logical point to clip space: ((offset + p * scale) / window) * 2 - 1.
    const float w = static_cast<float>(windowWidth_), h = static_cast<float>(windowHeight_);
    glUniform4f(mappingUniform_, 2 * mapping_.scaleX / w, 2 * mapping_.scaleY / h, 2 * mapping_.offset.x / w - 1,
                2 * mapping_.offset.y / h - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // The quads in batch order, each batch's in the order they came.
    std::uint32_t next = 0;
    for (Batch& batch : batches_) {
        batch.first = next;
        next += batch.count;
    }
    ordered_.resize(vertices_.size());
    for (std::size_t q = 0; q < quadBatches_.size(); ++q) {
        Batch& batch = batches_[quadBatches_[q]];
        std::copy_n(vertices_.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                    ordered_.begin() + static_cast<std::ptrdiff_t>(batch.first) * 4);
        ++batch.first;
    }
    for (Batch& batch : batches_) batch.first -= batch.count;
    // A fresh store each time, so that the driver never waits for the last frame's draws to finish with the old one.
    const std::size_t bytes = ordered_.size() * sizeof(Vertex);
    vertexBufferSize_ = std::max(vertexBufferSize_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), ordered_.data());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    std::uint32_t window = 0;
    pointAttributesAt(window);
    for (const Batch& batch : batches_) {
        // Only this renderer's textures can be drawn, which are all premultiplied; others draw nothing.
        auto* texture = dynamic_cast<GlTexture*>(const_cast<Texture*>(batch.texture));
        const unsigned name = texture ? texture->glName() : 0;
        if (name == 0) continue;
        if (appliedBlending_ != batch.blending) {
            switch (batch.blending) {
                case Blending::Off: glDisable(GL_BLEND); break;
                case Blending::Normal:
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case Blending::Additive:
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_ONE, GL_ONE);
                    break;
            }
            appliedBlending_ = batch.blending;
        }
        applyScissor(batch.scissor);
        glBindTexture(GL_TEXTURE_2D, name);
        // The attributes point at a window of `kMaxQuads` quads, which the 16-bit indices reach; they move only when
        // a batch goes past it, which keeps the vertex layout the same from one draw to the next.
        for (std::uint32_t done = 0; done < batch.count;) {
            const std::uint32_t first = batch.first + done;
            if (first < window || first >= window + kMaxQuads) {
                window = first;
                pointAttributesAt(window);
            }
            const std::uint32_t quads = std::min<std::uint32_t>(batch.count - done, window + kMaxQuads - first);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(first - window) * 6 * sizeof(GLushort)));
            ++counts_.drawCalls;
            done += quads;
        }
    }
    clearQueue();
}

void GlRenderer::clearQueue() {
    batches_.clear();
    vertices_.clear();
    quadBatches_.clear();
    std::fill(cells_.begin(), cells_.end(), -1);
}

void GlRenderer::pointAttributesAt(std::uint32_t firstQuad) {
    const std::size_t start = static_cast<std::size_t>(firstQuad) * 4 * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(start + offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(start + offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(start + offsetof(Vertex, color)));
}

void GlRenderer::pushClip(const Rect& area) {
    clips_.push_back(clips_.empty() ? area : intersection(clips_.back(), area));
    const Rect& clip = clips_.back();
    // The logical rectangle in window pixels, through the same scale and letterbox offset as the drawing.
    const float x0 = mapping_.offset.x + clip.minX() * mapping_.scaleX;
    const float x1 = mapping_.offset.x + clip.maxX() * mapping_.scaleX;
    const float y0 = mapping_.offset.y + clip.minY() * mapping_.scaleY;
    const float y1 = mapping_.offset.y + clip.maxY() * mapping_.scaleY;
    const int left = static_cast<int>(std::lround(std::min(x0, x1)));
    const int bottom = static_cast<int>(std::lround(std::min(y0, y1)));
    const int right = static_cast<int>(std::lround(std::max(x0, x1)));
    const int top = static_cast<int>(std::lround(std::max(y0, y1)));
    scissors_.push_back({left, bottom, std::max(0, right - left), std::max(0, top - bottom)});
    clipScissors_.push_back(static_cast<int>(scissors_.size()) - 1);
}

void GlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    clipScissors_.pop_back();
}

void GlRenderer::applyScissor(int index) {
    if (index == appliedScissor_) return;
    appliedScissor_ = index;
    if (index < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Scissor& s = scissors_[static_cast<std::size_t>(index)];
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.x, s.y, s.width, s.height);
}

Image GlRenderer::readPixels() {
    flush();
    glDisable(GL_SCISSOR_TEST);
    appliedScissor_ = -1;
    Image image;
    image.width = windowWidth_;
    image.height = windowHeight_;
    const std::size_t row = static_cast<std::size_t>(windowWidth_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(windowHeight_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth_, windowHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < windowHeight_; ++y) {
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(windowHeight_ - 1 - y)));
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    image.premultiplied = image.opaque = true;
    return image;
}

bool GlRenderer::saveScreenshot(const std::string& path) {
    const auto png = encodePng(readPixels());
    if (!png || !writeFile(path, *png)) {
        logMessage("could not write screenshot: ", path);
        return false;
    }
    return true;
}

}  // namespace engine
