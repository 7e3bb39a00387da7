// Contacts: pairs found by the step, their begins and ends, and who hears them.
#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/box2d_glue.h"

namespace rw {

using namespace physics_detail;

// ---- contacts -----------------------------------------------------------------------------------

void PhysicsWorld::Touching(const b2Fixture& fa, const b2Fixture& fb, b2Contact* solid) {
    Collider& first = *ColliderOf(&fa);
    Collider& second = *ColliderOf(&fb);
    // The older shape is side a, so the order of deliveries does not depend on Box2D's internals.
    const bool swap = first.shapeId_ > second.shapeId_;
    Collider& a = swap ? second : first;
    Collider& b = swap ? first : second;
    const std::uint64_t key = PairKey(a.shapeId_, b.shapeId_);
    auto [it, fresh] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (!fresh) {
        p.stamp = stamp_;
        return;
    }
    // Point and normal are only told at the begin: worked out for new pairs alone.
    const bool trigger = !solid;
    glm::vec2 point(0.0f), normal(0.0f);
    if (solid) {
        b2WorldManifold m;
        solid->GetWorldManifold(&m);
        const int n = std::max(1, solid->GetManifold()->pointCount);
        for (int i = 0; i < n; ++i) point += G(m.points[i]);
        point /= static_cast<float>(n);
        normal = G(m.normal);
    } else {
        point = AabbCentre(fa, fb);
    }
    if (swap) normal = -normal;
    p.a = &a;
    p.b = &b;
    p.objA = &a.gameObject();
    p.objB = &b.gameObject();
    p.bodyA = a.hostBody_ ? &a.hostBody_->gameObject() : &a.gameObject();
    p.bodyB = b.hostBody_ ? &b.hostBody_->gameObject() : &b.gameObject();
    p.trigger = trigger;
    p.point = point;
    p.normal = normal;
    p.stamp = stamp_;
    begun_.push_back(key);
}

void PhysicsWorld::FindContacts() {
    ++stamp_;
    begun_.clear();
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) {
            // Box2D judged this pair before the bodies moved; judge it where they are now.
            if (Overlap(*fa, *fb)) Touching(*fa, *fb, nullptr);
        } else if (k->IsTouching()) {
            Touching(*fa, *fb, k);
        }
    }

    // Triggers between bodies that are not dynamic, which Box2D never pairs.
    struct Query final : b2QueryCallback {
        PhysicsWorld* w = nullptr;
        b2Fixture* self = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            const b2Body* ob = other->GetBody();
            if (ob == self->GetBody() || ob->GetType() == b2_dynamicBody) return true;
            if (!self->IsSensor() && !other->IsSensor()) return true;
            Collider* cs = ColliderOf(self);
            Collider* co = ColliderOf(other);
            // Static parts of one object tree (a target and its weapon) never meet each other.
            if (self->GetBody()->GetType() == b2_staticBody && ob->GetType() == b2_staticBody &&
                cs->gameObject().Root() == co->gameObject().Root())
                return true;
            if (!w->LayersTouch(cs->layer(), co->layer()) || !Overlap(*self, *other)) return true;
            w->Touching(*self, *other, nullptr);
            return true;
        }
    } query;
    query.w = this;
    auto around = [&](b2Fixture* f) {
        query.self = f;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        world_->QueryAABB(&query, box);
    };
    for (Body* b : bodies_) {
        if (!b->body_ || b->body_->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b->body_->GetFixtureList(); f; f = f->GetNext()) around(f);
    }
    // A bodiless trigger moved by code (a missile flying into the ground) meets static shapes too.
    // Only static shapes that moved need a look; two resting ones keep what they had.
    for (Collider* c : colliders_)
        if (c->fixture_ && !c->hostBody_ && c->moved_) around(c->fixture_);
    auto resting = [](const Collider* c) { return c && c->fixture_ && !c->hostBody_ && !c->moved_; };
    for (auto& [key, p] : pairs_)
        if (p.stamp != stamp_ && resting(p.a.get()) && resting(p.b.get()) &&
            LayersTouch(p.a->layer(), p.b->layer()))
            p.stamp = stamp_;
    for (Collider* c : colliders_) c->moved_ = false;
    // Box2D drops every contact of a body whose type changes and finds the solid ones again only
    // a step later: a pair that still touches and may still collide carries on instead.
    auto retyped = [](const Collider* c) { return c->hostBody_ && c->hostBody_->retyped_; };
    for (auto& [key, p] : pairs_) {
        const Collider* a = p.a.get();
        const Collider* b = p.b.get();
        if (p.stamp == stamp_ || p.trigger || !a || !b || !a->fixture_ || !b->fixture_) continue;
        if (!retyped(a) && !retyped(b)) continue;
        if (a->fixture_->GetBody()->GetType() != b2_dynamicBody &&
            b->fixture_->GetBody()->GetType() != b2_dynamicBody)
            continue;
        if (LayersTouch(a->layer(), b->layer()) && Overlap(*a->fixture_, *b->fixture_)) p.stamp = stamp_;
    }
    for (Body* b : bodies_) b->retyped_ = false;

    std::vector<std::uint64_t> ended;
    for (const auto& [key, p] : pairs_)
        if (p.stamp != stamp_) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    const std::vector<std::uint64_t> begun = begun_;
    for (std::uint64_t key : ended) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        const Pair p = it->second;
        pairs_.erase(it);
        Deliver(p, false);
    }
    for (std::uint64_t key : begun) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        const Pair p = it->second;
        // Nothing begins with an object already removed (it stays in the world until the end of
        // the frame): an arrow removed by its first hit does not hit a second enemy.
        auto gone = [](const Ref<GameObject>& o) { return !o || o->destroying(); };
        if (gone(p.objA) || gone(p.objB)) {
            pairs_.erase(it);
            continue;
        }
        Deliver(p, true);
    }
}

void PhysicsWorld::Deliver(const Pair& p, bool begin) {
    auto send = [&](GameObject* self, Collider* selfC, GameObject* other, Collider* otherC,
                    GameObject* otherBody, glm::vec2 normal) {
        if (!self || !other || self->destroying() || !self->activeInHierarchy()) return;
        Contact k;
        k.other = other;
        k.otherCollider = otherC;
        k.selfCollider = selfC;
        k.otherBody = otherBody ? otherBody : other;
        k.point = p.point;
        k.normal = normal;
        const Ref<GameObject> selfRef(self);
        for (std::size_t i = 0; selfRef && i < self->components().size(); ++i) {
            Component* c = self->components()[i].get();
            if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
            if (p.trigger) {
                begin ? c->OnTriggerEnter(k) : c->OnTriggerExit(k);
            } else {
                begin ? c->OnCollisionEnter(k) : c->OnCollisionExit(k);
            }
        }
    };
    send(p.objA.get(), p.a.get(), p.objB.get(), p.b.get(), p.bodyB.get(), p.normal);
    send(p.objB.get(), p.b.get(), p.objA.get(), p.a.get(), p.bodyA.get(), -p.normal);
}

void PhysicsWorld::EndContactsOf(Collider& c) {
    std::vector<std::uint64_t> keys;
    for (const auto& [key, p] : pairs_)
        if (p.a.get() == &c || p.b.get() == &c) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        const Pair p = it->second;
        pairs_.erase(it);
        Deliver(p, false);  // the destroyed side is marked destroying and is skipped
    }
}

void PhysicsWorld::OnObjectDestroying(GameObject& go) {
    for (Collider* c : go.GetComponents<Collider>()) EndContactsOf(*c);
    if (auto it = statics_.find(&go); it != statics_.end()) {
        // Shapes normally leave with their OnDisable; this catches any left over.
        for (b2Fixture* f = it->second.body->GetFixtureList(); f; f = f->GetNext()) {
            Collider* c = ColliderOf(f);
            c->fixture_ = nullptr;
            c->host_ = nullptr;
        }
        world_->DestroyBody(it->second.body);
        statics_.erase(it);
    }
}

}  // namespace rw
