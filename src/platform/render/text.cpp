#include "platform/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>

namespace rw {

namespace {

constexpr std::size_t kTextCacheLimit = 1024;
constexpr std::size_t kMeasureCacheLimit = 4096;
// Wider pictures than this would not fit in a texture; the text is cut to fit.
constexpr int kMaxTextWidth = 8192;

struct FontState {
    bool tried = false;
    bool ok = false;
    std::string path;
    std::string error;
    // Holds null for a size that failed to open, so that size is not tried again.
    std::map<int, TTF_Font*> bySize;
    // Fonts live for the process; close them on the way out so leak checkers see them go.
    ~FontState() {
        for (auto& [px, font] : bySize)
            if (font) TTF_CloseFont(font);
        // Must come after the fonts are closed, as they belong to the library being shut down.
        if (ok) TTF_Quit();
    }
};

FontState& Fonts() {
    static FontState s;
    return s;
}

struct CacheEntry {
    // Repeated here so that evicting the last list entry can also find its index entry.
    std::string key;
    std::shared_ptr<const Image> image;
};

struct TextCache {
    std::list<CacheEntry> lru;  // most recent first
    // List iterators stay valid while entries move, which lets the index point straight into the
    // list.
    std::unordered_map<std::string, std::list<CacheEntry>::iterator> index;
    std::size_t renders = 0;
};

TextCache& Cache() {
    static TextCache c;
    return c;
}

TTF_Font* FontAt(int px) {
    FontState& f = Fonts();
    if (!f.tried) {
        std::string ignored;
        InitFonts(ignored);
    }
    if (!f.ok) return nullptr;
    auto it = f.bySize.find(px);
    if (it != f.bySize.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), px);
    f.bySize[px] = font;
    return font;
}

}  // namespace

std::vector<std::string> FontCandidates() {
    std::vector<std::string> out;
    if (const char* env = std::getenv("REALMWAVE_FONT"); env && *env) out.emplace_back(env);
    // The copy that ships with the game first: beside a build folder's program, or in an
    // installed game's share/ folder. The system's own copy only after them.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        out.push_back((exe.parent_path() / "fonts/DejaVuSans.ttf").string());
        out.push_back(
            (exe.parent_path() / "../share/realmwave/fonts/DejaVuSans.ttf").lexically_normal().string());
    }
    out.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    out.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    out.emplace_back("/usr/local/share/fonts/DejaVuSans.ttf");
    return out;
}

std::string FindFontFile(const std::vector<std::string>& candidates, std::string& error) {
    for (const auto& c : candidates) {
        // The error code overload reports an unreadable path as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    std::string tried;
    for (const auto& c : candidates) tried += (tried.empty() ? "" : ", ") + c;
    error = "font DejaVu Sans not found (tried " + tried + "); install the package fonts-dejavu-core";
    return "";
}

bool InitFonts(std::string& error) {
    FontState& f = Fonts();
    if (!f.tried) {
        // Set before the attempt, so a failure is remembered and later calls return the same
        // error.
        f.tried = true;
        f.path = FindFontFile(FontCandidates(), f.error);
        if (!f.path.empty()) {
            if (TTF_WasInit() == 0 && TTF_Init() != 0) {
                f.error = std::string("cannot start the font library: ") + TTF_GetError();
            } else if (TTF_Font* probe = TTF_OpenFont(f.path.c_str(), 16)) {
                // The font opened as a test is kept as the 16 pixel one.
                f.bySize[16] = probe;
                f.ok = true;
            } else {
                f.error = "cannot open the font " + f.path + ": " + TTF_GetError();
            }
        }
    }
    if (!f.ok) error = f.error;
    return f.ok;
}

const std::string& FontPath() {
    return Fonts().path;
}

int TextPixelSize(float fontSize) {
    if (!std::isfinite(fontSize)) return 4;
    // Clamped while still a float: a size past a long has no rounded value.
    return static_cast<int>(std::lround(std::clamp(fontSize, 4.0f, 400.0f)));
}

std::shared_ptr<const Image> TextImage(const std::string& utf8, float fontSize) {
    if (utf8.empty()) return nullptr;
    const int px = TextPixelSize(fontSize);
    TextCache& cache = Cache();
    // The key is built in a string kept between calls: steady text finds its picture without an
    // allocation. (Text is drawn on the game thread only.)
    static std::string key;
    key.clear();
    char size[16];
    // The separator keeps size and text apart: without it, size 40 with "0A" and size 400 with "A"
    // would share the key "400A".
    const int sizeLength = std::snprintf(size, sizeof size, "%d\x1f", px);
    key.append(size, static_cast<std::size_t>(sizeLength));
    key.append(utf8);
    if (auto it = cache.index.find(key); it != cache.index.end()) {
        // Moves the entry to the front without copying it or invalidating the stored iterator.
        cache.lru.splice(cache.lru.begin(), cache.lru, it->second);
        return it->second->image;
    }
    TTF_Font* font = FontAt(px);
    if (!font) return nullptr;
    std::string shown = utf8;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, shown.c_str(), &w, &h) == 0 && w > kMaxTextWidth) {
        // Keep the longest prefix, cut at a character boundary, that fits.
        std::size_t lo = 0, hi = shown.size();
        while (lo + 1 < hi) {
            std::size_t mid = (lo + hi) / 2;
            while (mid > 0 && (static_cast<unsigned char>(shown[mid]) & 0xC0) == 0x80) --mid;
            // Backing up to a character start can land on lo again; without this exit the loop
            // would not end.
            if (mid <= lo) break;
            TTF_SizeUTF8(font, shown.substr(0, mid).c_str(), &w, &h);
            (w <= kMaxTextWidth ? lo : hi) = mid;
        }
        shown.resize(lo);
        if (shown.empty()) return nullptr;
    }
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return nullptr;
    // Fixes the byte order as R, G, B, A, so rows can be copied unchanged at four bytes per pixel.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surf) return nullptr;
    auto img = std::make_shared<Image>(surf->w, surf->h);
    img->smooth = true;
    SDL_LockSurface(surf);
    // Copied row by row because the surface's pitch may exceed width times four.
    for (int y = 0; y < surf->h; ++y)
        std::copy_n(
            static_cast<const std::uint8_t*>(surf->pixels) + static_cast<std::size_t>(y) * surf->pitch,
            static_cast<std::size_t>(surf->w) * 4, img->At(0, y));
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    ++cache.renders;

    // The key holds the full text even if the picture was cut, so the same request finds it next
    // time.
    cache.lru.push_front({key, img});
    cache.index[key] = cache.lru.begin();
    // Each miss adds one entry, so removing one is enough. Callers still holding the evicted
    // picture keep it alive.
    if (cache.lru.size() > kTextCacheLimit) {
        cache.index.erase(cache.lru.back().key);
        cache.lru.pop_back();
    }
    return img;
}

glm::vec2 MeasureText(const std::string& utf8, float fontSize) {
    const int px = TextPixelSize(fontSize);
    TTF_Font* font = FontAt(px);
    if (!font) return {0.0f, 0.0f};
    // Labels are measured every frame they are laid out; the font is asked once per text.
    static std::string key;
    static std::unordered_map<std::string, glm::vec2> sizes;
    key.clear();
    char size[16];
    const int sizeLength = std::snprintf(size, sizeof size, "%d\x1f", px);
    key.append(size, static_cast<std::size_t>(sizeLength));
    key.append(utf8);
    if (auto it = sizes.find(key); it != sizes.end()) return it->second;
    int w = 0, h = 0;
    if (!utf8.empty()) TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    // The height is the font's, whatever the text, so an empty string measures zero wide but a
    // full line high.
    const glm::vec2 m{static_cast<float>(w), static_cast<float>(TTF_FontHeight(font))};
    // Use is not tracked here, so a full map is emptied and refilled as texts are measured again.
    if (sizes.size() >= kMeasureCacheLimit) sizes.clear();  // text that changes all the time
    sizes.emplace(key, m);
    return m;
}

// The distance between baselines of successive lines, which can differ from the height MeasureText
// reports.
float TextLineHeight(float fontSize) {
    TTF_Font* font = FontAt(TextPixelSize(fontSize));
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

std::size_t TextCacheSize() {
    return Cache().lru.size();
}
std::size_t TextRenderCount() {
    return Cache().renders;
}

}  // namespace rw
