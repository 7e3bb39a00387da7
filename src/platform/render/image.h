// Pictures the drawing engine knows: RGBA images in memory (sprites rasterised from the art
// recipes in data/art/, rendered text) and named sprites that point at a region of one.
//
// Images are plain pixels so that everything up to the draw list works without a window; the
// SDL back end uploads them to textures on first use, keyed by Image::id (never reused).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rw {

class DataSet;
struct NameCheck;

struct Image {
    // How a picture from an art recipe is painted, once its pixels are first wanted.
    using Painter = std::function<void(Image&)>;

    Image() = default;
    Image(int w, int h);
    // A picture of known size whose pixels come later: most of the art is never drawn in a
    // given run, so painting it all at start made the start slow and the process big.
    Image(int w, int h, Painter paint);
    int width = 0;
    int height = 0;
    // width * height * 4, rows top to bottom, straight alpha; empty until Ready() for a
    // picture made with a painter (the filling-in is a cache, hence mutable).
    mutable std::vector<std::uint8_t> rgba;
    std::uint64_t id = 0;  // unique per image for the life of the process
    bool smooth = false;   // filtered when scaled (text); pixel art stays sharp

    // Paints the picture if it has not been yet. Everything that reads the pixels of an image it
    // did not make itself calls this first. Game thread only (like all drawing).
    void Ready() const;

    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    // Pixels with alpha > 0.
    std::size_t OpaqueCount() const;

  private:
    mutable Painter paint_;
};

std::uint64_t NextImageId();

// A named picture: a region of an image, its pivot and its size in world units.
struct SpriteAsset {
    std::string name;
    std::shared_ptr<const Image> image;
    int x = 0, y = 0, width = 0, height = 0;  // region of `image` in pixels
    glm::vec2 pivot{0.5f, 0.5f};              // 0..1 from the left / bottom edge of the region
    float pixelsPerUnit = 16.0f;              // how many image pixels make one world unit
    glm::vec2 WorldSize() const { return glm::vec2(width, height) / pixelsPerUnit; }
};

// A sprite by name: the data set's art first, then the built-in pictures ("builtin/square",
// a white 4x4 square; "builtin/circle", a soft white disc used by particles). Null when unknown
// or when `name` is empty (nothing is drawn).
const SpriteAsset* FindSprite(const DataSet& data, const std::string& name);
// A field that names a sprite (RW_FIELD(sprite).NameOf(kSpriteNames)): checked at load.
extern const NameCheck kSpriteNames;

}  // namespace rw
