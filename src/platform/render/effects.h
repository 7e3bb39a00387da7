// Lines, trails and particles. All are world items sorted like sprites (sprite_renderer.h).
// Widths and sizes are world units; textures are sprite names from data/art ("" = plain colour).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace rw {

// A polyline through `positions` (world space, or the object's local space when useWorldSpace is
// false), its width going from startWidth to endWidth, the texture stretched along its length.
class LineRenderer final : public Component {
  public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    std::string texture;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const glm::vec3& p);  // ignored out of range
    glm::vec3 GetPosition(int index) const;
};

// A ribbon behind a moving object: while `emitting`, the object's position is recorded (after
// LateUpdate) whenever it has moved minVertexDistance; each point lives `time` seconds, its
// width and colour going from start to end over its life. A detached trail stays and fades.
class TrailRenderer final : public Component {
  public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    std::string texture;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Clear() { points_.clear(); }
    struct Point {
        glm::vec3 pos{0.0f};
        double born = 0.0;
    };
    const std::vector<Point>& points() const { return points_; }
    // Render system: records and ages points.
    void Tick(double now);

  private:
    std::vector<Point> points_;
};

// A simple particle emitter: particles start inside a circle of `radius` around the object (or on
// its rim when emitFromEdge), fly at startSpeed in a random direction within `angle` degrees of
// `direction`, fall with gravity (world units/s^2), and blend size and colour from start to end
// over `lifetime`. Emission: `rateOverTime` per second while playing, `burstCount` at each Play;
// a non-looping system stops emitting after `duration` seconds. Random draws come from the
// system's own generator, never the game's. Simulated in world space on game time.
class ParticleSystem final : public Component {
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.0f;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 500;
    float lifetime = 1.0f;
    float startSpeed = 1.0f;
    glm::vec2 direction{0.0f, 1.0f};
    float angle = 180.0f;  // half-spread in degrees; 180 = any direction
    float gravity = 0.0f;
    float radius = 0.0f;  // emission shape (the fog widens it every frame)
    bool emitFromEdge = false;
    float startSize = 0.2f;
    float endSize = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string sprite = "builtin/circle";
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Play();   // starts (or restarts the duration of) emission and fires the burst
    void Stop();   // stops emitting; live particles finish
    void Clear();  // removes live particles
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return particles_.size(); }

    struct Particle {
        glm::vec3 pos{0.0f};
        glm::vec2 vel{0.0f};
        float age = 0.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    // Render system: advances the simulation by dt seconds.
    void Tick(float dt);

  private:
    float Uniform();  // [0, 1)
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint64_t rng_ = 0;
};

}  // namespace rw
