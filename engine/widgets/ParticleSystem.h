#pragma once

// Particles thrown out from a point, pulled by gravity and by radial and tangential acceleration.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// Channels from 0 to 1.
struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

/// Each value with a variance is drawn from value ± variance, evenly.
struct ParticleConfig {
    /// Where live particles are kept. Free: on the screen, so that they stay where they were thrown when the
    /// emitter or its parents move. Relative: in the parent's space, so that they stay when the emitter moves in its
    /// parent and go along when the parent moves. Grouped: in the emitter's own space.
    enum class Positions { Free, Relative, Grouped };
    static constexpr float kEndless = -1;
    static constexpr float kSameAsStart = -1;

    int totalParticles = 0;
    /// Seconds of emission, or `kEndless`.
    float duration = kEndless;
    Positions positions = Positions::Free;
    Point gravity;
    /// Degrees, anticlockwise from the x axis.
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    Point sourcePosition, positionVariance;
    /// Seconds.
    float life = 0, lifeVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    /// `kSameAsStart` keeps each particle's starting size.
    float endSize = kSameAsStart, endSizeVariance = 0;
    /// Degrees, clockwise.
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    ParticleColor startColor, startColorVariance, endColor, endColorVariance;
    /// Particles a second; 0 takes the total divided by the life.
    float emissionRate = 0;
    Blend blend = Blend::Normal;
};

class ParticleSystem : public Node {
public:
    /// A null texture draws plain squares.
    static Ref<ParticleSystem> create(const ParticleConfig& config, std::shared_ptr<Texture> texture);

    ParticleSystem();
    bool init(const ParticleConfig& config, std::shared_ptr<Texture> texture);

    /// Takes the emitter off its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    /// Stops emitting; live particles run out their life.
    void stopSystem();
    /// Starts again from nothing.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    const ParticleConfig& config() const { return config_; }
    void setSeed(std::uint32_t seed) { random_ = seed == 0 ? 1 : seed; }

    void onEnter() override;
    void update(float seconds) override;
    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;

private:
    struct Particle {
        Point position;  // from where it was thrown, in the emitter's space
        Point start;     // the emitter's place when it was thrown, in the space `positions` names
        Point direction;
        float radial, tangential;
        ParticleColor color, colorDelta;
        float size, sizeDelta;
        float rotation, rotationDelta;
        float timeToLive;
    };

    void emit();
    /// Evenly from -1 to 1.
    float spread();
    Point emitterPlace() const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    std::uint32_t random_ = 0x2545F491;
    bool active_ = true;
    bool autoRemove_ = false;
};

}  // namespace engine
