#include "platform/sdl/sdl_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/engine.h"
#include "platform/render/render_system.h"

namespace rw {

namespace {

// Textures not drawn for this many frames are let go (mostly text that changed).
constexpr std::int64_t kTextureIdleFrames = 300;
// Pre-scaled copies: none larger than this, and this many pixels in all before old ones go.
constexpr int kMaxScaledPixels = 1024 * 1024;
constexpr std::size_t kScaledBudget = 16u * 1024u * 1024u;
// Small pictures blit fast enough scaled; and a frame makes only so many new copies (a zoom
// changes every size at once), the rest drawn directly until their turn comes.
constexpr int kMinScaledPixels = 24 * 24;
constexpr int kNewScaledPerFrame = 64;
constexpr int kNewTintsPerFrame = 4;
// Copies made or let go in bulk (a scene's first frames, a new window size) leave the heap holed
// by their working buffers and old pixels; past this many pixels of them in a frame, the free
// pages go back to the system.
constexpr std::size_t kTrimPixels = 512u * 512u;
// SDL's scaled blit refuses sizes past this (and then draws nothing).
constexpr int kMaxStretch = 65535;
// Copies of a stretched picture's part shown start and end on lines of this grid, a cell past it.
constexpr int kCopyGrid = 64;
// Logical and output aspect ratios closer than this count as the same (no letterbox), as the
// renderer has it.
constexpr float kSameAspect = 0.0001f;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A position in output pixels that the renderer, truncating toward zero after scaling, takes
// back as exactly that pixel: half a pixel further from zero.
float OnPixel(int v) {
    return static_cast<float>(v) + (v < 0 ? -0.5f : 0.5f);
}

// Textures are ARGB8888: the format SDL's software blitters have fast paths for.
SDL_Texture* Upload(SDL_Renderer* r, const Image& img, bool flat) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) return nullptr;
    img.Ready();
    std::vector<std::uint8_t> px(img.rgba);
    if (flat) {
        // The silhouette: white wherever the picture has coverage, tinted when drawn.
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    }
    std::vector<std::uint8_t> argb(px.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, px.data(), img.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, img.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

}  // namespace

std::size_t SdlDrawer::ScaledHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.image);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.angle, k.flat * 4 + k.flipX * 2 + k.flipY})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : renderer_(renderer), stretched_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const std::uint32_t px = 0xffffffffu;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        SDL_UpdateTexture(white_, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

SdlDrawer::~SdlDrawer() {
    for (auto& [id, e] : textures_) {
        if (e.normal) SDL_DestroyTexture(e.normal);
        if (e.flat) SDL_DestroyTexture(e.flat);
    }
    for (auto& [k, e] : scaled_) {
        SDL_DestroyTexture(e.texture);
        if (e.tinted.texture) SDL_DestroyTexture(e.tinted.texture);
    }
    if (white_) SDL_DestroyTexture(white_);
}

void SdlDrawer::SetCanvasSize(SDL_Renderer* renderer) {
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
}

SDL_Texture* SdlDrawer::TextureFor(const Image* image, bool flat) {
    if (!image || image->width <= 0 || image->height <= 0) return white_;
    Entry& e = textures_[image->id];
    e.lastUsed = frame_;
    SDL_Texture*& slot = flat ? e.flat : e.normal;
    if (!slot) slot = Upload(renderer_, *image, flat);
    return slot ? slot : white_;
}

SdlDrawer::Scaled* SdlDrawer::ScaledFor(const DrawItem& it, int w, int h, int angle) {
    const ScaledKey key{it.image->id,
                        static_cast<int>(it.src.x),
                        static_cast<int>(it.src.y),
                        static_cast<int>(std::lround(it.src.w)),
                        static_cast<int>(std::lround(it.src.h)),
                        w,
                        h,
                        angle,
                        it.flatTint,
                        it.flipX,
                        it.flipY};
    if (auto found = scaled_.find(key); found != scaled_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    if (newScaled_ >= kNewScaledPerFrame) return nullptr;
    ++newScaled_;
    const Image& img = *it.image;
    img.Ready();
    if (key.sw <= 0 || key.sh <= 0 || key.sx < 0 || key.sy < 0 || key.sx + key.sw > img.width ||
        key.sy + key.sh > img.height)
        return nullptr;
    Scaled made;
    made.lastUsed = frame_;
    if (img.smooth) {
        made.texture = SmoothCopy(key, img);
        if (!made.texture) return nullptr;
        made.box = made.size = {w, h};
        scaledPixels_ += static_cast<std::size_t>(w) * h;
        return &(scaled_[key] = made);
    }
    // The turned picture's bounding box, sampled back into the w x h rectangle (nearest pixel).
    const float a = glm::radians(static_cast<float>(angle));
    const float ca = std::cos(a), sa = std::sin(a);
    const glm::ivec2 box = angle == 0
                               ? glm::ivec2(w, h)
                               : glm::ivec2(static_cast<int>(std::ceil(std::abs(w * ca) + std::abs(h * sa))),
                                            static_cast<int>(std::ceil(std::abs(w * sa) + std::abs(h * ca))));
    if (static_cast<long long>(box.x) * box.y > 4LL * kMaxScaledPixels) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(box.x) * box.y * 4, 0);
    for (int y = 0; y < box.y; ++y) {
        for (int x = 0; x < box.x; ++x) {
            const float qx = x + 0.5f - box.x / 2.0f, qy = y + 0.5f - box.y / 2.0f;
            const float lx = qx * ca + qy * sa + w / 2.0f, ly = -qx * sa + qy * ca + h / 2.0f;
            if (lx < 0.0f || ly < 0.0f || lx >= static_cast<float>(w) || ly >= static_cast<float>(h))
                continue;
            int u = static_cast<int>(lx) * key.sw / w, v = static_cast<int>(ly) * key.sh / h;
            if (it.flipX) u = key.sw - 1 - u;
            if (it.flipY) v = key.sh - 1 - v;
            const std::uint8_t* p = img.At(key.sx + u, key.sy + v);
            std::uint8_t* q = &rgba[(static_cast<std::size_t>(y) * box.x + x) * 4];
            q[0] = it.flatTint ? 255 : p[0];
            q[1] = it.flatTint ? 255 : p[1];
            q[2] = it.flatTint ? 255 : p[2];
            q[3] = p[3];
        }
    }
    made.box = box;
    made.size = box;
    if (angle == 0 && shortcuts_) {
        // Kept trimmed to the rows and columns that cover anything (blending a pixel of no
        // coverage changes nothing), and drawn in bands (copy_bands.h).
        int x0 = box.x, x1 = -1, y0 = box.y, y1 = -1;
        for (int y = 0; y < box.y; ++y) {
            for (int x = 0; x < box.x; ++x) {
                if (rgba[(static_cast<std::size_t>(y) * box.x + x) * 4 + 3] == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return &(scaled_[key] = made);  // nothing covered: nothing to draw
        made.trim = {x0, y0};
        made.size = {x1 - x0 + 1, y1 - y0 + 1};
        made.bands = SplitIntoBands(made.size.x, made.size.y, [&](int x, int y) {
            return rgba[(static_cast<std::size_t>(y0 + y) * box.x + x0 + x) * 4 + 3];
        });
    }
    made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     made.size.x, made.size.y);
    if (!made.texture) return nullptr;
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(made.size.x) * made.size.y * 4);
    const std::uint8_t* first = &rgba[(static_cast<std::size_t>(made.trim.y) * box.x + made.trim.x) * 4];
    SDL_ConvertPixels(made.size.x, made.size.y, SDL_PIXELFORMAT_RGBA32, first, box.x * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), made.size.x * 4);
    SDL_UpdateTexture(made.texture, nullptr, argb.data(), made.size.x * 4);
    scaledPixels_ += static_cast<std::size_t>(made.size.x) * made.size.y;
    return &(scaled_[key] = made);
}

SDL_Texture* SdlDrawer::SmoothCopy(const ScaledKey& key, const Image& img) {
    // The picture as its texture holds it, stretched by SDL's own linear filter: the one a scaled
    // blit of the texture runs into a scratch surface every frame before blending it, so the copy
    // blends to the very same pixels.
    std::vector<std::uint8_t> argb(img.rgba.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width * 4);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), img.width, img.height, 32,
                                                           img.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = nullptr;
    const SDL_Rect region{key.sx, key.sy, key.sw, key.sh};
    if (from && to && SDL_SoftStretchLinear(from, &region, to, nullptr) == 0) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, key.w, key.h);
        if (t) {
            SDL_UpdateTexture(t, nullptr, to->pixels, to->pitch);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
    return t;
}

void SdlDrawer::Evict() {
    // Pre-scaled copies go sooner: a zooming camera leaves a trail of sizes no longer used.
    const std::int64_t idle = scaledPixels_ + stretched_.pixels() > kScaledBudget ? 1 : kTextureIdleFrames;
    stretched_.Evict(frame_, idle);
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > idle) {
            scaledPixels_ -= static_cast<std::size_t>(it->second.size.x) * it->second.size.y *
                             (it->second.tinted.texture ? 2 : 1);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.tinted.texture) SDL_DestroyTexture(it->second.tinted.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kTextureIdleFrames) {
            if (it->second.normal) SDL_DestroyTexture(it->second.normal);
            if (it->second.flat) SDL_DestroyTexture(it->second.flat);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlDrawer::SmoothCopyServes(const DrawItem& it) const {
    // Only where the blit would stretch the whole region unclipped: a clipped scaled blit
    // stretches the part left, which rounds differently. Turned and mirrored text draws as it did.
    const int w = static_cast<int>(it.dst.w * scaleX_), h = static_cast<int>(it.dst.h * scaleY_);
    return it.clip < 0 && it.rotation == 0.0f && !it.flipX && !it.flipY && !it.flatTint && it.dst.x >= 0.0f &&
           it.dst.y >= 0.0f && it.dst.x + it.dst.w <= kCanvasWidth && it.dst.y + it.dst.h <= kCanvasHeight &&
           (w != static_cast<int>(std::lround(it.src.w)) || h != static_cast<int>(std::lround(it.src.h)));
}

void SdlDrawer::DrawList_(const DrawList& list) {
    int clip = -1;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawItem& it : list.items) {
        if (it.clip != clip) {
            clip = it.clip;
            if (clip < 0 || clip >= static_cast<int>(list.clips.size())) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const Rect& c = list.clips[static_cast<std::size_t>(clip)];
                const SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                                 static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
                SDL_RenderSetClipRect(renderer_, &r);
            }
        }
        if (it.kind == DrawItem::Kind::Triangles) {
            SDL_Texture* tex = TextureFor(it.image, it.flatTint);
            scratch_.clear();
            for (std::uint32_t i = 0; i < it.vertexCount; ++i) {
                const DrawVertex& v = list.vertices[it.firstVertex + i];
                scratch_.push_back(
                    SDL_Vertex{{v.pos.x, v.pos.y},
                               {Byte(v.colour.r), Byte(v.colour.g), Byte(v.colour.b), Byte(v.colour.a)},
                               {v.uv.x, v.uv.y}});
            }
            if (!it.image) {
                for (auto& v : scratch_) v.tex_coord = {0.5f, 0.5f};
            }
            // Vertex colours carry the tint; a quad's modulation left on the texture must not.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), nullptr,
                               0);
            continue;
        }
        // A quad blended at no opacity leaves every pixel as it was (a fade at rest, a hidden
        // panel's backdrop): nothing to do, and on the software renderer a full-window one cost
        // a scaled blit of the whole window.
        if (Byte(it.colour.a) == 0) continue;
        const SDL_FRect dst{it.dst.x, it.dst.y, it.dst.w, it.dst.h};
        if (!it.image) {
            if (it.rotation == 0.0f && Byte(it.colour.a) == 255) {
                // An opaque plain rectangle blends to exactly its colour: a fill writes the same
                // pixels without stretching a texture over them.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, Byte(it.colour.r), Byte(it.colour.g), Byte(it.colour.b),
                                       255);
                SDL_RenderFillRectF(renderer_, &dst);
                continue;
            }
            SDL_SetTextureColorMod(white_, Byte(it.colour.r), Byte(it.colour.g), Byte(it.colour.b));
            SDL_SetTextureAlphaMod(white_, Byte(it.colour.a));
            SDL_RenderCopyExF(renderer_, white_, nullptr, &dst, it.rotation, nullptr, SDL_FLIP_NONE);
            continue;
        }
        if (software_ && (!it.image->smooth || SmoothCopyServes(it))) {
            // Drawn 1:1 from a copy already scaled, mirrored and turned (to whole degrees).
            const int w = static_cast<int>(it.dst.w * scaleX_), h = static_cast<int>(it.dst.h * scaleY_);
            const long long area = static_cast<long long>(w) * h;
            if (w > 0 && h > 0 && area >= kMinScaledPixels && area <= kMaxScaledPixels) {
                int angle = static_cast<int>(std::lround(it.rotation)) % 360;
                if (angle < 0) angle += 360;
                if (Scaled* sc = ScaledFor(it, w, h, angle)) {
                    if (!sc->texture) continue;  // nothing in it is covered
                    if (!sc->bands.empty()) {
                        // Trimmed: as many output pixels in from where the renderer puts the
                        // whole (its position scaled and truncated).
                        DrawBands(sc->texture, sc->bands, static_cast<int>(dst.x * scaleX_) + sc->trim.x,
                                  static_cast<int>(dst.y * scaleY_) + sc->trim.y, it, sc->tinted,
                                  scaledPixels_);
                        continue;
                    }
                    SDL_SetTextureColorMod(sc->texture, Byte(it.colour.r), Byte(it.colour.g),
                                           Byte(it.colour.b));
                    SDL_SetTextureAlphaMod(sc->texture, Byte(it.colour.a));
                    SDL_SetTextureBlendMode(sc->texture, SDL_BLENDMODE_BLEND);
                    SDL_FRect at = dst;
                    if (angle != 0) {
                        // A little over the exact size so the renderer's truncation lands on it.
                        const float bw = (sc->box.x + 0.01f) / scaleX_, bh = (sc->box.y + 0.01f) / scaleY_;
                        at = {dst.x + dst.w / 2.0f - bw / 2.0f, dst.y + dst.h / 2.0f - bh / 2.0f, bw, bh};
                    }
                    SDL_RenderCopyF(renderer_, sc->texture, nullptr, &at);
                    continue;
                }
            }
        }
        const SDL_Rect src{static_cast<int>(it.src.x), static_cast<int>(it.src.y),
                           std::max(1, static_cast<int>(std::lround(it.src.w))),
                           std::max(1, static_cast<int>(std::lround(it.src.h)))};
        const int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
        // Too large for a pre-scaled copy: past the output's edges, a copy of the part shown.
        if (software_ && shortcuts_ && !it.image->smooth && it.rotation == 0.0f && flip == 0 &&
            DrawStretchedPart(it, dst))
            continue;
        // The picture's own texture, made only now: one drawn from copies alone never needs it.
        SDL_Texture* tex = TextureFor(it.image, it.flatTint);
        SDL_SetTextureColorMod(tex, Byte(it.colour.r), Byte(it.colour.g), Byte(it.colour.b));
        SDL_SetTextureAlphaMod(tex, Byte(it.colour.a));
        if (it.rotation == 0.0f && flip == 0) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, it.rotation, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawer::MeasureOutput() {
    output_ = Output{};
    if (!software_ || SDL_GetRendererOutputSize(renderer_, &output_.w, &output_.h) != 0) return;
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw <= 0 || lh <= 0) return;
    // The letterbox the renderer makes for a logical size: the canvas scaled to fit, centred.
    const float want = static_cast<float>(lw) / static_cast<float>(lh);
    const float real = static_cast<float>(output_.w) / static_cast<float>(output_.h);
    Output& o = output_;
    if (std::abs(want - real) < kSameAspect) {
        o.vw = o.w;
        o.vh = o.h;
    } else if (want > real) {
        o.vw = o.w;
        o.vh = static_cast<int>(std::floor(static_cast<float>(lh) * scaleY_));
        o.vy = (o.h - o.vh) / 2;
    } else {
        o.vh = o.h;
        o.vw = static_cast<int>(std::floor(static_cast<float>(lw) * scaleX_));
        o.vx = (o.w - o.vw) / 2;
    }
    // The renderer reports its viewport in canvas units, truncated: it must agree, else nothing
    // relies on the pixels worked out here.
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    const auto logical = [](int px, float scale) {
        return static_cast<int>(px / static_cast<double>(scale));
    };
    o.known = vp.x == logical(o.vx, scaleX_) && vp.y == logical(o.vy, scaleY_) &&
              vp.w == logical(o.vw, scaleX_) && vp.h == logical(o.vh, scaleY_);
}

bool SdlDrawer::DrawStretchedPart(const DrawItem& it, const SDL_FRect& dst) {
    if (!output_.known) return false;
    // Where the renderer will put it on the output: scaled and truncated, then moved into the
    // viewport.
    const SDL_Rect full{output_.vx + static_cast<int>(dst.x * scaleX_),
                        output_.vy + static_cast<int>(dst.y * scaleY_), static_cast<int>(dst.w * scaleX_),
                        static_cast<int>(dst.h * scaleY_)};
    if (full.w <= 0 || full.h <= 0 || full.w > kMaxStretch || full.h > kMaxStretch) return false;
    // Wholly on the output it is stretched in place, clipped, which samples differently.
    if (full.x >= 0 && full.y >= 0 && full.x + full.w <= output_.w && full.y + full.h <= output_.h)
        return false;
    const Image& img = *it.image;
    SDL_Rect src{static_cast<int>(it.src.x), static_cast<int>(it.src.y),
                 std::max(1, static_cast<int>(std::lround(it.src.w))),
                 std::max(1, static_cast<int>(std::lround(it.src.h)))};
    const SDL_Rect whole{0, 0, img.width, img.height};
    if (!SDL_IntersectRect(&src, &whole, &src)) return false;
    const SDL_Rect viewport{output_.vx, output_.vy, output_.vw, output_.vh};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&full, &viewport, &shown)) return true;  // none of it shows
    // The copy holds a little more than the part shown, from a grid line of the stretched
    // picture: a drifting layer (rain, clouds) moves a pixel or two a frame and is drawn from the
    // same copy for many frames, instead of a new one every frame. A pixel of the stretched
    // picture is the same pixel wherever the part shown lies.
    const auto region = [](int from, int size, int limit, int& start, int& length) {
        start = std::max(0, (from / kCopyGrid - 1) * kCopyGrid);
        length = std::min(limit, ((from + size) / kCopyGrid + 2) * kCopyGrid) - start;
    };
    int rx = 0, ry = 0, rw = 0, rh = 0;
    region(shown.x - full.x, shown.w, full.w, rx, rw);
    region(shown.y - full.y, shown.h, full.h, ry, rh);
    const StretchCopies::Key key{img.id, src.x, src.y, src.w, src.h, full.w,
                                 full.h, rx,    ry,    rw,    rh,    it.flatTint};
    StretchCopies::Copy* copy = stretched_.Get(key, img, frame_);
    if (!copy) return false;
    if (!copy->texture) return true;  // nothing in the part held is covered
    // The copy's top left corner on the output, and the part shown within the copy.
    const int cx = full.x + rx + copy->x, cy = full.y + ry + copy->y;
    const SDL_Rect window{shown.x - cx, shown.y - cy, shown.w, shown.h};
    std::size_t made = 0;
    DrawBands(copy->texture, copy->bands, cx - output_.vx, cy - output_.vy, it, copy->tinted, made, &window);
    if (made) stretched_.AddTinted(*copy);
    return true;
}

void SdlDrawer::DrawBands(SDL_Texture* texture, const std::vector<CopyBand>& bands, int x, int y,
                          const DrawItem& it, TintedCopy& tinted, std::size_t& madePixels,
                          const SDL_Rect* window) {
    const Uint8 r = Byte(it.colour.r), g = Byte(it.colour.g), b = Byte(it.colour.b), a = Byte(it.colour.a);
    const bool full = (r & g & b & a) == 255;
    // A tinted opaque picture (the abyss's darkened scenery): its opaque bands are copied from a
    // tinted copy instead of being blended under the tint.
    SDL_Texture* plain = nullptr;
    if (!full && a == 255 &&
        std::any_of(bands.begin(), bands.end(), [](const CopyBand& band) { return band.opaque; })) {
        bool made = false;
        plain = Tinted(texture, tinted, std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b, made);
        if (made) {
            int w = 0, h = 0;
            SDL_QueryTexture(plain, nullptr, nullptr, &w, &h);
            madePixels += static_cast<std::size_t>(w) * h;
        }
    }
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    for (const CopyBand& band : bands) {
        // Opaque pixels at full colour blend to exactly themselves: a plain copy writes them.
        SDL_Texture* from = band.opaque && plain ? plain : texture;
        SDL_SetTextureBlendMode(
            from, (full || from == plain) && band.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect src{band.x, band.y, band.w, band.h};
        if (window && !SDL_IntersectRect(&src, window, &src)) continue;  // outside the part shown
        const SDL_FRect at{OnPixel(x + src.x) / scaleX_, OnPixel(y + src.y) / scaleY_,
                           OnPixel(src.w) / scaleX_, OnPixel(src.h) / scaleY_};
        SDL_RenderCopyF(renderer_, from, &src, &at);
    }
}

SDL_Texture* SdlDrawer::Tinted(SDL_Texture* texture, TintedCopy& slot, std::uint32_t rgb, bool& made) {
    if (slot.texture && slot.rgb == rgb) return slot.texture;
    // Only for a tint asked for twice running: a copy drawn once (one size of a growing effect)
    // or under a tint that changes every frame (a flash fading) is blended as before. And a few
    // a frame at most.
    const bool again = slot.asked == rgb;
    slot.asked = rgb;
    if (!again || newTints_ >= kNewTintsPerFrame) return nullptr;
    ++newTints_;
    if (!slot.texture) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
        slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!slot.texture) return nullptr;
        made = true;
    }
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, slot.texture) != 0) {
        slot.rgb = 0xffffffffu;  // no tint: made again next time
        return nullptr;
    }
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb));
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const bool copied = SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, before);
    slot.rgb = copied ? rgb : 0xffffffffu;
    SDL_SetTextureColorMod(slot.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(slot.texture, 255);
    return copied ? slot.texture : nullptr;
}

bool SdlDrawer::CanvasFillsOutput() const {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    // The viewport is in canvas units; the bars are whatever of the output it leaves uncovered.
    return vp.x <= 0 && vp.y <= 0 && std::lround(vp.w * scaleX_) >= outW &&
           std::lround(vp.h * scaleY_) >= outH;
}

void SdlDrawer::Draw(const DrawList& world, const DrawList& canvas) {
    const std::size_t copied = scaledPixels_ + stretched_.pixels();
    ++frame_;
    SDL_RenderGetScale(renderer_, &scaleX_, &scaleY_);
    newScaled_ = 0;
    newTints_ = 0;
    if (scaledPixels_ + stretched_.pixels() > kScaledBudget) Evict();
    MeasureOutput();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const glm::vec4& c = world.clearColour;
    if (CanvasFillsOutput()) {
        // No letterbox bars: one write of the whole window in the scene's colour.
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
        const SDL_FRect all{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};
        SDL_RenderFillRectF(renderer_, &all);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawList_(world);
    DrawList_(canvas);
    if (frame_ % 60 == 0) Evict();
    const std::size_t now = scaledPixels_ + stretched_.pixels();
    if ((now > copied ? now - copied : copied - now) >= kTrimPixels) TrimHeap();
}

void SdlDrawer::DrawEngine(Engine& engine) {
    RenderSystem* rs = engine.GetSystem<RenderSystem>();
    if (!rs) {
        const DrawList empty;
        Draw(empty, empty);
        return;
    }
    Draw(rs->world(), rs->canvasItems());
}

}  // namespace rw
