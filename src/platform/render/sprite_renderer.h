// World drawing components: sprites and the camera.
//
// World units: a sprite of W x H image pixels covers W / pixelsPerUnit x H / pixelsPerUnit units
// (its art's value), times the object's world scale; a negative x scale mirrors it like flipX.
// The camera shows 2 x orthographicSize units from top to bottom on the 1080-pixel-high canvas,
// 16:9 wide, centred on its object's position.
//
// Draw order of every world item (sprites, lines, trails, particles, text meshes): sorting layer
// (the order of data/sorting_layers.json, default Background, Default, Foreground), then
// sortingOrder, then a stable tie-break (z further away first, then creation order).
// Sprite and sorting layer names written in scenes and templates are checked when data loads.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render/draw_list.h"

namespace rw {

// Sorting layer index by name (unknown names sort as "Default").
int SortingLayerIndex(const class DataSet& data, const std::string& name);
// The sorting layers back to front: data/sorting_layers.json's, else Background, Default, Foreground.
const std::vector<std::string>& SortingLayerNames(const class DataSet& data);
// A field that names a sorting layer (RW_FIELD(sortingLayerName).NameOf(kSortingLayerNames)).
extern const struct NameCheck kSortingLayerNames;

class SpriteRenderer final : public Component {
  public:
    std::string sprite;  // frame name from data/art ("" draws nothing); the Animator sets it
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Flat tint: the sprite's opaque shape filled with `color` (frozen enemies, white flashes).
    bool flatTint = false;
    // A rim one pixel of the art wide round the sprite's shape, in this colour (alpha 0: none), so
    // a figure reads on a place of its own colours.
    glm::vec4 outline{0.0f};
};

class Camera final : public Component {
  public:
    float orthographicSize = 5.0f;  // half the view height in world units
    glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    float PixelsPerUnit() const { return kCanvasHeight / (2.0f * orthographicSize); }
    // Canvas pixels (origin top left, y down) <-> world position (z kept / 0).
    glm::vec2 WorldToCanvas(const glm::vec3& world) const;
    glm::vec3 CanvasToWorld(const glm::vec2& canvas, float z = 0.0f) const;
    // The camera drawing the world: the active one tagged "MainCamera", else the first active one.
    static Camera* Main(class Engine& engine);

    // A shake of the picture alone: the world is drawn moved by up to `amplitude` world units,
    // fading out over `seconds` of real time. The transform (and so the game) never moves, and the
    // shake keeps going while game time stands still. A weaker shake does not cut a stronger one.
    void Shake(float amplitude, float seconds);
    // Where the picture stands now, in world units from the transform.
    glm::vec2 ShakeOffset() const;
    void Update() override;

  private:
    float shakeAmplitude_ = 0.0f;
    float shakeLength_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float shakeClock_ = 0.0f;
};

}  // namespace rw
