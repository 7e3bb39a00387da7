/*
 * Builds trimmed textures of the shown part of stretched pictures and keeps them by key. Get looks
 * a key up and, on a miss, has Make sample the picture through one index map per axis, trim the
 * result, split it into bands and upload it. Get also stamps the frame on the copy, and Evict goes
 * by that stamp. pixels_ follows the size of the stored copies, so what Get and AddTinted add,
 * Evict has to take off again.
 */
#include "platform/sdl/stretch_copies.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/render/image.h"

namespace rw {

namespace {

// Which source pixel each of `count` output pixels from `first` takes when `from` pixels are
// stretched to `to` by nearest sampling, asked of SDL's own stretch: a row of pixels that hold
// their own index, stretched, reads back as the mapping. Rows and columns map independently.
bool NearestMap(int from, int to, int first, int count, std::vector<int>& out) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, from, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, to, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = src && dst;
    if (ok) {
        auto* index = static_cast<Uint32*>(src->pixels);
        // Stretching 2 pixels to 4 turns the row {0, 1} into {0, 0, 1, 1}: the first two output
        // pixels take source pixel 0.
        for (int i = 0; i < from; ++i) index[i] = static_cast<Uint32>(i);
        const SDL_Rect srcRect{0, 0, from, 1};
        SDL_Rect dstRect{0, 0, to, 1};
        ok = SDL_SoftStretch(src, &srcRect, dst, &dstRect) == 0;
    }
    if (ok) {
        const auto* mapped = static_cast<const Uint32*>(dst->pixels);
        out.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The caller keeps first + count within `to`; Make checks this as vx + vw <= w and vy
            // + vh <= h.
            out[static_cast<std::size_t>(i)] = static_cast<int>(mapped[first + i]);
            // An index at or past `from` fails the whole map, because Make reads the picture at it
            // without checking again.
            ok = ok && out[static_cast<std::size_t>(i)] < from;
        }
    }
    // SDL_FreeSurface accepts null, so a surface that could not be made needs no case of its own.
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
    return ok;
}

}  // namespace

// Folds in the same fields that equality compares, so equal keys hash alike. The multiplication
// comes before the xor, which makes the order of the numbers count.
std::size_t StretchCopies::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.image);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.vx, k.vy, k.vw, k.vh, k.flat ? 1 : 0})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

// This has to run before the renderer is destroyed, because SDL destroys a renderer's textures
// along with it.
StretchCopies::~StretchCopies() {
    for (auto& [key, copy] : copies_) {
        if (copy.texture) SDL_DestroyTexture(copy.texture);
        if (copy.tinted.texture) SDL_DestroyTexture(copy.tinted.texture);
    }
}

// The returned pointer leads into the map's own node: adding other copies leaves it good, and it
// ends when Evict drops that copy.
StretchCopies::Copy* StretchCopies::Get(const Key& key, const Image& image, std::int64_t frame) {
    if (auto found = copies_.find(key); found != copies_.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    Copy copy;
    if (!Make(key, image, copy)) return nullptr;
    copy.lastUsed = frame;
    // A copy with nothing covered has size 0 and adds nothing, but it is stored too, so the
    // picture is not scanned again for it.
    pixels_ += static_cast<std::size_t>(copy.w) * copy.h;
    return &(copies_[key] = copy);
}

bool StretchCopies::Make(const Key& key, const Image& image, Copy& out) {
    image.Ready();
    // Both rectangles must lie inside what they index: with w at 100 and vx at 60, vw can be 40 at
    // most.
    if (key.sw <= 0 || key.sh <= 0 || key.sx < 0 || key.sy < 0 || key.sx + key.sw > image.width ||
        key.sy + key.sh > image.height || key.vw <= 0 || key.vh <= 0 || key.vx < 0 || key.vy < 0 ||
        key.vx + key.vw > key.w || key.vy + key.vh > key.h)
        return false;
    std::vector<int> cols, rows;
    if (!NearestMap(key.sw, key.w, key.vx, key.vw, cols) || !NearestMap(key.sh, key.h, key.vy, key.vh, rows))
        return false;
    const auto alphaAt = [&](int x, int y) {
        return image.At(key.sx + cols[static_cast<std::size_t>(x)],
                        key.sy + rows[static_cast<std::size_t>(y)])[3];
    };
    // Trimmed to the rows and columns that cover anything: blending a pixel of no coverage
    // leaves the output as it was.
    int x0 = key.vw, x1 = -1, y0 = key.vh, y1 = -1;
    // The box starts inside out, so the first covered pixel sets all four edges, and x1 is still
    // -1 if there was none.
    for (int y = 0; y < key.vh; ++y) {
        for (int x = 0; x < key.vw; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return true;  // nothing covered: nothing to draw
    out.x = x0;
    out.y = y0;
    out.w = x1 - x0 + 1;
    out.h = y1 - y0 + 1;
    // As the picture's texture holds it: ARGB8888, the silhouette white wherever covered.
    std::vector<Uint32> argb(static_cast<std::size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            const std::uint8_t* p = image.At(key.sx + cols[static_cast<std::size_t>(x0 + x)],
                                             key.sy + rows[static_cast<std::size_t>(y0 + y)]);
            const Uint32 r = key.flat ? 255u : p[0], g = key.flat ? 255u : p[1], b = key.flat ? 255u : p[2];
            argb[static_cast<std::size_t>(y) * out.w + x] = Uint32{p[3]} << 24 | r << 16 | g << 8 | b;
        }
    }
    out.bands = SplitIntoBands(out.w, out.h, [&](int x, int y) {
        return static_cast<std::uint8_t>(argb[static_cast<std::size_t>(y) * out.w + x] >> 24);
    });
    out.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, out.w, out.h);
    // Get then drops the half-filled copy and stores nothing, so the next call tries again.
    if (!out.texture) return false;
    // The last argument is the bytes in a row: a copy 10 pixels wide has 40.
    SDL_UpdateTexture(out.texture, nullptr, argb.data(), out.w * 4);
    return true;
}

void StretchCopies::Evict(std::int64_t frame, std::int64_t idle) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        // With `idle` at 60, a copy last used at frame 100 stays at frame 160 and goes at 161.
        if (frame - it->second.lastUsed > idle) {
            // A tinted texture was counted as the same area again by AddTinted, so a tinted 100 by
            // 50 copy takes off 10000.
            pixels_ -=
                static_cast<std::size_t>(it->second.w) * it->second.h * (it->second.tinted.texture ? 2 : 1);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.tinted.texture) SDL_DestroyTexture(it->second.tinted.texture);
            // erase gives the next entry, so `it` is advanced by hand just in the other branch.
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rw
