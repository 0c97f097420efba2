/*
 * Decodes an MP3 through an mpg123 handle that one stream owns from opening to destruction.
 * Opening fixes the output to signed 16-bit samples and reads the format up front, so rate and
 * channel count are known before the first read. Reads then continue from the decoder's own
 * position, which rewinding moves back to the start.
 */
#include "engine/audio/Mp3Stream.h"

#include <mutex>

#include <mpg123.h>

namespace engine {

struct Mp3Stream::Handle {
    mpg123_handle* decoder = nullptr;
};

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path) {
    static std::once_flag once;
    // Library setup must run once before the first handle is made, even when two threads open
    // streams together.
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        mpg123_init();
#endif
    });
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (decoder == nullptr) return nullptr;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every standard rate, mono or stereo, always as signed 16-bit samples.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Asking for the format makes the decoder look for a first frame, so a file without MP3 audio
    // fails here and not during playback.
    if (mpg123_open(decoder, path.c_str()) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        mpg123_delete(decoder);
        return nullptr;
    }
    auto stream = std::unique_ptr<Mp3Stream>(new Mp3Stream(new Handle{decoder}));
    stream->rate_ = static_cast<int>(rate);
    stream->channels_ = channels;
    return stream;
}

Mp3Stream::~Mp3Stream() {
    mpg123_close(handle_->decoder);
    mpg123_delete(handle_->decoder);
    delete handle_;
}

std::size_t Mp3Stream::read(std::span<std::int16_t> samples) {
    std::size_t filled = 0;
    while (filled < samples.size()) {
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_->decoder, samples.data() + filled,
                                       (samples.size() - filled) * sizeof(std::int16_t), &bytes);
        // Counts single samples, not stereo pairs: 4608 bytes add 2304, which is 1152 per channel.
        // Bytes that arrive together with an end or error result are still counted.
        filled += bytes / sizeof(std::int16_t);
        // A format change mid-file keeps the format that was forced; anything else but more data ends the read.
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK || bytes == 0) break;
    }
    return filled;
}

bool Mp3Stream::rewind() {
    return mpg123_seek(handle_->decoder, 0, SEEK_SET) >= 0;
}

}  // namespace engine
