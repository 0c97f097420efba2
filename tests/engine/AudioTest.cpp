/*
 * Tests the MP3 decoder and the sound player on files it makes itself, encoding a sine tone with
 * LAME into a scratch folder. The decoder tests compare rate, channels and length with what was
 * encoded and try files that hold no MP3. The player tests share one process-wide Audio instance,
 * so each picks its OpenAL back end through the environment before the first sound, and only the
 * first of them in a process runs. What the player complains about is read from a captured log.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <lame/lame.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Mp3Stream.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "support/Scratch.h"

namespace {

using engine::Audio;
using engine::Mp3Stream;

// Writes `seconds` of a 440 Hz tone as an MP3 file.
void writeTone(const std::string& path, double seconds, int rate, int channels) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame, 7);
    // A failed ASSERT leaves this function only; the calling test goes on without the file.
    ASSERT_GE(lame_init_params(lame), 0);
    // Samples for each channel: 0.5 s at 44100 Hz gives 22050.
    const int frames = static_cast<int>(seconds * rate);
    std::vector<short> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = static_cast<short>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    // LAME may need up to 1.25 bytes a sample plus 7200. Two bytes a sample stay above that: 22050
    // samples get 51300 bytes.
    std::vector<unsigned char> out(frames * 2 + 7200);
    // The same samples serve as left and right, so a stereo file carries the tone on both sides.
    int size = lame_encode_buffer(lame, left.data(), left.data(), frames, out.data(), static_cast<int>(out.size()));
    ASSERT_GE(size, 0);
    // The encoder holds back its last samples until it is flushed; without this the end of the
    // tone would be missing.
    size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    lame_close(lame);
    ASSERT_TRUE(engine::writeFile(path, std::string_view(reinterpret_cast<const char*>(out.data()), size)));
}

TEST(Mp3Stream, DecodesAToneAndRewinds) {
    const support::ScratchFolder scratch("mp3");
    const std::string folder = scratch.path();
    struct Case {
        int rate;
        int channels;
    };
    for (const Case each : {Case{44100, 2}, Case{22050, 1}}) {
        SCOPED_TRACE(each.rate);
        const std::string path = folder + "/tone.mp3";
        writeTone(path, 0.5, each.rate, each.channels);
        auto stream = Mp3Stream::open(path);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->rate(), each.rate);
        EXPECT_EQ(stream->channels(), each.channels);

        // A read counts samples of all channels together, which is why the length below is divided
        // by the channels as well as the rate.
        std::vector<std::int16_t> piece(4096);
        std::size_t total = 0;
        while (const std::size_t got = stream->read(piece)) total += got;
        const double seconds = static_cast<double>(total) / each.channels / each.rate;
        // An MP3 frame lasts about 26 ms at both rates, so the tolerance is roughly three frames.
        EXPECT_NEAR(seconds, 0.5, 0.08);  // the encoder pads the ends a little
        EXPECT_EQ(stream->read(piece), 0U);
        ASSERT_TRUE(stream->rewind());
        // A full piece is expected although one MP3 frame yields just 2304 samples here in stereo
        // and 576 in mono, so a read has to join several frames.
        EXPECT_EQ(stream->read(piece), piece.size());
    }
}

TEST(Mp3Stream, RefusesWhatIsNoMp3) {
    const support::ScratchFolder scratch("mp3-bad");
    const std::string folder = scratch.path();
    // The letter's byte, 0x61, can never form the 0xFF that starts an MP3 frame.
    ASSERT_TRUE(engine::writeFile(folder + "/text.mp3", std::string(3000, 'a')));
    ASSERT_TRUE(engine::writeFile(folder + "/empty.mp3", ""));
    EXPECT_FALSE(Mp3Stream::open(folder + "/text.mp3"));
    EXPECT_FALSE(Mp3Stream::open(folder + "/empty.mp3"));
    EXPECT_FALSE(Mp3Stream::open(folder + "/absent.mp3"));
}

// The device is opened once a process and the sound, once shut down, stays silent, so each of these tests sets the
// back end up before the first sound and steps aside when another test of the same process got there first.
bool soundTaken = false;

// True for the first caller in the process and false from then on, as the exchange sets the flag
// while reading it. Both player tests get to run only if each has a process of its own.
bool firstToTheSound() {
    return !std::exchange(soundTaken, true);
}

struct Captured {
    std::vector<std::string> lines;
    Captured() {
        // The sink keeps a pointer to this object, so the destructor has to take it out again.
        engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~Captured() { engine::setLogSink({}); }
    // Counts lines, not occurrences: a line holding the text twice counts once.
    int count(std::string_view part) const {
        int found = 0;
        for (const auto& line : lines) found += line.find(part) != std::string::npos ? 1 : 0;
        return found;
    }
};

TEST(Audio, CarriesOnWithoutADevice) {
    if (!firstToTheSound()) GTEST_SKIP() << "another test of this process used the sound first";
    setenv("ALSOFT_DRIVERS", "no-such-back-end", 1);
    const support::ScratchFolder scratch("audio-none");
    const std::string folder = scratch.path();
    writeTone(folder + "/home.mp3", 0.2, 22050, 1);
    engine::setResourceRoot(folder + "/");
    Captured log;

    Audio& audio = Audio::instance();
    audio.playMusic("home.mp3");
    // Asked only after playing, since the first sound is what opens the device.
    if (audio.hasDevice()) GTEST_SKIP() << "a sound device opened all the same";
    EXPECT_EQ(audio.musicName(), "home.mp3");
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    audio.playEffect("home.mp3");
    audio.playEffect("hit.mp3");
    // Played twice on purpose: the missing file must be reported once.
    audio.playEffect("hit.mp3");
    audio.setMuted(true);
    EXPECT_TRUE(audio.isMuted());
    audio.playMusic("battlebg.mp3");
    // A missing track leaves no name behind, not even that of the track before it.
    EXPECT_EQ(audio.musicName(), "");
    audio.stopMusic();

    EXPECT_EQ(log.count("no sound device"), 1);
    EXPECT_EQ(log.count("missing sound: hit.mp3"), 1);
    EXPECT_EQ(log.count("missing sound: battlebg.mp3"), 1);
    audio.shutdown();
    // The file exists, so the empty name below comes from the shutdown alone.
    audio.playMusic("home.mp3");
    EXPECT_EQ(audio.musicName(), "");
}

TEST(AudioThreads, StreamsLoopingMusicBesideEffects) {
    if (!firstToTheSound()) GTEST_SKIP() << "another test of this process used the sound first";
    // The null back end mixes in real time and throws the sound away, so the stream is fed as on a phone.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const support::ScratchFolder scratch("audio-null");
    const std::string folder = scratch.path();
    writeTone(folder + "/background.mp3", 0.3, 44100, 2);
    writeTone(folder + "/hit.mp3", 0.1, 22050, 1);
    engine::setResourceRoot(folder + "/");
    Captured log;

    Audio& audio = Audio::instance();
    audio.playMusic("background.mp3");
    if (!audio.hasDevice()) GTEST_SKIP() << "no device could be opened";
    // Twenty rounds of 40 ms last at least 0.8 s, so the 0.3 s track has to start over at least
    // twice meanwhile.
    for (int i = 0; i < 20; ++i) {
        audio.playEffect("hit.mp3");  // more than there are sources
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    audio.pauseMusic();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio.resumeMusic();
    audio.playMusic("background.mp3", false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(audio.musicName(), "background.mp3");
    audio.shutdown();
    // Counted after the shutdown, so that complaints made while shutting down are included.
    EXPECT_EQ(log.count("audio:"), 0);
}

}  // namespace
