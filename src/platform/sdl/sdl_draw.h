// Replays a frame's draw lists on an SDL renderer, and the pieces that need pixels back: PNG
// screenshots and drawing a frame without a window (SDL's software renderer on a surface, for
// tests, tools and the benchmark).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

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

    static void SetCanvasSize(SDL_Renderer* renderer);

  private:
    struct Entry {
        SDL_Texture* normal = nullptr;
        SDL_Texture* flat = nullptr;
        std::int64_t lastUsed = 0;
    };
    SDL_Texture* TextureFor(const Image* image, bool flat);
    void DrawList_(const DrawList& list);
    void Evict();

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<std::uint64_t, Entry> textures_;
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
