// Pixels back from a renderer: the picture inside the letterbox, PNG files, and frames drawn
// without a window on SDL's software renderer.
#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_draw.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_UNUSED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace rw {

// Reads a renderer's picture back into an Image, writes Images as PNG and draws an engine frame in
// memory. RenderOffscreen makes a surface and a software renderer, draws through SdlDrawer, and
// has ReadRendererPixels copy the result before both are destroyed; WriteOffscreenPng passes that
// on to WritePng. Failures return false with the reason in error.
bool ReadRendererPixels(SDL_Renderer* renderer, Image& out, std::string& error) {
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer, &vp);
    float sx = 1.0f, sy = 1.0f;
    // Taken before the logical size is cleared below, which resets both. A viewport 640 wide at
    // scale 1.5 reads 960 pixels.
    SDL_RenderGetScale(renderer, &sx, &sy);
    // The viewport is in logical units; the pixels are read in output pixels.
    const SDL_Rect px{static_cast<int>(std::lround(vp.x * sx)), static_cast<int>(std::lround(vp.y * sy)),
                      static_cast<int>(std::lround(vp.w * sx)), static_cast<int>(std::lround(vp.h * sy))};
    if (px.w <= 0 || px.h <= 0) {
        error = "nothing to read: the renderer has no picture";
        return false;
    }
    out = Image(px.w, px.h);
    // Read with scaling off so the rectangle is taken as output pixels.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
    const int rc = SDL_RenderReadPixels(renderer, &px, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), px.w * 4);
    // Restored before rc is checked, so a failed read also leaves the canvas size set.
    SdlDrawer::SetCanvasSize(renderer);
    if (rc != 0) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "empty picture";
        return false;
    }
    // Rows are tightly packed RGBA; only the dimensions are checked, so rgba must hold width *
    // height * 4 bytes.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool RenderOffscreen(Engine& engine, int width, int height, Image& out, std::string& error) {
    // At the limit, 8192 x 8192 at 4 bytes a pixel, the surface takes 256 MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "picture size out of range";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        error = std::string("cannot start the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    SdlDrawer::SetCanvasSize(r);
    bool ok = true;
    {
        // Scoped so the drawer destroys its textures while their renderer still exists.
        SdlDrawer drawer(r);
        drawer.DrawEngine(engine);
        ok = ReadRendererPixels(r, out, error);
    }
    SDL_DestroyRenderer(r);
    // Freed after the renderer that draws into it; out has its own pixels.
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteOffscreenPng(Engine& engine, const std::string& path, std::string& error, int width, int height) {
    Image img;
    // A failed draw stops here, keeping its error and writing no file.
    return RenderOffscreen(engine, width, height, img, error) && WritePng(path, img, error);
}

}  // namespace rw
