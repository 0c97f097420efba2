// Sound on OpenAL, with MP3 decoding by mpg123. One lock guards every OpenAL call and the music stream, which a
// feeder thread tops up while the main thread plays effects.

#include "engine/audio/Audio.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/Mp3Stream.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Read once, when the device is first needed; changing it after that has no effect.
std::atomic<bool> deviceAllowed{true};

// Four buffers of a quarter second each: the feeder may be late by most of a second before the music breaks up.
constexpr int kMusicBuffers = 4;
constexpr int kMusicBufferMilliseconds = 250;
constexpr int kEffectSources = 16;
// Five looks in the time one buffer takes to play, so a used buffer is refilled soon after it
// ends.
constexpr auto kFeedInterval = std::chrono::milliseconds(50);

ALenum formatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The public methods that touch OpenAL take lock_, while the private helpers expect it to be held
// already, because the mutex is not recursive. The device, the sources and the feeder thread come
// into being together on the first sound that needs them. After shutdown, requests to play are
// ignored.
class OpenAlAudio final : public Audio {
public:
    ~OpenAlAudio() override { shutdown(); }

    void playMusic(std::string_view name, bool loop) override {
        std::unique_lock guard(lock_);
        if (closed_) return;
        // The old tune ends before the new one is looked up, so a missing or unreadable file
        // leaves silence.
        stopMusicLocked();
        const std::string path = resourcePath(name);
        if (!isReadableFile(path)) {
            logMissing("sound", name);
            return;
        }
        openDevice();
        if (context_ != nullptr) {
            music_ = Mp3Stream::open(path);
            if (!music_) {
                logMessage("audio: cannot decode ", name);
                return;
            }
            loop_ = loop;
            int queued = 0;
            // Fills the queue before playing; a tune shorter than the four buffers leaves some of
            // them unused.
            for (const ALuint buffer : musicBuffers_) {
                if (!fill(buffer)) break;
                alSourceQueueBuffers(musicSource_, 1, &buffer);
                ++queued;
            }
            if (queued > 0) alSourcePlay(musicSource_);
        }
        // Also reached without a device, so the name and the pause state follow the game's
        // requests even when nothing can be heard.
        musicName_ = name;
        paused_ = false;
    }

    void stopMusic() override {
        const std::scoped_lock guard(lock_);
        stopMusicLocked();
    }

    void pauseMusic() override {
        const std::scoped_lock guard(lock_);
        if (musicName_.empty()) return;
        // The feeder skips its work while this is set, so the queue stays as it is until the music
        // resumes.
        paused_ = true;
        if (context_ != nullptr) alSourcePause(musicSource_);
    }

    void resumeMusic() override {
        const std::scoped_lock guard(lock_);
        if (musicName_.empty() || !paused_) return;
        paused_ = false;
        if (context_ != nullptr && music_) alSourcePlay(musicSource_);
    }

    const std::string& musicName() const override { return musicName_; }
    bool isMusicPaused() const override { return paused_; }

    void playEffect(std::string_view name) override {
        const std::scoped_lock guard(lock_);
        if (closed_) return;
        const std::string path = resourcePath(name);
        if (!isReadableFile(path)) {
            // Logs a missing effect the first time only, since a game may ask for the same one
            // over and over.
            if (missedEffects_.emplace(name).second) logMissing("sound", name);
            return;
        }
        openDevice();
        // An effect asked for while muted is dropped, not played silently, so unmuting does not
        // bring in its tail.
        if (context_ == nullptr || muted_) return;
        const ALuint buffer = effectBuffer(std::string(name), path);
        if (buffer == 0) return;
        // A free source if there is one; otherwise the one that started longest ago gives way.
        ALuint source = 0;
        for (const ALuint each : effectSources_) {
            ALint state = 0;
            alGetSourcei(each, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) {
                source = each;
                break;
            }
        }
        if (source == 0) {
            source = effectSources_[nextEffect_];
            nextEffect_ = (nextEffect_ + 1) % kEffectSources;
            // OpenAL refuses a new buffer on a source that is playing, so it has to be stopped
            // first.
            alSourceStop(source);
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(source);
    }

    void stopAllEffects() override {
        const std::scoped_lock guard(lock_);
        if (context_ == nullptr) return;
        for (const ALuint source : effectSources_) alSourceStop(source);
    }

    void setMuted(bool muted) override {
        const std::scoped_lock guard(lock_);
        muted_ = muted;
        // Only the listener's gain changes: music runs on silently and is further along when the
        // sound returns.
        if (context_ != nullptr) alListenerf(AL_GAIN, muted ? 0.0F : 1.0F);
    }

    bool isMuted() const override { return muted_; }

    bool hasDevice() const override {
        const std::scoped_lock guard(lock_);
        return context_ != nullptr;
    }

    // Runs in two locked parts with the join between them. A second call finds closed_ set and
    // returns, so nothing is released twice.
    void shutdown() override {
        {
            const std::scoped_lock guard(lock_);
            if (closed_) return;
            closed_ = true;
            stopMusicLocked();
        }
        wake_.notify_all();
        // The lock must be free here: the feeder needs it to wake up and see closed_, and joining
        // while holding it would never end.
        if (feeder_.joinable()) feeder_.join();
        const std::scoped_lock guard(lock_);
        if (context_ == nullptr) return;
        for (const ALuint source : effectSources_) alSourceStop(source);
        // Sources go before buffers, because OpenAL will not delete a buffer that a source still
        // uses.
        alDeleteSources(kEffectSources, effectSources_.data());
        alDeleteSources(1, &musicSource_);
        alDeleteBuffers(kMusicBuffers, musicBuffers_.data());
        for (const auto& [name, buffer] : effectBuffers_) alDeleteBuffers(1, &buffer);
        effectBuffers_.clear();
        // A context has to be released as the current one before it can be destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
    }

private:
    // Opens the device on first need. Its absence is reported once and is no error.
    void openDevice() {
        if (triedDevice_) return;
        // Set before anything can fail, so a refused or missing device is not tried again with
        // every sound.
        triedDevice_ = true;
        if (!deviceAllowed.load()) return;
        device_ = alcOpenDevice(nullptr);
        if (device_ != nullptr) context_ = alcCreateContext(device_, nullptr);
        if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
            logMessage("audio: no sound device; the game goes on without sound");
            if (context_ != nullptr) alcDestroyContext(context_);
            if (device_ != nullptr) alcCloseDevice(device_);
            // A null context_ is what the other methods take to mean that there is no sound, so
            // both pointers are cleared on failure.
            context_ = nullptr;
            device_ = nullptr;
            return;
        }
        alGenSources(1, &musicSource_);
        alGenBuffers(kMusicBuffers, musicBuffers_.data());
        alGenSources(kEffectSources, effectSources_.data());
        // Muting may have been asked for before there was a listener to apply it to.
        alListenerf(AL_GAIN, muted_ ? 0.0F : 1.0F);
        // The caller still holds lock_, so the new thread waits until the present call has let go
        // of it.
        feeder_ = std::thread([this] { feed(); });
    }

    // Needs lock_ held. The source is stopped first, since its queue can be dropped only when it
    // is not playing.
    void stopMusicLocked() {
        musicName_.clear();
        paused_ = false;
        if (context_ == nullptr) return;
        alSourceStop(musicSource_);
        alSourcei(musicSource_, AL_BUFFER, 0);  // unqueues every buffer
        music_.reset();
    }

    // Decodes the next piece of music into `buffer`; false at the end of a tune that does not loop.
    bool fill(ALuint buffer) {
        if (!music_) return false;
        const auto count = static_cast<std::size_t>(music_->rate()) * static_cast<std::size_t>(music_->channels()) *
                           kMusicBufferMilliseconds / 1000;
        samples_.resize(count);
        std::size_t got = music_->read(samples_);
        // Reading nothing means the end of the tune; a looping one is rewound and read once more.
        // If that also gives nothing, the result is false, so an empty file cannot keep this going
        // for ever.
        if (got == 0 && loop_ && music_->rewind()) got = music_->read(samples_);
        if (got == 0) return false;
        // OpenAL copies the samples, so samples_ can be used again for the next buffer.
        alBufferData(buffer, formatOf(music_->channels()), samples_.data(),
                     static_cast<ALsizei>(got * sizeof(std::int16_t)), music_->rate());
        return true;
    }

    void feed() {
        std::unique_lock guard(lock_);
        while (!closed_) {
            // Waiting lets go of the lock, which gives the other thread its turn; shutdown cuts
            // the wait short. An early wake is harmless, as the state is checked again.
            wake_.wait_for(guard, kFeedInterval);
            if (closed_ || !music_ || paused_) continue;
            ALint processed = 0;
            alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(musicSource_, 1, &buffer);
                // When a tune that does not loop runs out, its buffers are not queued again, so
                // the queue drains and the music ends.
                if (fill(buffer)) alSourceQueueBuffers(musicSource_, 1, &buffer);
            }
            // The source stops by itself when the feeder was too late; start it again on what is queued.
            ALint state = 0;
            ALint queued = 0;
            alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
            alGetSourcei(musicSource_, AL_BUFFERS_QUEUED, &queued);
            // An empty queue means the tune is over, so only a source that still has buffers is
            // started again.
            if (state == AL_STOPPED && queued > 0) alSourcePlay(musicSource_);
        }
    }

    // Decodes the whole file on first use and keeps the result under the effect's name, so later
    // plays need no decoding. Returns 0 when nothing could be decoded.
    ALuint effectBuffer(const std::string& name, const std::string& path) {
        if (const auto found = effectBuffers_.find(name); found != effectBuffers_.end()) return found->second;
        ALuint buffer = 0;
        auto stream = Mp3Stream::open(path);
        if (stream) {
            std::vector<std::int16_t> all;
            std::array<std::int16_t, 8192> piece{};
            while (const std::size_t got = stream->read(piece))
                all.insert(all.end(), piece.begin(), piece.begin() + got);
            if (!all.empty()) {
                alGenBuffers(1, &buffer);
                alBufferData(buffer, formatOf(stream->channels()), all.data(),
                             static_cast<ALsizei>(all.size() * sizeof(std::int16_t)), stream->rate());
            }
        }
        if (buffer == 0) logMessage("audio: cannot decode ", name);
        effectBuffers_[name] = buffer;  // a bad file is tried once
        return buffer;
    }

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::thread feeder_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    // True after the first attempt, whether or not it succeeded.
    bool triedDevice_ = false;
    bool closed_ = false;
    bool muted_ = false;

    std::string musicName_;
    bool paused_ = false;
    bool loop_ = true;
    std::unique_ptr<Mp3Stream> music_;
    ALuint musicSource_ = 0;
    std::array<ALuint, kMusicBuffers> musicBuffers_{};
    // Kept between fills so that its memory is reused.
    std::vector<std::int16_t> samples_;

    // Holds 0 for a file that could not be decoded, which later plays skip without another log
    // line.
    std::unordered_map<std::string, ALuint> effectBuffers_;
    std::set<std::string, std::less<>> missedEffects_;
    std::array<ALuint, kEffectSources> effectSources_{};
    // The next source to take over when all are busy; it wraps from 15 to 0.
    int nextEffect_ = 0;
};

}  // namespace

Audio& Audio::instance() {
    static Immortal<OpenAlAudio> audio;
    return *audio;
}

// Has to be called before the first sound that needs the device.
void Audio::allowDevice(bool allowed) {
    deviceAllowed.store(allowed);
}

}  // namespace engine
