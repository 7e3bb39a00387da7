/*
 * Keeps the points of lines and trails and simulates particles, leaving the drawing to whoever
 * reads them. A trail's Tick drops expired points and then records the object's position. A
 * particle system is seeded in Awake, started by Play and stepped by Tick, which moves the live
 * particles, removes the old ones and then emits new ones through Emit. The registrations at the
 * end expose the fields and some of the methods by name.
 */
#include "platform/render/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

void LineRenderer::SetPositionCount(int n) {
    positions.resize(static_cast<std::size_t>(std::max(0, n)));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)]
                                                 : glm::vec3(0.0f);
}

void TrailRenderer::Tick(double now) {
    // Drop points that have lived their time (oldest first).
    const double cutoff = now - static_cast<double>(time);
    // Points are appended in time order, so everything before the first live one has expired.
    auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.born > cutoff; });
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    const glm::vec3 pos = transform().position();
    // Distance is measured in x and y only, so movement in z adds no point. An emptied trail
    // records one even when the object stands still.
    if (points_.empty() || glm::length(glm::vec2(pos - points_.back().pos)) >= minVertexDistance)
        points_.push_back({pos, now});
}

void ParticleSystem::Awake() {
    // A fixed stream per emitter: the seed comes from the object's name, so runs repeat.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : gameObject().name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Setting the lowest bit keeps the state from being zero, which the shifts in Uniform would
    // never leave.
    rng_ = h | 1;
    if (playOnAwake) Play();
}

float ParticleSystem::Uniform() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    // Covers a Play that comes before Awake has seeded the generator.
    if (rng_ == 0) rng_ = 0x9e3779b97f4a7c15ull;
    playing_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = transform().position();
    const float base = std::atan2(direction.y, direction.x);
    const float spread = glm::radians(std::clamp(angle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const float a = Uniform() * 6.2831853f;
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands at
        // half the radius, which encloses a quarter of it.
        const float r = emitFromEdge ? radius : radius * std::sqrt(Uniform());
        p.pos = origin + glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
        const float dir = base + (Uniform() * 2.0f - 1.0f) * spread;
        p.vel = glm::vec2(std::cos(dir), std::sin(dir)) * startSpeed;
        particles_.push_back(p);
    }
}

void ParticleSystem::Tick(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos += glm::vec3(p.vel * dt, 0.0f);
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (!playing_) return;
    elapsed_ += dt;
    // Returns before emitting, so the step that reaches the duration adds no particles.
    if (!looping && elapsed_ >= duration) {
        playing_ = false;
        return;
    }
    emitDebt_ += rateOverTime * dt;
    // The fraction is carried over. At 10 per second and steps of 0.25 s the debt is 2.5, so 2 are
    // emitted; the next step reaches 3.0 and emits 3.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

RW_COMPONENT(LineRenderer) {
    RW_FIELD(positions);
    RW_FIELD(useWorldSpace);
    RW_FIELD(startWidth);
    RW_FIELD(endWidth);
    RW_FIELD(startColor);
    RW_FIELD(endColor);
    RW_FIELD(texture).NameOf(kSpriteNames);
    RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames);
    RW_FIELD(sortingOrder);
}

RW_COMPONENT(TrailRenderer) {
    RW_FIELD(time);
    RW_FIELD(startWidth);
    RW_FIELD(endWidth);
    RW_FIELD(startColor);
    RW_FIELD(endColor);
    RW_FIELD(minVertexDistance);
    RW_FIELD(emitting);
    RW_FIELD(texture).NameOf(kSpriteNames);
    RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames);
    RW_FIELD(sortingOrder);
    RW_OP(Clear);
}

RW_COMPONENT(ParticleSystem) {
    RW_FIELD(playOnAwake);
    RW_FIELD(looping);
    RW_FIELD(duration);
    RW_FIELD(rateOverTime);
    RW_FIELD(burstCount);
    RW_FIELD(maxParticles);
    RW_FIELD(lifetime);
    RW_FIELD(startSpeed);
    RW_FIELD(direction);
    RW_FIELD(angle);
    RW_FIELD(gravity);
    RW_FIELD(radius);
    RW_FIELD(emitFromEdge);
    RW_FIELD(startSize);
    RW_FIELD(endSize);
    RW_FIELD(startColor);
    RW_FIELD(endColor);
    RW_FIELD(sprite).NameOf(kSpriteNames);
    RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames);
    RW_FIELD(sortingOrder);
    RW_OP(Play);
    RW_OP(Stop);
    RW_OP(Clear);
    RW_OP(Emit);
}

}  // namespace rw
