/*
 * Synthesises short mono clips as float samples and writes them as MP3 files. writeSound asks
 * music or hit for a buffer; these size it first and let pluck and drum mix into it by adding, so
 * overlapping notes sum and may pass 1.0. Only afterwards does writeSound scale the whole clip by
 * its peak, convert it to 16 bits and encode it. The random source is built from the style's name
 * and passed through by reference, so adding or moving one draw changes what follows it in that
 * clip.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

#include "Random.h"

namespace pack {

namespace {

// Samples per second for the synthesis and for both the encoder's input and output, so that times
// in seconds and sample indexes stay in step.
constexpr int kRate = 22050;

/// A plucked string: a few harmonics that fade, the upper ones faster.
void pluck(std::vector<float>& out, double start, double frequency, double length, double loudness) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    // A note that runs past the buffer is cut there, so callers need not fit lengths exactly;
    // `start` must not be negative.
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double sample = 0;
        for (int h = 1; h <= 4; ++h) {
            // Harmonic h is weighted by 1 / (0.8 h²) and fades at 2.5 + 1.8 h per second: 4.3 for
            // the first, 9.7 for the fourth.
            sample += std::sin(2 * M_PI * frequency * h * t) * std::exp(-t * (2.5 + h * 1.8)) / (h * h * 0.8);
        }
        // The volume rises over the first 1/400 second, about 55 samples.
        const double attack = std::min(1.0, t * 400);
        out[first + i] += static_cast<float>(sample * loudness * attack);
    }
}

/// A skin drum: a falling pitch with a burst of noise.
void drum(std::vector<float>& out, double start, double pitch, double loudness, Random& random) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(0.35 * kRate);
    double phase = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch changes with each sample, so the phase is summed step by step instead of
        // computed from t. It starts at 2.5 times `pitch` and settles on it: 70 falls from 175 Hz
        // towards 70 Hz.
        phase += 2 * M_PI * pitch * (1 + 1.5 * std::exp(-t * 30)) / kRate;
        // The noise fades at 60 per second against 9 for the tone, so it colours only the stroke
        // itself.
        const double noise = (random.uniform() * 2 - 1) * std::exp(-t * 60) * 0.4;
        out[first + i] += static_cast<float>((std::sin(phase) * std::exp(-t * 9) + noise) * loudness);
    }
}

std::vector<float> music(const std::string& style) {
    // A pentatonic scale over two octaves; each style has its tempo, root and rhythm.
    const double steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const bool battle = style == "battle";
    const bool calm = style == "calm";
    const double beat = battle ? 0.22 : calm ? 0.42 : 0.32;
    const double root = battle ? 146.8 : calm ? 196.0 : 220.0;
    const int bars = battle ? 8 : 6;
    const int beatsPerBar = 8;
    // The extra 1.5 seconds let the last notes ring out: battle has 0.22 * 8 * 8 = 14.08 seconds
    // of beats and a buffer of 15.58.
    const double seconds = beat * beatsPerBar * bars + 1.5;
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    Random random("music " + style);
    int note = 4;
    for (int b = 0; b < bars * beatsPerBar; ++b) {
        const double t = b * beat;
        const bool strong = b % 4 == 0;
        if (random.uniform() < (strong ? 0.95 : 0.65)) {
            // The melody wanders from its previous note; the clamp keeps the index inside the ten
            // entries of `steps`.
            note = std::clamp(note + random.below(5) - 2, 0, 9);
            pluck(out, t, root * std::pow(2.0, steps[note] / 12), beat * 3, 0.28);
        }
        // One bass note a bar, an octave below the root. The index runs 0, 2, 4 and starts over,
        // giving 0, 4 and 9 semitones.
        if (b % beatsPerBar == 0)
            pluck(out, t, root / 2 * std::pow(2.0, steps[(b / beatsPerBar) % 3 * 2] / 12), 2.5, 0.3);
        // Outside battle the drum falls on every fourth beat. Battle adds about 40 percent of the
        // other beats, and only those draw a random number here.
        if (battle || b % 2 == 0) {
            if (strong || (battle && random.uniform() < 0.4))
                drum(out, t, battle ? 70 : 90, battle ? 0.45 : 0.25, random);
        }
    }
    return out;
}

std::vector<float> hit(const std::string& style) {
    std::vector<float> out(static_cast<std::size_t>(0.3 * kRate));
    Random random("hit " + style);
    if (style == "clash") {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double ring = std::sin(2 * M_PI * 1850 * t) * 0.4 + std::sin(2 * M_PI * 2730 * t) * 0.3;
            out[i] =
                static_cast<float>((ring + (random.uniform() * 2 - 1) * 0.5 * std::exp(-t * 40)) * std::exp(-t * 14));
        }
    } else {
        // Any style other than "clash" is a drum, and any but "slap" gets the low pitch. The
        // drum's 0.35 seconds are cut at the buffer's 0.3.
        drum(out, 0, style == "slap" ? 180 : 85, 0.9, random);
    }
    return out;
}

}  // namespace

bool writeSound(const std::string& path, const std::string& style, bool isMusic, std::string& error) {
    std::vector<float> samples = isMusic ? music(style) : hit(style);
    // The floor keeps a silent clip from dividing by zero and a nearly silent one from being blown
    // up to full volume.
    float peak = 0.01f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    std::vector<short> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Fade the last tenth of a second so that a loop restarts without a click.
        const double tail = std::min(1.0, static_cast<double>(samples.size() - i) / (0.1 * kRate));
        // Dividing by the peak keeps the sample within -1 to 1, so the result stays within about
        // 26213 and fits a short.
        pcm[i] = static_cast<short>(samples[i] / peak * 0.8 * tail * 32767);
    }
    lame_t lame = lame_init();
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return false;
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, isMusic ? 64 : 48);
    lame_set_quality(lame, 5);
    // With the tag on, LAME reserves a first frame that has to be filled in after encoding; the
    // buffer here is written out once, front to back.
    lame_set_bWriteVbrTag(lame, 0);
    // LAME's worst case for one call is 1.25 bytes a sample plus 7200; the second 7200 leaves room
    // for the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 * 2);
    int size = -1;
    if (lame_init_params(lame) >= 0) {
        size = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
        if (size >= 0) {
            // The encoder holds back its last frames until the flush, which must append behind the
            // bytes already there.
            const int tail = lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
            size = tail >= 0 ? size + tail : -1;
        }
    }
    // Closed before the result is looked at, so that the failure path releases the encoder too.
    lame_close(lame);
    if (size < 0) {
        error = "cannot encode " + path;
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written =
        file && std::fwrite(mp3.data(), 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
    // Closing writes out what is still buffered and can fail by itself; it stands first in the
    // condition so that it also runs after a failed write.
    if (file) written = std::fclose(file) == 0 && written;
    if (!written) error = "cannot write " + path;
    return written;
}

}  // namespace pack
