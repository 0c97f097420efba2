#pragma once

// What nodes draw with: textured or plain quads on the logical screen, batched, with scissor clipping.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// A picture in video memory. It outlives a purge of the cache while something still holds it, and is uploaded again
/// after the GL surface is re-created.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Colour already multiplied by alpha, as the blending must know.
    virtual bool premultiplied() const = 0;
    /// No pixel is see-through, so it can be drawn without blending.
    virtual bool opaque() const = 0;
    /// The part of the picture that is not wholly clear, in texture coordinates (0..1, v down): what a renderer needs
    /// to draw of it. Empty when every pixel is clear; the whole picture unless the texture knows better.
    virtual Rect contentArea() const { return {0, 0, 1, 1}; }
    /// Every pixel of `contentArea` is opaque, so that part can be drawn without blending.
    virtual bool contentOpaque() const { return opaque(); }
    /// Where it came from, for the log.
    virtual const std::string& source() const = 0;
};

/// What a renderer needs to know of a picture to draw less of it: the part that is not wholly clear, in texture
/// coordinates (0..1, v down), empty when every pixel is clear; and whether every pixel of that part is opaque, so
/// that it can be drawn without blending.
struct Content {
    Rect area{0, 0, 1, 1};
    bool opaque = false;
    bool operator==(const Content&) const = default;
};

/// A rectangle of a texture, as a sheet names it.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    /// In texture pixels, top-left origin, as the sheet writes it; when rotated, the picture lies turned a quarter
    /// clockwise and `rect` gives the unrotated width and height.
    Rect rect;
    bool rotated = false;
    /// The trimmed picture's centre relative to the untrimmed one's, in pixels, y up.
    Point offset;
    Size originalSize;
    /// The sheet's name for the frame, or the path of an image file shown whole: what tools and logs call it.
    std::string name;
    /// The frame's own content, found once for the sheet; unknown for a frame given by hand, whose quads are cut to
    /// their texture's content instead.
    std::optional<Content> content;
};

struct Vertex {
    float x = 0, y = 0;  // logical screen
    float u = 0, v = 0;  // texture, 0..1, v down
    Color4 color;        // not premultiplied
};

/// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex corners[4];
};

enum class Blend { Normal, Additive };

/// What a frame took to draw.
struct FrameCounts {
    int drawCalls = 0;
    int quads = 0;
    /// The logical area of the drawn quads' bounding boxes, and of those drawn with blending.
    float area = 0;
    float blendedArea = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Queues a quad; a null texture draws plain colour. Quads with the same texture and blend are drawn together.
    virtual void drawQuad(const Texture* texture, const Quad& quad, Blend blend = Blend::Normal) = 0;
    /// The same for a quad that shows only a part of its texture whose content is known, such as a frame of a sheet.
    virtual void drawContentQuad(const Texture* texture, const Quad& quad, Blend blend, const Content& content) {
        (void)content;
        drawQuad(texture, quad, blend);
    }
    /// Clips what follows to `area` of the logical screen, within any clip already in force.
    virtual void pushClip(const Rect& area) = 0;
    virtual void popClip() = 0;
    /// The logical screen's part that the window shows, so that nodes outside it can be skipped.
    virtual Rect visibleArea() const = 0;
    /// Window pixels to a logical unit, so that text can be drawn sharp.
    virtual float pixelScale() const { return 1; }
    /// What the frame before this one took.
    virtual FrameCounts lastFrameCounts() const { return {}; }
};

}  // namespace engine
