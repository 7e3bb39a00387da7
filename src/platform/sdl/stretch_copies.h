// Copies of the part of a large stretched picture that the output shows, for SDL's software
// renderer.
//
// When a sharp (nearest-sampled) picture is stretched past the output's edges, the software
// renderer first stretches the whole of it into a scratch surface the size of the stretched
// picture, every frame, and then blends the part inside the output: a background layer drawn at
// six times the canvas is tens of megabytes stretched and thrown away each frame. A copy holds
// only the part that shows, sampled the way SDL's own stretch samples it, so that blending the
// copy unscaled gives the same pixels; it is trimmed to the pixels that cover anything and
// drawn in bands (copy_bands.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/copy_bands.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rw {

struct Image;

class StretchCopies {
  public:
    struct Key {
        std::uint64_t image = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // the picture's region, in its pixels
        int w = 0, h = 0;                    // its stretched size on the output
        int vx = 0, vy = 0, vw = 0, vh = 0;  // the part shown, within the stretched picture
        bool flat = false;                   // the silhouette (white wherever covered)
        bool operator==(const Key&) const = default;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;  // null when nothing in the part is covered
        int x = 0, y = 0, w = 0, h = 0;  // the trimmed copy, within the part shown
        std::vector<CopyBand> bands;     // how it is drawn
        TintedCopy tinted;               // its opaque bands under a tint
        std::int64_t lastUsed = 0;
    };

    explicit StretchCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StretchCopies();
    StretchCopies(const StretchCopies&) = delete;
    StretchCopies& operator=(const StretchCopies&) = delete;

    // The copy for `key` of `image`, made when there is none yet; null when it cannot be made
    // (the region outside the picture, or SDL out of memory).
    Copy* Get(const Key& key, const Image& image, std::int64_t frame);
    // A tinted copy was made of a copy (its pixels count towards the budget until it goes).
    void AddTinted(const Copy& copy) { pixels_ += static_cast<std::size_t>(copy.w) * copy.h; }
    // Lets go of the copies not used for more than `idle` frames.
    void Evict(std::int64_t frame, std::int64_t idle);
    std::size_t pixels() const { return pixels_; }
    std::size_t size() const { return copies_.size(); }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    bool Make(const Key& key, const Image& image, Copy& out);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::size_t pixels_ = 0;
};

}  // namespace rw
