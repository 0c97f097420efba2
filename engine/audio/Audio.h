#pragma once

// The game's sound: one streamed, looping background-music channel and any number of overlapping effects.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Names are looked up under the resource root. Without a sound device everything goes on silently: the device is
/// missed once in the log and each call keeps its bookkeeping, so the game cannot tell the difference.
/// Calls come on the main thread; the music is fed from a thread of the engine's own.
class Audio {
public:
    static Audio& instance();

    /// Before first use: false keeps the device closed, as a host without sound wants.
    static void allowDevice(bool allowed);

    virtual ~Audio() = default;

    /// Replaces the music, from the start. A missing or unreadable file is logged and leaves silence.
    virtual void playMusic(std::string_view name, bool loop = true) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Music is playing or paused, under this name; empty when none.
    virtual const std::string& musicName() const = 0;
    virtual bool isMusicPaused() const = 0;

    /// Starts an effect over whatever is playing. Decoded once per name and kept.
    virtual void playEffect(std::string_view name) = 0;
    virtual void stopAllEffects() = 0;

    /// Silences music and effects alike; the music goes on where it is, unheard.
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    /// Whether a device was opened.
    virtual bool hasDevice() const = 0;
    /// Stops everything and closes the device; later calls are ignored.
    virtual void shutdown() = 0;
};

}  // namespace engine
