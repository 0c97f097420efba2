#pragma once

// The shaders that draw every quad, premultiplied pictures tinted by a colour that is multiplied on the way, and the
// indices that make each quad's four corners two triangles. The renderer draws with them, and the benchmark's plain
// GL side draws the same quads with them too.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The indices of `quads` quads of four corners each (bottom-left, bottom-right, top-left, top-right): two triangles
/// a quad. A 16-bit index reaches 16384 quads.
inline std::vector<std::uint16_t> quadIndices(std::size_t quads) {
    std::vector<std::uint16_t> indices;
    indices.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto first = static_cast<std::uint16_t>(q * 4);
        for (const int corner : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    return indices;
}

inline constexpr const char* kQuadVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 color;
uniform vec4 mapping;
varying vec2 uv;
varying vec4 tint;
void main() {
    gl_Position = vec4(position * mapping.xy + mapping.zw, 0.0, 1.0);
    uv = texCoord;
    tint = vec4(color.rgb * color.a, color.a);
}
)";

// Every texture of the renderer holds premultiplied colour (they are multiplied on loading), so the fragment work is
// one multiply; a shader this plain also keeps the fast paths of software rasterisers.
inline constexpr const char* kQuadFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 uv;
varying vec4 tint;
void main() {
    gl_FragColor = texture2D(picture, uv) * tint;
}
)";

}  // namespace engine
