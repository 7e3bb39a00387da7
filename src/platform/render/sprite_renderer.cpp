/*
 * Keeps the list of sorting layers, maps between world and canvas for the camera, and runs the
 * camera's shake. A layer's place in the list is its rank from back to front, which
 * SortingLayerIndex returns for the draw order. WorldToCanvas and CanvasToWorld work from the
 * unshaken transform, so a shake does not disturb positions converted through them. Shake starts a
 * jolt, Update runs it down and ShakeOffset reads it.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/render/image.h"

namespace rw {

namespace {

struct SortingLayers {
    std::vector<std::string> names;
};

const std::vector<std::string>& DefaultLayers() {
    static const std::vector<std::string> layers{"Background", "Default", "Foreground"};
    return layers;
}

// data/sorting_layers.json: {"format": 1, "layers": ["Background", "Default", ...]}, back to front.
struct SortingLayersFile {
    std::vector<std::string> layers;
};

RW_STRUCT(SortingLayersFile) {
    RW_FIELD(layers).Required("the sorting layer names, back to front");
}

}  // namespace

RW_DATA_LOADER(LoadSortingLayers) {
    SortingLayersFile f;
    // Both early returns leave the data set as it was; without a stored list, SortingLayerNames
    // gives the default layers.
    if (!ReadDataFile(json, f, file, errors)) return;
    if (f.layers.empty()) {
        errors.Add(file, "/layers", "expected a non-empty list of sorting layer names, found none");
        return;
    }
    data.Put<SortingLayers>("layers", std::make_shared<SortingLayers>(SortingLayers{std::move(f.layers)}));
}

const std::vector<std::string>& SortingLayerNames(const DataSet& data) {
    const SortingLayers* custom = data.Get<SortingLayers>("layers");
    return custom ? custom->names : DefaultLayers();
}

static bool SortingLayerKnown(const DataSet& data, const std::string& name) {
    const auto& names = SortingLayerNames(data);
    return std::find(names.begin(), names.end(), name) != names.end();
}
static std::vector<std::string> SortingLayerList(const DataSet& data) {
    return SortingLayerNames(data);
}
constinit const NameCheck kSortingLayerNames{"sorting layer", &SortingLayerKnown, &SortingLayerList};

int SortingLayerIndex(const DataSet& data, const std::string& name) {
    const std::vector<std::string>& names = SortingLayerNames(data);
    // With the default layers an unknown name yields 1, the place of "Default"; in a list without
    // that name it yields 0, the backmost layer.
    int fallback = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
        if (names[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

glm::vec2 Camera::WorldToCanvas(const glm::vec3& world) const {
    const glm::vec3 c = transform().position();
    const float ppu = PixelsPerUnit();
    return {kCanvasHalfWidth + (world.x - c.x) * ppu, kCanvasHalfHeight - (world.y - c.y) * ppu};
}

glm::vec3 Camera::CanvasToWorld(const glm::vec2& canvas, float z) const {
    const glm::vec3 c = transform().position();
    const float ppu = PixelsPerUnit();
    return {c.x + (canvas.x - kCanvasHalfWidth) / ppu, c.y - (canvas.y - kCanvasHalfHeight) / ppu, z};
}

Camera* Camera::Main(Engine& engine) {
    Camera* first = nullptr;
    for (const auto& o : engine.objects()) {
        if (o->destroying() || !o->activeInHierarchy()) continue;
        Camera* cam = o->GetComponent<Camera>();
        if (!cam || !cam->enabled()) continue;
        // A tagged camera ends the search at once; an untagged one is only remembered, as a tagged
        // one may still follow.
        if (o->CompareTag("MainCamera")) return cam;
        if (!first) first = cam;
    }
    return first;
}

void Camera::Shake(float amplitude, float seconds) {
    if (amplitude <= 0.0f || seconds <= 0.0f) return;
    // The running shake counts by its amplitude times the share of time left: 0.5 with half its
    // time to go counts as 0.25, so a new 0.2 is ignored and a new 0.3 takes over. shakeLength_ is
    // above zero whenever shakeLeft_ is.
    if (shakeLeft_ > 0.0f && shakeAmplitude_ * shakeLeft_ / shakeLength_ > amplitude) return;
    shakeAmplitude_ = amplitude;
    shakeLength_ = shakeLeft_ = seconds;
}

glm::vec2 Camera::ShakeOffset() const {
    if (shakeLeft_ <= 0.0f) return glm::vec2(0.0f);
    // Two sines of unrelated rates: a jolt that never repeats its path within a shake, and draws
    // nothing from the game's random source, so a shake changes no later draw of the game.
    constexpr float kRateX = 2.0f * 3.14159265f * 23.0f, kRateY = 2.0f * 3.14159265f * 17.0f;
    const float fade = shakeLeft_ / shakeLength_;
    // The square makes the fade steep at first and gentle at the end: with half the time left, a
    // quarter of the amplitude remains.
    const float a = shakeAmplitude_ * fade * fade;
    return {a * std::sin(shakeClock_ * kRateX), 0.6f * a * std::cos(shakeClock_ * kRateY)};
}

void Camera::Update() {
    if (shakeLeft_ <= 0.0f) return;
    const float dt = engine().time.unscaledDeltaTime;
    // Shake does not reset this clock, so a new jolt carries on from the phase the last one
    // reached.
    shakeClock_ += dt;
    // Stopping at exactly zero ends the shake; Update and ShakeOffset then return early.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
}

RW_COMPONENT(SpriteRenderer) {
    RW_FIELD(sprite).NameOf(kSpriteNames);
    RW_FIELD(color);
    RW_FIELD(flipX);
    RW_FIELD(flipY);
    RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames);
    RW_FIELD(sortingOrder);
    RW_FIELD(flatTint);
    RW_FIELD(outline);
}

// Only these two fields are registered; the shake's state exists at run time alone.
RW_COMPONENT(Camera) {
    RW_FIELD(orthographicSize);
    RW_FIELD(backgroundColor);
}

}  // namespace rw
