// Replays a frame's draw lists on an SDL renderer, and the pieces that need pixels back: PNG
// screenshots and drawing a frame without a window (SDL's software renderer on a surface, for
// tests, tools and the benchmark).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/sdl/copy_bands.h"
#include "platform/sdl/stretch_copies.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Rect;

namespace rw {

class Engine;

class SdlDrawer {
  public:
    // The renderer must have its logical size set to the canvas (SetCanvasSize).
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Letterbox bars black, the canvas in the world's clear colour, then world and canvas items.
    void Draw(const DrawList& world, const DrawList& canvas);
    // The engine's current frame (its render system's lists).
    void DrawEngine(Engine& engine);
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t stretchCopyCount() const { return stretched_.size(); }
    // Off: the software renderer's shortcuts that are meant to change no pixel are not taken
    // (copies of the part shown of pictures stretched past the output's edges, pre-scaled
    // copies trimmed to what they cover, opaque copies written without blending), to check that
    // they draw the same.
    void SetShortcuts(bool on) { shortcuts_ = on; }

    static void SetCanvasSize(SDL_Renderer* renderer);

  private:
    struct Entry {
        SDL_Texture* normal = nullptr;
        SDL_Texture* flat = nullptr;
        std::int64_t lastUsed = 0;
    };
    // The software renderer blends unscaled pictures many times faster than scaled or turned ones,
    // so there a sprite is drawn from a copy already scaled, mirrored and turned (to whole
    // degrees) to its size on the output, kept while it is drawn, within a pixel budget.
    struct ScaledKey {
        std::uint64_t image = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0, angle = 0;
        bool flat = false, flipX = false, flipY = false;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null when nothing in it is covered
        std::int64_t lastUsed = 0;
        glm::ivec2 box{0};  // its size: w x h, or the bounding box when turned
        // An unturned sharp copy is kept trimmed to what covers anything (`size` pixels from
        // `trim` within the box) and drawn in bands; other copies are drawn whole.
        glm::ivec2 trim{0}, size{0};
        std::vector<CopyBand> bands;
        TintedCopy tinted;  // its opaque bands under a tint
    };
    SDL_Texture* TextureFor(const Image* image, bool flat);
    Scaled* ScaledFor(const DrawItem& it, int w, int h, int angle);
    // Smooth pictures (text) get their copies too, made with SDL's own linear filter, where the
    // copy draws exactly what the scaled blit would.
    SDL_Texture* SmoothCopy(const ScaledKey& key, const Image& img);
    bool SmoothCopyServes(const DrawItem& it) const;
    void DrawList_(const DrawList& list);
    // A sharp picture stretched past the output's edges, drawn from a copy of the part that
    // shows; false when it is drawn as before.
    bool DrawStretchedPart(const DrawItem& it, const SDL_FRect& dst);
    // A prepared copy's bands with its top left corner on output pixel (x, y) of the viewport.
    // A tint on an opaque picture: its opaque bands come from `tinted` (made or tinted anew when
    // the tint differs, a few a frame; the pixel count it adds goes to `madePixels`).
    // Only the part of the copy inside `window` (in the copy's pixels), when given.
    void DrawBands(SDL_Texture* texture, const std::vector<CopyBand>& bands, int x, int y, const DrawItem& it,
                   TintedCopy& tinted, std::size_t& madePixels, const SDL_Rect* window = nullptr);
    // `texture` (w x h) drawn onto `slot` with the tint rgb and no blending; null when not made.
    SDL_Texture* Tinted(SDL_Texture* texture, TintedCopy& slot, std::uint32_t rgb, bool& made);
    // Where the software renderer puts things this frame, worked out as it does.
    void MeasureOutput();
    // Whether the canvas covers the whole output, so no letterbox bar shows.
    bool CanvasFillsOutput() const;
    void Evict();

    // The output in pixels and the viewport (the canvas inside the letterbox) on it; `known`
    // when the renderer's own viewport agrees with the one worked out.
    struct Output {
        int w = 0, h = 0;
        int vx = 0, vy = 0, vw = 0, vh = 0;
        bool known = false;
    };

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<std::uint64_t, Entry> textures_;
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
    std::size_t scaledPixels_ = 0;
    int newScaled_ = 0;
    int newTints_ = 0;  // tinted copies made or tinted anew this frame
    bool software_ = false;
    bool shortcuts_ = true;
    Output output_;
    StretchCopies stretched_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    std::vector<SDL_Vertex> scratch_;
    std::int64_t frame_ = 0;
};

// The renderer's picture inside the letterbox, as RGBA rows (after Draw, before present).
bool ReadRendererPixels(SDL_Renderer* renderer, Image& out, std::string& error);
bool WritePng(const std::string& path, const Image& image, std::string& error);
// Draws the engine's current frame at width x height with the software renderer, no window.
bool RenderOffscreen(Engine& engine, int width, int height, Image& out, std::string& error);
// The same, written as PNG: screenshots of a headless run.
bool WriteOffscreenPng(Engine& engine, const std::string& path, std::string& error, int width = 1920,
                       int height = 1080);

}  // namespace rw
