#pragma once

// Decodes an MP3 file a piece at a time into interleaved 16-bit samples.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Mp3Stream {
public:
    /// Null when the file is missing or holds no MP3 audio.
    static std::unique_ptr<Mp3Stream> open(const std::string& path);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    int rate() const { return rate_; }
    /// 1 or 2.
    int channels() const { return channels_; }

    /// Fills `samples` as far as it can; fewer at the end of the file, 0 after it or on an error.
    std::size_t read(std::span<std::int16_t> samples);
    bool rewind();

private:
    struct Handle;
    explicit Mp3Stream(Handle* handle) : handle_(handle) {}

    Handle* handle_;
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace engine
