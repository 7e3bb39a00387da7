// data/physics.json:
//   {"format": 1, "gravity": [0, -9.81],
//    "layers": {"Ground": 8, "DeadEnemy": 9},            // names of object layers
//    "onlyTouch": {"DeadEnemy": ["Ground"]},             // these layers touch the listed ones only
//    "neverTouch": [["Hero", "HeroAttack"]]}             // pairs that do not touch
// Every other pair of layers touches. A pair touches only when both sides allow it. A layer is
// written by its name or its number. The file is read into PhysicsFile, then checked and turned
// into the world's PhysicsSettings.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/physics/physics.h"
#include "platform/reflect.h"

namespace rw {

PhysicsSettings::PhysicsSettings() {
    // Starts with every bit set; the loader only ever clears bits, so a layer the file does not
    // mention keeps touching all others.
    for (auto& t : touches) t = kAllLayers;
    layerNames[0] = "Default";
}

// Unnamed layers hold an empty string, so an empty name is refused rather than matched to the
// first of them.
int PhysicsSettings::LayerIndex(const std::string& name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && layerNames[i] == name) return i;
    return -1;
}

namespace {

// A layer as written: a name, or a number (number >= 0).
struct LayerName {
    std::string name;
    // Stays -1 when the layer was written by name; Checker::Layer then looks the name up.
    int number = -1;
};

struct PhysicsFile {
    glm::vec2 gravity{0.0f, -9.81f};
    std::map<std::string, int> layers;
    std::map<std::string, std::vector<LayerName>> onlyTouch;
    std::vector<std::vector<LayerName>> neverTouch;
};

}  // namespace

template <>
struct Codec<LayerName> {
    static bool Read(const Json& j, LayerName& out, DecodeContext& ctx, const std::string& path) {
        if (j.is_string()) {
            out.name = j.get<std::string>();
            return true;
        }
        if (int n = -1; IntOf(j, n) && n >= 0 && n < kLayerCount) {
            out.number = n;
            return true;
        }
        ctx.Fail(path, "expected " + Name() + ", found " + ShownValue(j));
        return false;
    }
    static void Write(const LayerName& v, Json& out) {
        if (v.number >= 0) {
            out = v.number;
        } else {
            out = v.name;
        }
    }
    static std::string Name() { return "a layer name or a number from 0 to 31"; }
};

RW_REFLECT_IMPL(PhysicsFile, void, "PhysicsSettings") {
    RW_FIELD(gravity);
    RW_FIELD(layers);
    RW_FIELD(onlyTouch);
    RW_FIELD(neverTouch);
}

namespace {

struct Checker {
    PhysicsSettings& s;
    const std::string& file;
    DataErrors& errors;

    // Returns the layer number, or -1 after reporting an unknown name along with the names that
    // exist. Names resolve against s.layerNames, so the file's layers must be stored before the
    // first call.
    int Layer(const LayerName& l, const std::string& path) const {
        if (l.number >= 0) return l.number;
        if (const int i = s.LayerIndex(l.name); i >= 0) return i;
        std::vector<std::string> names;
        for (const auto& n : s.layerNames)
            if (!n.empty()) names.push_back(n);
        errors.Add(file, path, UnknownName("layer", l.name, names));
        return -1;
    }

    // Clears the bit on both sides to keep the matrix symmetric. With a equal to b, the layer
    // stops touching itself.
    void Separate(int a, int b) const {
        s.touches[a] &= ~(1u << b);
        s.touches[b] &= ~(1u << a);
    }
};

}  // namespace

constexpr float kMostGravity = 1000.0f;

RW_DATA_LOADER(LoadPhysicsSettings) {
    PhysicsFile f;
    const bool read = ReadDataFile(json, f, file, errors);
    auto s = std::make_shared<PhysicsSettings>();
    const Checker check{*s, file, errors};
    s->gravity = f.gravity;
    // Past a few hundred metres a second squared a body crosses the whole field in one step, and
    // the physics library's sums overflow long before a float does.
    if (std::fabs(f.gravity.x) > kMostGravity || std::fabs(f.gravity.y) > kMostGravity) {
        char found[64];
        std::snprintf(found, sizeof found, "[%g, %g]", static_cast<double>(f.gravity.x),
                      static_cast<double>(f.gravity.y));
        errors.Add(file, "/gravity",
                   "expected [x, y] of at most " + std::to_string(static_cast<int>(kMostGravity)) +
                       " each way, found " + found);
    }
    for (const auto& [name, number] : f.layers) {
        if (number < 0 || number >= kLayerCount) {
            errors.Add(file, "/layers/" + name,
                       "expected a layer number from 0 to 31, found " + std::to_string(number));
            continue;
        }
        s->layerNames[number] = name;
    }
    for (const auto& [name, list] : f.onlyTouch) {
        const std::string path = "/onlyTouch/" + name;
        const int layer = check.Layer({name, -1}, path);
        if (layer < 0) continue;
        std::uint32_t allowed = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const int other = check.Layer(list[i], path + "/" + std::to_string(i)); other >= 0)
                allowed |= 1u << other;
        for (int j = 0; j < kLayerCount; ++j)
            if (!((allowed >> j) & 1u)) check.Separate(layer, j);
    }
    for (std::size_t i = 0; i < f.neverTouch.size(); ++i) {
        const std::string path = "/neverTouch/" + std::to_string(i);
        const auto& pair = f.neverTouch[i];
        if (pair.size() != 2) {
            errors.Add(file, path,
                       "expected [layer, layer], found " + std::to_string(pair.size()) + " layers");
            continue;
        }
        const int a = check.Layer(pair[0], path + "/0");
        const int b = check.Layer(pair[1], path + "/1");
        if (a >= 0 && b >= 0) check.Separate(a, b);
    }
    if (read) data.Put<PhysicsSettings>("physics", s);
}

}  // namespace rw
