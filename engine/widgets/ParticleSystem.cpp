/*
 * Simulates short-lived squares and draws each as a turned, tinted quad. Once the node enters the
 * scene, update runs on the schedule: it first emits what the elapsed time calls for, then ages
 * and moves the live particles. Start values and rates of change are fixed at emission, so update
 * only adds them up. Stopping halts emission alone, and draw goes on until the list is empty.
 */
#include "engine/widgets/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/FrameGeometry.h"

namespace engine {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

float clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

// Clamping first keeps drifted channels in range: 1.2 becomes 255, and 0.5 rounds to 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255));
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(const ParticleConfig& config, std::shared_ptr<Texture> texture) {
    return makeNode<ParticleSystem>(config, std::move(texture));
}

ParticleSystem::ParticleSystem() = default;

bool ParticleSystem::init(const ParticleConfig& config, std::shared_ptr<Texture> texture) {
    if (config.totalParticles <= 0) return false;
    config_ = config;
    if (config_.emissionRate <= 0) {
        // A total of 100 with a life of 2 seconds gives 50 a second, which keeps about the full
        // number alive. A life of 0 gives rate 0, and update then emits nothing.
        config_.emissionRate = config_.life > 0 ? static_cast<float>(config_.totalParticles) / config_.life : 0;
    }
    texture_ = std::move(texture);
    // Emission stops at this total, so the list never has to grow beyond the space reserved here.
    particles_.reserve(static_cast<std::size_t>(config_.totalParticles));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The 32-bit state divided by 2 to the 31st gives 0 to 2, less 1: a state of 2147483648 yields 0.
// A state of 0 would stay 0 for good, which is why setSeed replaces it.
float ParticleSystem::spread() {
    // xorshift32: enough for sparks, and the same sequence on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_) / 2147483648.0F - 1;
}

// Read once at emission and again at each draw; the difference is how far the emitter has moved
// since. Grouped gives the origin both times, so its particles follow the emitter.
Point ParticleSystem::emitterPlace() const {
    switch (config_.positions) {
        case ParticleConfig::Positions::Free: return convertToWorldSpace({0, 0});
        case ParticleConfig::Positions::Relative: return getPosition();
        case ParticleConfig::Positions::Grouped: break;
    }
    return {};
}

// Each spread() call advances the shared random state, so adding, dropping or reordering calls
// changes the pattern that a given seed gives.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    p.position = {c.sourcePosition.x + c.positionVariance.x * spread(),
                  c.sourcePosition.y + c.positionVariance.y * spread()};
    p.start = emitterPlace();
    p.timeToLive = std::max(0.0F, c.life + c.lifeVariance * spread());
    // Divides the changes below, so a life of 0 must not reach them. Such a particle is removed in
    // the same update that emitted it.
    const float life = std::max(p.timeToLive, 1e-6F);

    auto colour = [&](const ParticleColor& base, const ParticleColor& variance) {
        return ParticleColor{clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
                             clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
    };
    p.color = colour(c.startColor, c.startColorVariance);
    const ParticleColor end = colour(c.endColor, c.endColorVariance);
    // Changes are per second: a channel going from 1 to 0 over 2 seconds gets -0.5.
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0F, c.startSize + c.startSizeVariance * spread());
    // Without an end size, sizeDelta keeps the zero it was initialised with.
    if (c.endSize != ParticleConfig::kSameAsStart) {
        const float endSize = std::max(0.0F, c.endSize + c.endSizeVariance * spread());
        p.sizeDelta = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVariance * spread();
    const float endSpin = c.endSpin + c.endSpinVariance * spread();
    p.rotationDelta = (endSpin - p.rotation) / life;

    const float angle = (c.angle + c.angleVariance * spread()) * kRadians;
    const float speed = c.speed + c.speedVariance * spread();
    p.direction = Point{std::cos(angle), std::sin(angle)} * speed;
    p.radial = c.radialAcceleration + c.radialAccelerationVariance * spread();
    p.tangential = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    particles_.push_back(p);
}

void ParticleSystem::update(float seconds) {
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1 / config_.emissionRate;
        emitCounter_ += seconds;
        // At 50 a second the interval is 0.02, so a step of 0.05 emits two particles and carries
        // about 0.01 into the next step.
        while (static_cast<int>(particles_.size()) < config_.totalParticles && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        // While the system is full, waiting time is capped at one interval, so it does not build
        // up into a burst when places come free.
        if (static_cast<int>(particles_.size()) >= config_.totalParticles)
            emitCounter_ = std::min(emitCounter_, interval);
        elapsed_ += seconds;
        if (config_.duration != ParticleConfig::kEndless && elapsed_ > config_.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= seconds;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put because the particle moved here has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float length = std::hypot(p.position.x, p.position.y);
        // A particle exactly at the origin has no outward direction, so gravity alone acts on it.
        const Point radial = length > 0 ? p.position * (1 / length) : Point{};
        // The outward direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Point tangential{-radial.y, radial.x};
        const Point acceleration = radial * p.radial + tangential * p.tangential + config_.gravity;
        p.direction = p.direction + acceleration * seconds;
        p.position = p.position + p.direction * seconds;
        p.color.r += p.colorDelta.r * seconds;
        p.color.g += p.colorDelta.g * seconds;
        p.color.b += p.colorDelta.b * seconds;
        p.color.a += p.colorDelta.a * seconds;
        p.size = std::max(0.0F, p.size + p.sizeDelta * seconds);
        p.rotation += p.rotationDelta * seconds;
        ++i;
    }
    // Kept as the last step, so that no member is touched after the emitter has left its parent.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (particles_.empty() || opacity == 0) return;
    const Point here = emitterPlace();
    const std::array<Point, 4> uv = {Point{0, 1}, Point{1, 1}, Point{0, 0}, Point{1, 0}};
    for (const Particle& p : particles_) {
        // Particles thrown from an earlier place of the emitter stay there.
        const Point centre = p.position + (p.start - here);
        const float half = p.size / 2;
        const float turn = -p.rotation * kRadians;  // clockwise
        // Half the side is folded into both terms, so the corners below are a square's corners
        // already turned and scaled.
        const float cosine = std::cos(turn) * half, sine = std::sin(turn) * half;
        const std::array<Point, 4> corners = {
            centre + Point{-cosine + sine, -sine - cosine}, centre + Point{cosine + sine, sine - cosine},
            centre + Point{-cosine - sine, -sine + cosine}, centre + Point{cosine - sine, sine + cosine}};
        // The node's opacity scales alpha alone: 128 at opacity 128 gives 64.
        const Color4 color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                           static_cast<std::uint8_t>(toByte(p.color.a) * opacity / 255)};
        renderer.drawQuad(texture_.get(), makeQuad(world, corners, uv, color), config_.blend);
    }
}

}  // namespace engine
