#pragma once

// Pictures in memory: decoding image files and writing PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Four bytes a pixel (red, green, blue, alpha), rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// Colour already multiplied by alpha.
    bool premultiplied = false;
    /// No pixel is see-through.
    bool opaque = false;
};

/// Decodes PNG, JPEG or uncompressed 32-bit PVR by the file's leading bytes. Colour comes out multiplied by alpha
/// whatever the file held. Gives nothing, with one log line naming `name`, when the bytes are cut short or of another
/// format.
std::optional<Image> decodeImage(std::string_view bytes, std::string_view name);

/// Reads and decodes a file; an absent one is logged as missing.
std::optional<Image> loadImage(const std::string& path);

/// What a picture's file tells without decoding its pixels.
struct ImageHeader {
    int width = 0;
    int height = 0;
};

/// The size of a PNG, JPEG or uncompressed 32-bit PVR whose header is sound and whose data runs whole to its end, read
/// without decoding a pixel. Gives nothing, with one log line naming `name`, where `decodeImage` would fail on a bad
/// header or bytes cut short; only damage inside the compressed pixels themselves is left for the decoding to find.
std::optional<ImageHeader> inspectImage(std::string_view bytes, std::string_view name);

/// Reads a file and inspects it; an absent one is logged as missing.
std::optional<ImageHeader> inspectImageFile(const std::string& path);

/// Whether the colour of PVR files whose header does not say is already multiplied by alpha; off at the start.
void setPvrPremultiplied(bool premultiplied);

/// A PNG of the image, with straight alpha, or nothing when libpng refuses it.
std::optional<std::string> encodePng(const Image& source);

/// Multiplies colour by alpha in place.
void premultiply(Image& image);

}  // namespace engine
