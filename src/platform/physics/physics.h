// 2D physics: bodies, contact shapes, contacts and line tests, on Box2D.
//
// Components
//   Body         a dynamic or kinematic body on its object (`isKinematic` may change at run time).
//   BoxShape     a box `size` at `offset`, trigger or solid; CircleShape the same with `radius`.
//                Shapes scale, turn and mirror with their object. A shape joins the Body of its own
//                object or of the nearest ancestor carrying one (a child shape moves with its
//                parent's body); a shape with no Body above it sits on a static body that follows
//                its object's transform. The component's enabled flag switches a shape on and off.
//
// Contacts are found by the step and delivered right after it, ends before begins, to the
// components of both shapes' objects (the shape's own object, not the body's object above it):
// OnTriggerEnter / OnTriggerExit when either shape is a trigger, OnCollisionEnter /
// OnCollisionExit otherwise (platform/contact.h). Only active and enabled components hear them:
// a component switched off misses what happens meanwhile and hears the ends of contacts that
// began before. Pairings:
//   - a trigger touches any shape on another body, whatever the two bodies are: dynamic,
//     kinematic or static (Box2D itself pairs only shapes where one body is dynamic; the rest
//     are found here), so a bodiless trigger moved by code still meets the static ground;
//     static shapes of one object tree (a target and its bodiless weapon) never meet each other;
//   - two solid shapes make a collision when at least one is on a dynamic body.
// Shapes on one body never touch each other. The layer matrix of data/physics.json decides which
// object layers touch at all. Switching a shape (or its object) off ends its contacts (exits
// reach the side still active); switching it on again, even in the same frame, makes new begins
// at the next step. Switching `isKinematic` keeps the contacts that still touch and may still
// collide (no second begin). A destroyed object's contacts end when the destroy is carried out
// (end of frame): the other side receives its exits, the destroyed side receives nothing; until
// then nothing new begins with it (an arrow removed by its first hit meets no second enemy, also
// within one step). Of a pair, the older shape's object hears first.
//
// Moving: code that moves an object through its Transform setters teleports the body before the
// next step; the step writes positions (and rotations, unless `fixedRotation`) back without
// counting as a code move. Velocities set by code are used by the next step. AddForce acts over
// the next fixed step only (velocity change = force / mass x step; ignored on a kinematic body);
// the impulse form changes the velocity at once. The step length is engine.time.fixedDeltaTime
// ("fixedStep" in data/engine.json, 0.02 s by default; "maxStepsPerFrame" caps the steps of one
// long frame and drops the backlog). Box2D moves a body at most 2 units a step (100 units a
// second at the default step) and clips faster velocities to that, also in the velocity read
// back. Nothing the game drives by velocity or force comes near it (its missiles are moved by
// code, which teleports and is not clipped); a faster mover needs a shorter step.
//
// data/physics.json (read when the data loads; a missing file keeps the defaults: gravity
// (0, -9.81), layer 0 "Default", every layer touching every other):
//   {"format": 1, "gravity": [0, -9.81],
//    "layers": {"Ground": 8, "DeadEnemy": 9},    // names of object layers (0 to 31)
//    "onlyTouch": {"DeadEnemy": ["Ground"]},     // these layers touch the listed ones only
//    "neverTouch": [["Hero", "HeroAttack"]]}     // pairs that do not touch
// Layers are written by name or number. A pair of layers touches only when both sides allow it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/contact.h"
#include "platform/engine.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;
struct b2Vec2;

namespace rw {

class PhysicsWorld;

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

// data/physics.json: gravity, layer names and which layers touch.
struct PhysicsSettings {
    glm::vec2 gravity{0.0f, -9.81f};
    std::vector<std::string> layerNames = std::vector<std::string>(kLayerCount);
    std::uint32_t touches[kLayerCount];  // bit j of touches[i]: layers i and j touch (symmetric)
    PhysicsSettings();
    int LayerIndex(const std::string& name) const;  // -1 when unknown
};

enum class ForceMode { Force, Impulse };

class Body final : public Component {
  public:
    ~Body() override;

    bool isKinematic = false;      // moved only by code and by its velocity; no gravity or forces
    glm::vec2 velocity{0.0f};      // world units per second, read back after each step
    float angularVelocity = 0.0f;  // degrees per second
    float gravityScale = 1.0f;
    float mass = 1.0f;
    float drag = 0.0f;  // linear damping
    float angularDrag = 0.05f;
    bool fixedRotation = false;

    // Force: spread over the next fixed step. Impulse: velocity += impulse / mass now.
    void AddForce(glm::vec2 force, ForceMode mode = ForceMode::Force);
    void SetKinematic(bool on) { isKinematic = on; }
    glm::vec2 position() const;  // the object's world position (x, y)

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    glm::vec2 pendingForce_{0.0f};
    glm::vec2 sentVelocity_{0.0f};  // velocity as the last sync or step left it
    float sentAngular_ = 0.0f;
    float sentMass_ = -1.0f;
    glm::vec2 syncedPos_{0.0f};  // Box2D pose after the last sync, to see whether the step moved it
    float syncedAngle_ = 0.0f;
    std::uint32_t poseStamp_ = 0;  // transform change counts (self to root) at the last sync
    bool massDirty_ = true;
    bool retyped_ = false;  // switched between dynamic and kinematic by this step's sync
    bool registered_ = false;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec2 offset{0.0f};  // in the object's own (scaled) space
    float friction = 0.4f;
    float bounciness = 0.0f;

    // The Body this shape moves with (null: static or not yet placed by a step).
    Body* attachedBody() const { return fixture_ ? hostBody_ : nullptr; }
    bool IsTouching(const Collider& other) const;
    int layer() const { return layer_; }  // the object layer the physics last saw

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    enum class Kind { Box, Circle };
    explicit Collider(Kind kind) : kind_(kind) {}
    Kind kind_;

  private:
    friend class PhysicsWorld;
    friend class BoxShape;
    friend class CircleShape;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* host_ = nullptr;        // the Box2D body holding fixture_
    Body* hostBody_ = nullptr;      // its Body component, null for a static host
    std::uint32_t shapeId_ = 0;     // new for every fixture made, so a restart is a new contact
    std::uint32_t shapeStamp_ = 0;  // transform change counts the fixture was built from
    glm::vec4 builtFields_{0.0f};   // offset, size / radius the fixture was built from
    bool builtTrigger_ = false;
    bool moved_ = false;  // built, reshaped or moved since contacts were last found
    int layer_ = 0;
    bool registered_ = false;
    std::size_t index_ = 0;  // in the world's list
};

class BoxShape final : public Collider {
  public:
    BoxShape() : Collider(Kind::Box) {}
    glm::vec2 size{1.0f, 1.0f};
};

class CircleShape final : public Collider {
  public:
    CircleShape() : Collider(Kind::Circle) {}
    float radius = 0.5f;
};

// The first shape met by a line test.
struct LineHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the shape's object
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float fraction = 0.0f;  // 0 at the start of the line, 1 at its end
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld final : public System {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    static PhysicsWorld* Of(Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

    // The first shape on the line from a to b whose object's layer is in `layerMask`; a shape
    // holding `a` is hit at fraction 0. Triggers count unless `hitTriggers` is false.
    LineHit LineTest(glm::vec2 a, glm::vec2 b, std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 g);
    bool LayersTouch(int a, int b) const;
    void SetLayersTouch(int a, int b, bool touch);  // existing contacts are checked again
    int LayerIndex(const std::string& name) const { return settings_.LayerIndex(name); }
    std::uint32_t LayerMask(const std::vector<std::string>& names) const;

    // Live contact pairs (tests and dumps).
    std::size_t ContactCount() const { return pairs_.size(); }

    void FixedStep(float dt) override;
    void OnObjectDestroying(GameObject& go) override;
    void OnSceneUnloaded() override;

    // Component bookkeeping (Body and Collider call these).
    void Add(Body& b);
    void Remove(Body& b);
    void Add(Collider& c);
    void Remove(Collider& c);
    void EndContactsOf(Collider& c);

  private:
    struct StaticHost {
        b2Body* body = nullptr;
        int shapes = 0;
    };
    struct Pair {
        Ref<Collider> a, b;
        Ref<GameObject> objA, objB;
        Ref<GameObject> bodyA, bodyB;  // objects owning the bodies (the shape's own for static)
        bool trigger = false;
        glm::vec2 point{0.0f};
        glm::vec2 normal{0.0f};  // from a towards b
        std::uint32_t stamp = 0;
    };
    class Filter;

    void NewWorld(const b2Vec2& gravity);
    void Sync();
    void SyncBody(Body& b);
    void ApplyMass(Body& b);
    void SyncCollider(Collider& c);
    void DestroyFixture(Collider& c);
    void DestroyBody(Body& b);
    b2Body* StaticHostFor(GameObject& go, glm::vec2 pos, float angle);
    void ReleaseStaticHost(b2Body* host);
    void WriteBack();
    void FindContacts();
    // A pair touching in this step; `solid` is its Box2D contact, null for a trigger pair.
    void Touching(const b2Fixture& a, const b2Fixture& b, b2Contact* solid);
    void Deliver(const Pair& p, bool begin);

    PhysicsSettings settings_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::unordered_map<GameObject*, StaticHost> statics_;
    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<std::uint64_t> begun_;
    std::uint32_t stamp_ = 0;
    std::uint32_t nextShapeId_ = 1;
};

// The sum of the transform change counts from `go` up to the root: grows whenever code moves,
// turns, scales or re-parents the object or one of its ancestors.
std::uint32_t PoseStamp(const GameObject& go, const GameObject* stopAfter = nullptr);

}  // namespace rw
