// What one frame draws, in back-end-neutral form: textured quads and triangle lists in canvas
// coordinates (1920 x 1080 reference, origin top left, y down, pixels). The render system builds
// it every frame without touching SDL, so tests can inspect it headless; the SDL back end only
// replays it. World items come first, sorted; canvas (UI) items follow in submission order.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/image.h"

namespace rw {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;
inline constexpr float kCanvasHalfWidth = kCanvasWidth / 2.0f;
inline constexpr float kCanvasHalfHeight = kCanvasHeight / 2.0f;

struct Rect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // top-left corner and size
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

struct DrawVertex {
    glm::vec2 pos{0.0f};  // canvas pixels
    glm::vec2 uv{0.0f};   // 0..1 across the whole image
    glm::vec4 colour{1.0f};
};

struct DrawItem {
    enum class Kind { Quad, Triangles } kind = Kind::Quad;
    const Image* image = nullptr;  // null: plain colour
    bool flatTint = false;         // fill the image's opaque shape with `colour` (a silhouette)
    glm::vec4 colour{1.0f};        // multiplies the image (quads)
    int clip = -1;                 // index into DrawList::clips, -1 = whole canvas

    // Quad: `src` region of the image in pixels drawn into `dst`, rotated by `rotation` degrees
    // clockwise on screen about the centre of `dst`, mirrored when flipped.
    Rect src;
    Rect dst;
    float rotation = 0.0f;
    bool flipX = false, flipY = false;

    // Triangles: `vertexCount` vertices (a multiple of 3) from `firstVertex` in DrawList::vertices.
    std::uint32_t firstVertex = 0, vertexCount = 0;

    // Where the item came from (tests, debugging): sorting key and source kind.
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::uint64_t sequence = 0;
    const char* source = "";
};

struct DrawList {
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> items;
    std::vector<DrawVertex> vertices;
    std::vector<Rect> clips;
    std::size_t worldCount = 0;  // items[0, worldCount) are world items
    void Reserve(std::size_t n) {
        items.reserve(n);
        vertices.reserve(n);
        clips.reserve(n / 16);
    }
    void Clear() {
        items.clear();
        vertices.clear();
        clips.clear();
        worldCount = 0;
    }
};

}  // namespace rw
