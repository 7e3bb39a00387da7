// A prepared copy of a picture drawn in bands of rows, for SDL's software renderer: each band
// trimmed to the columns that cover anything, left out when nothing in it is covered, and
// written without blending where every pixel it keeps is opaque. A background layer is mostly
// opaque below a ragged edge, so most of it is copied rather than blended; the pixels come out
// the same, since blending a pixel of no coverage changes nothing and an opaque pixel at full
// colour blends to exactly itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace rw {

struct CopyBand {
    int x = 0, y = 0, w = 0, h = 0;  // within the copy
    bool opaque = false;             // every pixel of the band fully covered
};

// A copy with a tint already on it, for the opaque bands of a tinted picture: a tinted band
// blended costs the software renderer many times a plain copy, and an opaque pixel tinted lands
// as its tinted colour whatever is under it. The renderer itself tints it (the copy drawn onto
// this one with the tint and no blending), so the pixels are the ones a tinted band writes.
struct TintedCopy {
    SDL_Texture* texture = nullptr;     // made at the first tinted draw; tinted again when it changes
    std::uint32_t rgb = 0;              // the tint on it, 0xRRGGBB
    std::uint32_t asked = 0xffffffffu;  // the tint of the last draw that found none on it
};

// Copies smaller than this are one band (a few draws more would cost more than they save).
inline constexpr int kBandedPixels = 128 * 128;
inline constexpr int kBandRows = 16;

// The bands of a w x h copy whose coverage is `alpha(x, y)` (0 none, 255 full).
template <class Alpha>
std::vector<CopyBand> SplitIntoBands(int w, int h, Alpha alpha) {
    std::vector<CopyBand> bands;
    const int rows = w * h < kBandedPixels ? h : kBandRows;
    for (int y0 = 0; y0 < h; y0 += rows) {
        const int y1 = std::min(h, y0 + rows);
        int x0 = w, x1 = -1, top = y1, bottom = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < w; ++x) {
                if (alpha(x, y) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (x1 < 0) continue;  // nothing covered
        bool opaque = true;
        for (int y = top; y <= bottom && opaque; ++y)
            for (int x = x0; x <= x1 && opaque; ++x) opaque = alpha(x, y) == 255;
        bands.push_back({x0, top, x1 - x0 + 1, bottom - top + 1, opaque});
    }
    return bands;
}

}  // namespace rw
