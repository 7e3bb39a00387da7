/*
 * Mirrors the game's Body and Collider components into a Box2D world, steps it and copies the
 * results back. Registration only lists a component; its Box2D object is made by the next Sync,
 * which also pushes over whatever code changed since. FixedStep runs Sync, the Box2D step,
 * WriteBack and FindContacts in that order, and LineTest runs Sync too, so it sees current
 * positions. The sent, synced and built fields on the components remember what was last exchanged
 * with Box2D, which is how a change by code is told from a result of the step. Shapes with no Body
 * above them share one counted static body per object, kept in statics_.
 */
#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/box2d_glue.h"

namespace rw {

using namespace physics_detail;

namespace {

// World units. It is the smallest box side before scaling, the smallest circle radius after
// scaling, and half the side of the square that stands in for a flattened box.
constexpr float kMinExtent = 0.01f;

// World pose of an object as a 2D body sees it: position and angle in radians.
void PoseOf(const GameObject& go, glm::vec2& pos, float& angle) {
    const glm::vec3 p = go.transform.position();
    pos = {p.x, p.y};
    angle = glm::radians(go.transform.EulerZ());
}

// The owner pointer is a Body for dynamic and kinematic bodies but a GameObject for static hosts,
// so code reading the user data back must know which kind of body it holds.
b2Body* NewBody(b2World& world, b2BodyType type, glm::vec2 pos, float angle, const void* owner) {
    b2BodyDef d;
    d.type = type;
    d.position = B2(pos);
    d.angle = angle;
    d.userData.pointer = reinterpret_cast<std::uintptr_t>(owner);
    return world.CreateBody(&d);
}

// Undoes the host's pose: subtract its position, then turn by minus its angle. With a host at (2,
// 0) turned 90 degrees, the world point (2, 1) gives d = (0, 1) and comes out as (1, 0).
glm::vec2 IntoHost(glm::vec2 world, glm::vec2 hostPos, float hostAngle) {
    const glm::vec2 d = world - hostPos;
    const float c = std::cos(-hostAngle), s = std::sin(-hostAngle);
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

}  // namespace

// The object stopAfter is itself counted before the walk ends. With counts 2, 3 and 5 from child
// to root, the full sum is 10, and stopping after the middle object gives 5. Callers compare
// stamps only for equality, so unsigned wrap does no harm.
std::uint32_t PoseStamp(const GameObject& go, const GameObject* stopAfter) {
    std::uint32_t sum = 0;
    for (const GameObject* o = &go; o; o = o->parent()) {
        sum += o->transform.changeCount;
        if (o == stopAfter) break;
    }
    return sum;
}

// Layer matrix for the pairs Box2D itself finds (the manual pass checks the same matrix).
class PhysicsWorld::Filter final : public b2ContactFilter {
  public:
    explicit Filter(const PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return ca && cb && w_.LayersTouch(ca->layer(), cb->layer());
    }

  private:
    // A reference, not a copy, so changes made by SetLayersTouch are seen at the next filter call.
    const PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine) {
    // The world works on its own copy: layer changes at run time do not alter the loaded data.
    // Without loaded settings the defaults of PhysicsSettings stay.
    if (const PhysicsSettings* s = engine.data().Get<PhysicsSettings>("physics")) settings_ = *s;
    filter_ = std::make_unique<Filter>(*this);
    NewWorld(B2(settings_.gravity));
}

void PhysicsWorld::NewWorld(const b2Vec2& gravity) {
    world_ = std::make_unique<b2World>(gravity);
    // Sleeping bodies skip contact updates, which would hide triggers moved onto them.
    world_->SetAllowSleeping(false);
    // Box2D keeps this as a raw pointer, so filter_ must exist before NewWorld runs and outlive
    // the world. It does: filter_ is declared before world_ and is therefore destroyed after it.
    world_->SetContactFilter(filter_.get());
}

// A scene with nothing physical kept from the last one starts on a world without history: Box2D's
// order of pairs and contacts follows the order its proxies were handed out in, and the shape ids
// order the contacts delivered, so a battle plays the same whatever scenes came before it (a
// replay starts it from the village, the player may have fought ten battles first).
void PhysicsWorld::OnSceneUnloaded() {
    // Ids and stamps may restart only when nothing holds an old one. A single surviving shape or
    // pair could otherwise share its id or key with a new one.
    if (!bodies_.empty() || !colliders_.empty() || !statics_.empty() || !pairs_.empty()) return;
    if (world_->GetBodyCount() != 0) return;
    // Takes the current gravity rather than the loaded value, so a SetGravity call outlives the
    // change of scene.
    NewWorld(world_->GetGravity());
    begun_.clear();
    stamp_ = 0;
    nextShapeId_ = 1;
}

PhysicsWorld::~PhysicsWorld() {
    // Components still registered (engine tear-down) must not reach into the dead world.
    for (Body* b : bodies_) {
        // Pointers are only dropped here; the Box2D world frees its bodies and fixtures itself
        // when world_ is destroyed right after.
        b->body_ = nullptr;
        b->world_ = nullptr;
        b->registered_ = false;
    }
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->host_ = nullptr;
        c->world_ = nullptr;
        c->registered_ = false;
    }
}

glm::vec2 PhysicsWorld::gravity() const {
    return G(world_->GetGravity());
}
void PhysicsWorld::SetGravity(glm::vec2 g) {
    world_->SetGravity(B2(g));
}

bool PhysicsWorld::LayersTouch(int a, int b) const {
    // A layer outside 0 to 31 touches nothing; the check also keeps the array index and the shift
    // in range.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (settings_.touches[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersTouch(int a, int b, bool touch) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (touch) {
        settings_.touches[a] |= 1u << b;
        settings_.touches[b] |= 1u << a;
    } else {
        settings_.touches[a] &= ~(1u << b);
        settings_.touches[b] &= ~(1u << a);
    }
    // Box2D does not ask the filter again about a contact it already has until the fixture is
    // flagged, so every built shape on either layer is.
    for (Collider* c : colliders_)
        if (c->fixture_ && (c->layer_ == a || c->layer_ == b)) c->fixture_->Refilter();
}

std::uint32_t PhysicsWorld::LayerMask(const std::vector<std::string>& names) const {
    std::uint32_t mask = 0;
    // Unknown names are skipped without notice, and a list with no known name gives 0, a mask with
    // which LineTest hits nothing. With Ground as layer 8, {"Ground"} gives 1 << 8 = 256.
    for (const auto& n : names)
        if (const int i = settings_.LayerIndex(n); i >= 0) mask |= 1u << i;
    return mask;
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::Add(Body& b) {
    if (b.registered_) return;
    b.world_ = this;
    b.registered_ = true;
    b.massDirty_ = true;
    bodies_.push_back(&b);
}

// Shapes that rode on this body stay registered without a fixture. The next Sync places them
// again, on a Body further up or on a static host.
void PhysicsWorld::Remove(Body& b) {
    if (!b.registered_) return;
    DestroyBody(b);
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    b.registered_ = false;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.registered_) return;
    c.world_ = this;
    c.registered_ = true;
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.registered_) return;
    DestroyFixture(c);
    // The last entry fills the gap, so removal takes constant time but does not keep the order.
    // Removing A from [A, B, C] leaves [C, B], with C's index_ now 0. When c is itself the last
    // entry, the assignments change nothing.
    Collider* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.registered_ = false;
}

void PhysicsWorld::DestroyBody(Body& b) {
    if (!b.body_) return;
    // Destroying a Box2D body frees its fixtures too, so each shape must let go of its pointers
    // first, while the list can still be walked.
    for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) {
        Collider* c = ColliderOf(f);
        c->fixture_ = nullptr;
        c->host_ = nullptr;
        c->hostBody_ = nullptr;
    }
    world_->DestroyBody(b.body_);
    b.body_ = nullptr;
}

void PhysicsWorld::DestroyFixture(Collider& c) {
    if (!c.fixture_) return;
    b2Body* host = c.host_;
    host->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    c.host_ = nullptr;
    if (c.hostBody_) {
        // Box2D recomputes a body's mass from fixture densities when a fixture goes, and these are
        // all 0 here. The flag makes the next Sync put the component's mass back.
        c.hostBody_->massDirty_ = true;
    } else {
        ReleaseStaticHost(host);
    }
    c.hostBody_ = nullptr;
}

// Counts one shape per call, so it must be called exactly once for each fixture created;
// DestroyFixture gives the count back through ReleaseStaticHost.
b2Body* PhysicsWorld::StaticHostFor(GameObject& go, glm::vec2 pos, float angle) {
    StaticHost& h = statics_[&go];
    if (!h.body) h.body = NewBody(*world_, b2_staticBody, pos, angle, &go);
    ++h.shapes;
    return h.body;
}

// For static hosts only, since the user data is read as a GameObject. The body goes with its last
// shape.
void PhysicsWorld::ReleaseStaticHost(b2Body* host) {
    auto* go = reinterpret_cast<GameObject*>(host->GetUserData().pointer);
    auto it = statics_.find(go);
    if (it == statics_.end()) return;
    if (--it->second.shapes <= 0) {
        world_->DestroyBody(it->second.body);
        statics_.erase(it);
    }
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    // WriteBack comes before FindContacts so that contact handlers find objects where the step
    // left them. The handlers run after Box2D's step has returned, when bodies and fixtures may be
    // created or destroyed again.
    Sync();
    world_->Step(dt, 8, 3);
    WriteBack();
    FindContacts();
}

// The order matters: a shape attaches only to a Body whose Box2D body exists, so bodies go first,
// and masses go last because building or reshaping a shape marks its body's mass dirty.
void PhysicsWorld::Sync() {
    for (Body* b : bodies_) SyncBody(*b);
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (Body* b : bodies_)
        if (b->massDirty_ && b->body_) ApplyMass(*b);
}

void PhysicsWorld::SyncBody(Body& b) {
    GameObject& go = b.gameObject();
    const std::uint32_t stamp = PoseStamp(go);
    const b2BodyType type = b.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    glm::vec2 pos;
    float angle = 0.0f;
    PoseOf(go, pos, angle);
    if (!b.body_) {
        b.body_ = NewBody(*world_, type, pos, angle, &b);
        b.poseStamp_ = stamp;
        // NaN compares unequal to everything, itself included, so the velocity test below is sure
        // to pass for a new body.
        b.sentVelocity_ = glm::vec2(std::nanf(""));  // force the first velocity through
        b.massDirty_ = true;
    } else {
        // Moved by code, through the setters (the stamp) or by writing the fields directly (the
        // pose no longer matches what the last step wrote back): teleport the body.
        constexpr float kMovedByCode = 1e-4f;
        const glm::vec2 bodyPos = G(b.body_->GetPosition());
        // The remainder compares angles modulo a full turn: Box2D's angle grows without limit, so
        // a body at 370 degrees matches an object at 10. The tolerance absorbs rounding from the
        // trip through the parent's matrix.
        const bool moved =
            stamp != b.poseStamp_ || glm::distance(pos, bodyPos) > kMovedByCode ||
            std::fabs(std::remainder(angle - b.body_->GetAngle(), 2.0f * b2_pi)) > kMovedByCode;
        if (moved) b.body_->SetTransform(B2(pos), angle);
        b.poseStamp_ = stamp;
    }
    b2Body& body = *b.body_;
    if (body.GetType() != type) {
        // Box2D resets the mass on a type change, hence massDirty_. retyped_ stays set until
        // FindContacts has used it, even if a LineTest syncs in between.
        body.SetType(type);
        b.massDirty_ = true;
        b.retyped_ = true;
    }
    // Only a value code has changed is sent; otherwise the body keeps what Box2D worked out.
    // WriteBack sets both fields alike, so a difference here means code wrote velocity since.
    if (b.velocity != b.sentVelocity_) body.SetLinearVelocity(B2(b.velocity));
    if (b.angularVelocity != b.sentAngular_) body.SetAngularVelocity(glm::radians(b.angularVelocity));
    b.sentVelocity_ = b.velocity;
    b.sentAngular_ = b.angularVelocity;
    body.SetGravityScale(b.gravityScale);
    body.SetLinearDamping(std::max(0.0f, b.drag));
    body.SetAngularDamping(std::max(0.0f, b.angularDrag));
    if (body.IsFixedRotation() != b.fixedRotation) {
        body.SetFixedRotation(b.fixedRotation);
        b.massDirty_ = true;
    }
    if (b.mass != b.sentMass_) b.massDirty_ = true;
    if (b.pendingForce_ != glm::vec2(0.0f)) {
        // Box2D holds the force until its next step, so clearing the pending sum keeps a second
        // Sync before that step from adding it twice. On a kinematic body the force is dropped,
        // not saved.
        if (type == b2_dynamicBody) body.ApplyForceToCenter(B2(b.pendingForce_), true);
        b.pendingForce_ = glm::vec2(0.0f);
    }
    // Taken after any teleport, so WriteBack sees only motion made by the step itself.
    b.syncedPos_ = G(body.GetPosition());
    b.syncedAngle_ = body.GetAngle();
}

// Mass is the component's, not the shapes' density: spread it over the solid shapes so the
// centre and the turning inertia still follow their geometry.
void PhysicsWorld::ApplyMass(Body& b) {
    b.massDirty_ = false;
    b.sentMass_ = b.mass;
    const float mass = std::max(b.mass, 1e-4f);
    float area = 0.0f, inertia = 0.0f;
    glm::vec2 centre(0.0f);
    for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        // With density 1 the mass returned is the area, and the inertia is about the body's
        // origin, which is what SetMassData expects. A centred 2 x 1 box has area 2 and inertia
        // 0.833; at mass 6 both scale by 3, giving inertia 2.5.
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        inertia += md.I;
        centre += md.mass * G(md.center);
    }
    b2MassData out;
    if (area > 1e-9f) {
        out.mass = mass;
        out.center = B2(centre / area);
        out.I = inertia * (mass / area);
    } else {
        out.mass = mass;
        out.center = b2Vec2(0.0f, 0.0f);
        // With no solid shape there is no geometry to measure, so a nominal inertia keeps the body
        // able to turn.
        out.I = mass * 0.1f;
    }
    b.body_->SetMassData(&out);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    GameObject& go = c.gameObject();
    Body* body = nullptr;
    for (GameObject* o = &go; o && !body; o = o->parent())
        if (Body* b = o->GetComponent<Body>(); b && b->registered_ && b->body_) body = b;
    // Dropping the fixture here leads to a rebuild below under a new shape id. Pair keys are made
    // from those ids, so old contacts end and new ones begin.
    if (c.fixture_ && c.hostBody_ != body) DestroyFixture(c);
    if (c.fixture_ && c.builtTrigger_ != c.isTrigger) DestroyFixture(c);  // a new kind of contact

    // Clamped because the layer is used as an array index and as a shift count, also in LineTest.
    const int layer = std::clamp(go.layer, 0, kLayerCount - 1);
    if (layer != c.layer_) {
        c.layer_ = layer;
        if (c.fixture_) c.fixture_->Refilter();
    }

    glm::vec4 fields(c.offset, 0.0f, 0.0f);
    if (c.kind_ == Collider::Kind::Box) {
        const glm::vec2 s = static_cast<BoxShape&>(c).size;
        fields.z = s.x;
        fields.w = s.y;
    } else {
        fields.z = static_cast<CircleShape&>(c).radius;
    }
    const GameObject& hostObject = body ? body->gameObject() : go;
    // Under a Body the count stops at the body's object: moves further up shift shape and body
    // together, while the body object's own scale still matters. A static shape counts up to the
    // root, since its host must follow every ancestor.
    const std::uint32_t stamp = PoseStamp(go, body ? &hostObject : nullptr);
    if (c.fixture_) {
        if (c.fixture_->GetFriction() != c.friction) c.fixture_->SetFriction(c.friction);
        if (c.fixture_->GetRestitution() != c.bounciness) c.fixture_->SetRestitution(c.bounciness);
        if (stamp == c.shapeStamp_ && fields == c.builtFields_) return;
    }

    c.moved_ = true;
    // The shape in the host body's frame: corners through the object's full world matrix (scale,
    // mirroring, turns of the chain), back through the host's position and angle.
    glm::vec2 hostPos;
    float hostAngle = 0.0f;
    if (body) {
        hostPos = G(body->body_->GetPosition());
        hostAngle = body->body_->GetAngle();
    } else {
        PoseOf(go, hostPos, hostAngle);
    }
    const glm::mat4 w = go.transform.WorldMatrix();
    auto place = [&](glm::vec2 local) {
        const glm::vec4 p = w * glm::vec4(local, 0.0f, 1.0f);
        return IntoHost({p.x, p.y}, hostPos, hostAngle);
    };
    b2PolygonShape poly;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    if (c.kind_ == Collider::Kind::Box) {
        // A size of (-2, 0) becomes (2, 0.01), so half is (1, 0.005): negative sizes count as
        // positive and no side is zero before scaling.
        const glm::vec2 half =
            0.5f * glm::max(glm::abs(glm::vec2(fields.z, fields.w)), glm::vec2(kMinExtent));
        const glm::vec2 o = c.offset;
        b2Vec2 pts[4] = {B2(place(o + glm::vec2(-half.x, -half.y))),
                         B2(place(o + glm::vec2(half.x, -half.y))), B2(place(o + glm::vec2(half.x, half.y))),
                         B2(place(o + glm::vec2(-half.x, half.y)))};
        // A scale near zero flattens the box; keep a sliver so Box2D accepts it.
        const glm::vec2 ex = G(pts[1]) - G(pts[0]), ey = G(pts[3]) - G(pts[0]);
        // The cross product of two edges is the box's area after scaling. A unit box with x scale
        // 0 gives 0, below 0.0001, and is replaced by a 0.02 x 0.02 square at its centre.
        if (std::abs(ex.x * ey.y - ex.y * ey.x) < kMinExtent * kMinExtent) {
            const glm::vec2 m = place(o);
            poly.SetAsBox(kMinExtent, kMinExtent, B2(m), 0.0f);
        } else {
            // Mirroring reverses the corner order, which is harmless because Set builds the convex
            // hull itself.
            poly.Set(pts, 4);
        }
        shape = &poly;
    } else {
        // The lengths of the matrix columns are the scales along x and y. A circle cannot become
        // an ellipse, so the larger one wins: radius 0.5 at scale (2, 1) gives 1.
        const float sx = glm::length(glm::vec2(w[0])), sy = glm::length(glm::vec2(w[1]));
        circle.m_p = B2(place(c.offset));
        circle.m_radius = std::max(kMinExtent, std::abs(fields.z) * std::max(sx, sy));
        shape = &circle;
    }

    if (c.fixture_) {
        // Reshape in place so running contacts carry on; the host re-places its proxies.
        if (c.kind_ == Collider::Kind::Box) {
            *static_cast<b2PolygonShape*>(c.fixture_->GetShape()) = poly;
        } else {
            *static_cast<b2CircleShape*>(c.fixture_->GetShape()) = circle;
        }
        if (c.hostBody_) c.hostBody_->massDirty_ = true;
    } else {
        b2Body* host = body ? body->body_ : StaticHostFor(go, hostPos, hostAngle);
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = 0.0f;
        fd.friction = c.friction;
        fd.restitution = c.bounciness;
        fd.isSensor = c.isTrigger;
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.fixture_ = host->CreateFixture(&fd);
        c.host_ = host;
        c.hostBody_ = body;
        c.builtTrigger_ = c.isTrigger;
        // Ids rise with age, which lets Touching put the older shape first. Zero is skipped when
        // the counter wraps.
        c.shapeId_ = nextShapeId_++;
        if (nextShapeId_ == 0) nextShapeId_ = 1;
        if (body) body->massDirty_ = true;
    }
    if (!body) {
        c.host_->SetTransform(B2(hostPos), hostAngle);  // a static host follows its object
    } else {
        // Setting the pose the body already has looks idle, but it makes Box2D refresh the bounds
        // of the reshaped fixture.
        c.host_->SetTransform(c.host_->GetPosition(), c.host_->GetAngle());
    }
    c.shapeStamp_ = stamp;
    c.builtFields_ = fields;
}

void PhysicsWorld::WriteBack() {
    for (Body* b : bodies_) {
        if (!b->body_) continue;
        const b2Body& body = *b->body_;
        b->velocity = G(body.GetLinearVelocity());
        b->angularVelocity = glm::degrees(body.GetAngularVelocity());
        b->sentVelocity_ = b->velocity;
        b->sentAngular_ = b->angularVelocity;
        const glm::vec2 pos = G(body.GetPosition());
        const float angle = body.GetAngle();
        // A body the step did not move keeps its transform untouched, so rounding cannot creep in
        // through the parent's matrix.
        if (pos == b->syncedPos_ && angle == b->syncedAngle_) continue;
        // Straight into the local fields: a write-back is not a move by code.
        Transform& t = b->gameObject().transform;
        const Transform* parent = t.parent();
        // Physics knows only x and y; the object's world z is carried through unchanged.
        const glm::vec3 world(pos, t.position().z);
        t.localPosition =
            parent ? glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
        if (!b->fixedRotation && angle != b->syncedAngle_) {
            const glm::quat r = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
            t.localRotation = parent ? glm::inverse(parent->rotation()) * r : r;
        }
    }
}

// ---- line test ----------------------------------------------------------------------------------

LineHit PhysicsWorld::LineTest(glm::vec2 a, glm::vec2 b, std::uint32_t layerMask, bool hitTriggers) {
    Sync();  // shapes moved by code since the step are tested where they are now
    auto accept = [&](const b2Fixture* f) {
        const Collider* c = ColliderOf(f);
        return (hitTriggers || !f->IsSensor()) && ((layerMask >> c->layer()) & 1u);
    };
    LineHit best;
    // Beyond the 0 to 1 that Box2D reports, so the first accepted hit always replaces it. A miss
    // returns a fresh LineHit, so the 2 never reaches the caller.
    best.fraction = 2.0f;
    // A shape holding the start point is the first thing the line meets.
    struct PointQuery final : b2QueryCallback {
        b2Vec2 p;
        std::function<bool(const b2Fixture*)> accept;
        b2Fixture* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (!accept(f) || !f->TestPoint(p)) return true;
            found = f;
            return false;
        }
    } pq;
    pq.p = B2(a);
    pq.accept = accept;
    b2AABB box;
    box.lowerBound = B2(a - glm::vec2(1e-4f));
    box.upperBound = B2(a + glm::vec2(1e-4f));
    // Needed because a Box2D ray cast does not report a shape that contains its start. The tiny
    // box only gathers candidates; TestPoint decides, and the first match ends the query.
    world_->QueryAABB(&pq, box);
    const glm::vec2 d = b - a;
    if (pq.found) {
        best.collider = ColliderOf(pq.found);
        best.point = a;
        // There is no surface point to take a normal from, so it faces back along the line, or is
        // zero when a and b coincide.
        best.normal = glm::dot(d, d) > 0.0f ? -glm::normalize(d) : glm::vec2(0.0f);
        best.fraction = 0.0f;
    } else if (glm::dot(d, d) > 0.0f) {
        struct Ray final : b2RayCastCallback {
            std::function<bool(const b2Fixture*)> accept;
            LineHit* best = nullptr;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                // In a Box2D ray callback, -1 ignores this fixture and goes on, while returning
                // the fraction cuts the ray there. After a hit at 0.6, only shapes nearer than
                // that remain of interest.
                if (!accept(f)) return -1.0f;
                if (fraction < best->fraction) {
                    best->collider = ColliderOf(f);
                    best->point = G(point);
                    best->normal = G(normal);
                    best->fraction = fraction;
                }
                return fraction;
            }
        } ray;
        ray.accept = accept;
        ray.best = &best;
        world_->RayCast(&ray, B2(a), B2(b));
    }
    if (!best.collider) return {};
    best.object = &best.collider->gameObject();
    return best;
}

}  // namespace rw
