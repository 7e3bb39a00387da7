/*
 * Makes pictures and resolves sprite names to them. A picture built with a painter holds only its
 * size until Ready() runs that painter, which happens once; OpaqueCount calls Ready() before it
 * walks the pixels. FindSprite asks the data set and then falls back to two pictures drawn in
 * code. The name check at the end wraps the same lookup, so a name passes exactly when drawing
 * would find it.
 */
#include "platform/render/image.h"

#include <atomic>
#include <cmath>
#include <map>

#include "platform/data.h"
#include "platform/reflect.h"

namespace rw {

Image::Image(int w, int h)
    : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0), id(NextImageId()) {}

Image::Image(int w, int h, Painter paint)
    : width(w), height(h), id(NextImageId()), paint_(std::move(paint)) {}

void Image::Ready() const {
    if (!paint_) return;
    const Painter paint = std::move(paint_);
    // Cleared before the painter runs: a Ready() reached from inside it returns at once instead of
    // recursing, and what the painter captured is freed when this call ends.
    paint_ = nullptr;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // An image with a painter is never a const object itself (the art makes each one with
    // make_shared<Image>), only seen through const pointers, so the painter may write to it.
    paint(const_cast<Image&>(*this));
}

std::uint64_t NextImageId() {
    static std::atomic<std::uint64_t> next{1};
    // Counting starts at 1, so 0 stays the id of a default-constructed Image.
    return next++;
}

std::size_t Image::OpaqueCount() const {
    Ready();
    std::size_t n = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] != 0;
    return n;
}

namespace {

std::shared_ptr<SpriteAsset> MakeBuiltin(const std::string& name, int size, bool disc) {
    auto img = std::make_shared<Image>(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = img->At(x, y);
            p[0] = p[1] = p[2] = 255;
            if (!disc) {
                p[3] = 255;
                continue;
            }
            // Soft edge: full in the middle, fading over the outer third.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // d is the distance of the pixel's centre from the middle, in radii: d = 0.83 gives (1
            // - 0.83) / 0.34 = 0.5, stored as alpha 127.
            const float a = d >= 1.0f ? 0.0f : d < 0.66f ? 1.0f : (1.0f - d) / 0.34f;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    auto s = std::make_shared<SpriteAsset>();
    s->name = name;
    s->image = img;
    s->width = s->height = size;
    s->pixelsPerUnit = static_cast<float>(size);  // one world unit across
    return s;
}

const std::map<std::string, std::shared_ptr<SpriteAsset>>& Builtins() {
    static const std::map<std::string, std::shared_ptr<SpriteAsset>> b{
        {"builtin/square", MakeBuiltin("builtin/square", 4, false)},
        {"builtin/circle", MakeBuiltin("builtin/circle", 32, true)},
    };
    return b;
}

}  // namespace

const SpriteAsset* FindSprite(const DataSet& data, const std::string& name) {
    if (name.empty()) return nullptr;
    if (const SpriteAsset* s = data.Get<SpriteAsset>(name)) return s;
    // Built on the first name the data set lacks and kept until the process ends, so the raw
    // pointer handed out stays good.
    const auto& b = Builtins();
    auto it = b.find(name);
    return it == b.end() ? nullptr : it->second.get();
}

static bool SpriteKnown(const DataSet& data, const std::string& name) {
    return FindSprite(data, name) != nullptr;
}
static std::vector<std::string> SpriteNames(const DataSet& data) {
    return data.Names<SpriteAsset>();
}
constinit const NameCheck kSpriteNames{"sprite", &SpriteKnown, &SpriteNames};

}  // namespace rw
