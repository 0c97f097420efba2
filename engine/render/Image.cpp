#include "engine/render/Image.h"

#include <atomic>
#include <cstring>

#include <png.h>
#include <turbojpeg.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<bool> pvrPremultiplied{false};

// Larger than any texture a phone takes; a header that claims more is broken, and must not cost that much memory.
constexpr std::uint32_t kMaxSide = 8192;

bool tooLarge(std::uint64_t width, std::uint64_t height) {
    return width > kMaxSide || height > kMaxSide;
}

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

void markOpaque(Image& image) {
    image.opaque = true;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] != 255) {
            image.opaque = false;
            return;
        }
    }
}

std::optional<Image> decodePng(std::string_view bytes, std::string_view name) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        logMessage("bad image: ", name, ": ", png.message);
        return std::nullopt;
    }
    if (tooLarge(png.width, png.height)) {
        logMessage("bad image: ", name, ": too large");
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        logMessage("bad image: ", name, ": ", png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    markOpaque(image);
    premultiply(image);
    return image;
}

std::uint32_t readBigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The header through libpng, which checks it as the decoding will; then the chunks walked to the closing one, so
// that a file cut short is found now rather than when it is first drawn.
std::optional<ImageHeader> inspectPng(std::string_view bytes, std::string_view name) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        logMessage("bad image: ", name, ": ", png.message);
        return std::nullopt;
    }
    const ImageHeader header{static_cast<int>(png.width), static_cast<int>(png.height)};
    const bool huge = tooLarge(png.width, png.height);
    png_image_free(&png);
    if (huge) {
        logMessage("bad image: ", name, ": too large");
        return std::nullopt;
    }
    // Each chunk: its length, four letters of type, the data and a checksum.
    constexpr std::size_t kSignature = 8, kFraming = 12;
    for (std::size_t at = kSignature; bytes.size() - at >= kFraming;) {
        const std::uint64_t length = readBigEndian(bytes, at);
        if (length > bytes.size() - at - kFraming) break;
        if (bytes.substr(at + 4, 4) == "IEND") return header;
        at += kFraming + static_cast<std::size_t>(length);
    }
    logMessage("bad image: ", name, ": cut short");
    return std::nullopt;
}

std::optional<Image> decodeJpeg(std::string_view bytes, std::string_view name) {
    tjhandle decoder = tjInitDecompress();
    if (!decoder) return std::nullopt;
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    Image image;
    bool ok = tjDecompressHeader3(decoder, data, bytes.size(), &width, &height, &subsampling, &colourSpace) == 0 &&
              width > 0 && height > 0;
    const bool huge = ok && tooLarge(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (ok && !huge) {
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        // A warning, such as a file that ends early, fails the picture too: half of it is not the picture.
        ok = tjDecompress2(decoder, data, bytes.size(), image.pixels.data(), width, 0, height, TJPF_RGBA, 0) == 0;
    }
    if (huge) {
        logMessage("bad image: ", name, ": too large");
        ok = false;
    } else if (!ok) {
        logMessage("bad image: ", name, ": ", tjGetErrorStr2(decoder));
    }
    tjDestroy(decoder);
    if (!ok) return std::nullopt;
    image.opaque = true;
    image.premultiplied = true;
    return image;
}

// The header through the decoder; then the end-of-image marker looked for after the last start of a scan. Inside a
// scan's data every 0xff byte is followed by 0 or a restart marker, so the markers cannot be mistaken for pixels,
// and a thumbnail's own end marker comes before the picture's scans.
std::optional<ImageHeader> inspectJpeg(std::string_view bytes, std::string_view name) {
    tjhandle decoder = tjInitDecompress();
    if (!decoder) return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    const bool ok = tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        &width, &height, &subsampling, &colourSpace) == 0 &&
                    width > 0 && height > 0;
    if (!ok) logMessage("bad image: ", name, ": ", tjGetErrorStr2(decoder));
    tjDestroy(decoder);
    if (!ok) return std::nullopt;
    if (tooLarge(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
        logMessage("bad image: ", name, ": too large");
        return std::nullopt;
    }
    const std::size_t lastScan = bytes.rfind("\xff\xda");
    const std::size_t end = bytes.rfind("\xff\xd9");
    if (lastScan == std::string_view::npos || end == std::string_view::npos || end < lastScan) {
        logMessage("bad image: ", name, ": cut short");
        return std::nullopt;
    }
    return ImageHeader{width, height};
}

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);  // the files are little-endian, as are the machines we run on
    return value;
}

// Two headers exist. The older one (52 bytes, "PVR!" at 44) keeps its format in the low byte of its flags, 0x12
// being 8-bit RGBA, and says nothing of alpha. The newer one starts "PVR\3", gives the channel order and bit
// widths as its pixel format and has a flag for premultiplied colour.
struct PvrHeader {
    std::uint32_t width = 0, height = 0;
    std::size_t dataStart = 0;
    bool premultiplied = false;
};

std::optional<PvrHeader> readPvrHeader(std::string_view bytes, std::string_view name) {
    auto fail = [&](std::string_view why) -> std::optional<PvrHeader> {
        logMessage("bad image: ", name, ": ", why);
        return std::nullopt;
    };
    PvrHeader header;
    header.premultiplied = pvrPremultiplied;
    if (startsWith(bytes, "PVR\x03")) {
        if (bytes.size() < 52) return fail("header cut short");
        const std::uint32_t flags = readU32(bytes, 4);
        const std::string_view format = bytes.substr(8, 8);
        if (format != std::string_view("rgba\x08\x08\x08\x08", 8)) return fail("not uncompressed 32-bit RGBA");
        header.height = readU32(bytes, 24);
        header.width = readU32(bytes, 28);
        header.premultiplied = (flags & 0x02) != 0;
        header.dataStart = 52 + static_cast<std::size_t>(readU32(bytes, 48));
    } else {
        if (bytes.size() < 52) return fail("header cut short");
        if ((readU32(bytes, 16) & 0xff) != 0x12 || readU32(bytes, 24) != 32) return fail("not uncompressed 32-bit");
        header.height = readU32(bytes, 4);
        header.width = readU32(bytes, 8);
        header.dataStart = readU32(bytes, 0);
    }
    if (header.width == 0 || header.height == 0 || tooLarge(header.width, header.height)) return fail("bad size");
    const std::size_t size = std::size_t{header.width} * header.height * 4;
    if (header.dataStart > bytes.size() || bytes.size() - header.dataStart < size) return fail("pixels cut short");
    return header;
}

std::optional<Image> decodePvr(std::string_view bytes, std::string_view name) {
    const auto header = readPvrHeader(bytes, name);
    if (!header) return std::nullopt;
    const std::size_t size = std::size_t{header->width} * header->height * 4;
    Image image;
    image.width = static_cast<int>(header->width);
    image.height = static_cast<int>(header->height);
    image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header->dataStart),
                        bytes.begin() + static_cast<std::ptrdiff_t>(header->dataStart + size));
    markOpaque(image);
    image.premultiplied = header->premultiplied;
    premultiply(image);
    return image;
}

bool isPvr(std::string_view bytes) {
    return startsWith(bytes, "PVR\x03") || (bytes.size() >= 48 && bytes.substr(44, 4) == "PVR!");
}

}  // namespace

void premultiply(Image& image) {
    if (image.premultiplied) return;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned alpha = image.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * alpha + 127) / 255);
        }
    }
    image.premultiplied = true;
}

namespace {

enum class Format { Png, Jpeg, Pvr };

// The format that the first bytes name; nothing, with one log line, for any other.
std::optional<Format> formatOf(std::string_view bytes, std::string_view name) {
    if (startsWith(bytes, "\x89PNG")) return Format::Png;
    if (startsWith(bytes, "\xff\xd8\xff")) return Format::Jpeg;
    if (isPvr(bytes)) return Format::Pvr;
    logMessage("bad image: ", name, ": not PNG, JPEG or PVR");
    return std::nullopt;
}

// What `read` makes of the whole file at `path`; nothing, with one log line, when the file cannot be read.
template <typename Read>
auto readWholeFile(const std::string& path, Read read) -> decltype(read(std::string_view{}, path)) {
    const auto bytes = readFile(path);
    if (!bytes) {
        logMissing("image", path);
        return std::nullopt;
    }
    return read(*bytes, path);
}

}  // namespace

std::optional<Image> decodeImage(std::string_view bytes, std::string_view name) {
    const auto format = formatOf(bytes, name);
    if (!format) return std::nullopt;
    switch (*format) {
        case Format::Png: return decodePng(bytes, name);
        case Format::Jpeg: return decodeJpeg(bytes, name);
        case Format::Pvr: return decodePvr(bytes, name);
    }
    return std::nullopt;
}

std::optional<Image> loadImage(const std::string& path) {
    return readWholeFile(path, decodeImage);
}

std::optional<ImageHeader> inspectImage(std::string_view bytes, std::string_view name) {
    const auto format = formatOf(bytes, name);
    if (!format) return std::nullopt;
    switch (*format) {
        case Format::Png: return inspectPng(bytes, name);
        case Format::Jpeg: return inspectJpeg(bytes, name);
        case Format::Pvr: {
            const auto header = readPvrHeader(bytes, name);
            if (!header) return std::nullopt;
            return ImageHeader{static_cast<int>(header->width), static_cast<int>(header->height)};
        }
    }
    return std::nullopt;
}

std::optional<ImageHeader> inspectImageFile(const std::string& path) {
    return readWholeFile(path, inspectImage);
}

void setPvrPremultiplied(bool premultiplied) {
    pvrPremultiplied = premultiplied;
}

std::optional<std::string> encodePng(const Image& source) {
    Image image = source;
    if (image.premultiplied) {
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
            const unsigned alpha = image.pixels[i + 3];
            if (alpha == 0 || alpha == 255) continue;
            for (std::size_t c = 0; c < 3; ++c) {
                image.pixels[i + c] =
                    static_cast<std::uint8_t>(std::min(255U, (image.pixels[i + c] * 255 + alpha / 2) / alpha));
            }
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    if (image.opaque) {
        // Drop the alpha bytes in place.
        std::size_t out = 0;
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
            image.pixels[out++] = image.pixels[i];
            image.pixels[out++] = image.pixels[i + 1];
            image.pixels[out++] = image.pixels[i + 2];
        }
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

}  // namespace engine
