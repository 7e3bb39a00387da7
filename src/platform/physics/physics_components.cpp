#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/box2d_glue.h"
#include "platform/reflect.h"

namespace rw {

// ---- settings -----------------------------------------------------------------------------------

PhysicsSettings::PhysicsSettings() {
    for (auto& t : touches) t = kAllLayers;
    layerNames[0] = "Default";
}

int PhysicsSettings::LayerIndex(const std::string& name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && layerNames[i] == name) return i;
    return -1;
}

namespace {

// A layer written as its name or its number.
int ReadLayer(const PhysicsSettings& s, const Json& j, const std::string& file, const std::string& path,
              DataErrors& errors) {
    if (j.is_number_integer()) {
        const int i = j.get<int>();
        if (i >= 0 && i < kLayerCount) return i;
    } else if (j.is_string()) {
        if (const int i = s.LayerIndex(j.get<std::string>()); i >= 0) return i;
        std::vector<std::string> names;
        for (const auto& n : s.layerNames)
            if (!n.empty()) names.push_back(n);
        errors.Add(file, path, UnknownName("layer", j.get<std::string>(), names));
        return -1;
    }
    errors.Add(file, path, "expected a layer name or a number from 0 to 31");
    return -1;
}

void Separate(PhysicsSettings& s, int a, int b) {
    s.touches[a] &= ~(1u << b);
    s.touches[b] &= ~(1u << a);
}

}  // namespace

// data/physics.json:
//   {"format": 1, "gravity": [0, -9.81],
//    "layers": {"Ground": 8, "DeadEnemy": 9},            // names of object layers
//    "onlyTouch": {"DeadEnemy": ["Ground"]},             // these layers touch the listed ones only
//    "neverTouch": [["Hero", "HeroAttack"]]}             // pairs that do not touch
// Every other pair of layers touches. A pair touches only when both sides allow it.
RW_DATA_LOADER(LoadPhysicsSettings) {
    auto s = std::make_shared<PhysicsSettings>();
    static const std::vector<std::string> known{"format", "gravity", "layers", "onlyTouch", "neverTouch"};
    for (const auto& [k, v] : json.items()) {
        if (std::find(known.begin(), known.end(), k) == known.end()) {
            errors.Add(file, "/" + k, UnknownName("entry", k, known));
        }
    }
    if (auto g = json.find("gravity"); g != json.end()) {
        if (g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number()) {
            s->gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
        } else {
            errors.Add(file, "/gravity", "expected [x, y]");
        }
    }
    if (auto l = json.find("layers"); l != json.end()) {
        if (!l->is_object()) {
            errors.Add(file, "/layers", "expected an object of layer names and numbers");
        } else {
            for (const auto& [name, v] : l->items()) {
                if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= kLayerCount) {
                    errors.Add(file, "/layers/" + name, "expected a layer number from 0 to 31");
                    continue;
                }
                s->layerNames[v.get<int>()] = name;
            }
        }
    }
    if (auto o = json.find("onlyTouch"); o != json.end()) {
        if (!o->is_object()) {
            errors.Add(file, "/onlyTouch", "expected an object: layer -> list of layers it touches");
        } else {
            for (const auto& [name, list] : o->items()) {
                const std::string path = "/onlyTouch/" + name;
                const int layer = ReadLayer(*s, Json(name), file, path, errors);
                if (layer < 0) continue;
                if (!list.is_array()) {
                    errors.Add(file, path, "expected a list of layers");
                    continue;
                }
                std::uint32_t allowed = 0;
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (const int other =
                            ReadLayer(*s, list[i], file, path + "/" + std::to_string(i), errors);
                        other >= 0)
                        allowed |= 1u << other;
                for (int j = 0; j < kLayerCount; ++j)
                    if (!((allowed >> j) & 1u)) Separate(*s, layer, j);
            }
        }
    }
    if (auto n = json.find("neverTouch"); n != json.end()) {
        if (!n->is_array()) {
            errors.Add(file, "/neverTouch", "expected a list of [layer, layer] pairs");
        } else {
            for (std::size_t i = 0; i < n->size(); ++i) {
                const std::string path = "/neverTouch/" + std::to_string(i);
                const Json& pair = (*n)[i];
                if (!pair.is_array() || pair.size() != 2) {
                    errors.Add(file, path, "expected [layer, layer]");
                    continue;
                }
                const int a = ReadLayer(*s, pair[0], file, path + "/0", errors);
                const int b = ReadLayer(*s, pair[1], file, path + "/1", errors);
                if (a >= 0 && b >= 0) Separate(*s, a, b);
            }
        }
    }
    data.Put<PhysicsSettings>("physics", s);
}

// ---- Body ---------------------------------------------------------------------------------------

Body::~Body() {
    if (world_) world_->Remove(*this);
}

void Body::AddForce(glm::vec2 force, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Impulse) {
        velocity += force / std::max(mass, 1e-4f);
    } else {
        pendingForce_ += force;
    }
}

glm::vec2 Body::position() const {
    const glm::vec3 p = transform().position();
    return {p.x, p.y};
}

void Body::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Add(*this);
}

void Body::OnDisable() {
    if (world_) world_->Remove(*this);
}

// ---- shapes -------------------------------------------------------------------------------------

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

bool Collider::IsTouching(const Collider& other) const {
    if (!fixture_ || !other.fixture_) return false;
    return physics_detail::Overlap(*fixture_, *other.fixture_);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(engine())) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->EndContactsOf(*this);
}

RW_COMPONENT(Body) {
    RW_FIELD(isKinematic);
    RW_FIELD(velocity);
    RW_FIELD(angularVelocity);
    RW_FIELD(gravityScale);
    RW_FIELD(mass);
    RW_FIELD(drag);
    RW_FIELD(angularDrag);
    RW_FIELD(fixedRotation);
    RW_OP(SetKinematic);
}

template <class T>
static void ColliderFields(TypeBuilder<T>& t) {
    RW_FIELD(isTrigger);
    RW_FIELD(offset);
    RW_FIELD(friction);
    RW_FIELD(bounciness);
}

RW_COMPONENT(BoxShape) {
    ColliderFields(t);
    RW_FIELD(size);
}

RW_COMPONENT(CircleShape) {
    ColliderFields(t);
    RW_FIELD(radius);
}

}  // namespace rw
