// Art recipes drawn from shapes and rows, and the art file itself (the format is in art.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/data.h"
#include "platform/render/art.h"
#include "platform/render/image.h"

namespace rw {

bool ParseArtColour(const std::string& s, glm::u8vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = s[1 + i * 2 + k];
            x *= 16;
            if (c >= '0' && c <= '9')
                x += c - '0';
            else if (c >= 'a' && c <= 'f')
                x += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                x += c - 'A' + 10;
            else
                return false;
        }
        v[i] = x;
    }
    out = glm::u8vec4(v[0], v[1], v[2], v[3]);
    return true;
}

void ReadArtPalette(const Json& j, ArtPalette& pal, DataErrors& errors, const std::string& file,
                    const std::string& path) {
    if (!j.is_object()) {
        errors.Add(file, path,
                   "expected an object of one-character keys to \"#RRGGBB\" colours, found " +
                       std::string(j.type_name()));
        return;
    }
    for (const auto& [k, v] : j.items()) {
        glm::u8vec4 c;
        if (k.size() != 1 || k == "." || k == " ") {
            errors.Add(file, path + "/" + k,
                       "expected a single character other than \".\" and \" \" as a palette key, found \"" +
                           k + "\"");
        } else if (!v.is_string() || !ParseArtColour(v.get<std::string>(), c)) {
            errors.Add(file, path + "/" + k,
                       "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + v.dump());
        } else {
            pal.colours[k[0]] = c;
        }
    }
}

namespace {

constexpr int kMaxArtSide = 2048;

struct Ctx {
    DataErrors& errors;
    const std::string& file;
    void Fail(const std::string& path, const std::string& msg) const { errors.Add(file, path, msg); }
};

bool ReadColour(const Json& j, const ArtPalette& pal, glm::u8vec4& out, const Ctx& ctx,
                const std::string& path) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() == 1 && pal.colours.count(s[0])) {
            out = pal.colours.at(s[0]);
            return true;
        }
        if (ParseArtColour(s, out)) return true;
    }
    ctx.Fail(path, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or a palette key");
    return false;
}

bool Numbers(const Json& j, std::size_t n, float* out, const Ctx& ctx, const std::string& path) {
    if (!j.is_array() || j.size() != n) {
        ctx.Fail(path, "expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Fail(path + "/" + std::to_string(i), "expected a number");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

float NumberOr(const Json& j, const char* key, float fallback, const Ctx& ctx, const std::string& path) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        ctx.Fail(path + "/" + key, "expected a number");
        return fallback;
    }
    return it->get<float>();
}

// Source-over blend of one pixel.
void Blend(Image& img, int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a == 0) return;
    std::uint8_t* p = img.At(x, y);
    const float a = c.a / 255.0f;
    const float da = p[3] / 255.0f;
    const float oa = a + da * (1.0f - a);
    for (int k = 0; k < 3; ++k) {
        const float v = (c[k] * a + p[k] * da * (1.0f - a)) / (oa > 0.0f ? oa : 1.0f);
        p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

// Fills every pixel whose centre passes `inside`.
template <class F>
void Fill(Image& img, glm::u8vec4 c, F inside) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (inside(x + 0.5f, y + 0.5f)) Blend(img, x, y, c);
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

void PaintShape(Image& img, const Json& s, const ArtPalette& pal, const Ctx& ctx, const std::string& path) {
    if (!s.is_object()) return ctx.Fail(path, "expected a shape object");
    glm::u8vec4 c(255);
    if (s.contains("color") && !ReadColour(s["color"], pal, c, ctx, path + "/color")) return;
    const float width = NumberOr(s, "width", 0.0f, ctx, path);
    float v[4];
    if (s.contains("rect")) {
        if (!Numbers(s["rect"], 4, v, ctx, path + "/rect")) return;
        Fill(img, c,
             [&](float x, float y) { return x >= v[0] && y >= v[1] && x < v[0] + v[2] && y < v[1] + v[3]; });
    } else if (s.contains("circle")) {
        if (!Numbers(s["circle"], 3, v, ctx, path + "/circle")) return;
        Fill(img, c, [&](float x, float y) {
            const float d = std::hypot(x - v[0], y - v[1]);
            return d <= v[2] && (width <= 0.0f || d >= v[2] - width);
        });
    } else if (s.contains("ellipse")) {
        if (!Numbers(s["ellipse"], 4, v, ctx, path + "/ellipse")) return;
        if (v[2] <= 0.0f || v[3] <= 0.0f) return ctx.Fail(path + "/ellipse", "radii must be positive");
        Fill(img, c, [&](float x, float y) {
            const float dx = (x - v[0]) / v[2], dy = (y - v[1]) / v[3];
            return dx * dx + dy * dy <= 1.0f;
        });
    } else if (s.contains("line")) {
        if (!Numbers(s["line"], 4, v, ctx, path + "/line")) return;
        const float half = std::max(width, 1.0f) / 2.0f;
        Fill(img, c, [&](float x, float y) {
            return SegmentDistance({x, y}, {v[0] + 0.5f, v[1] + 0.5f}, {v[2] + 0.5f, v[3] + 0.5f}) <= half;
        });
    } else if (s.contains("polygon")) {
        const Json& pts = s["polygon"];
        std::vector<glm::vec2> poly;
        if (!pts.is_array() || pts.size() < 3)
            return ctx.Fail(path + "/polygon", "expected a list of at least 3 [x, y] points");
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (!Numbers(pts[i], 2, v, ctx, path + "/polygon/" + std::to_string(i))) return;
            poly.emplace_back(v[0], v[1]);
        }
        Fill(img, c, [&](float x, float y) {  // even-odd rule
            bool in = false;
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const glm::vec2 a = poly[i], b = poly[j];
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        });
    } else {
        ctx.Fail(path, "unknown shape (expected one of rect, circle, ellipse, line, polygon)");
    }
}

std::shared_ptr<SpriteAsset> BuildSprite(const std::string& name, const Json& j, ArtPalette pal, float ppu,
                                         const Ctx& ctx, const std::string& path) {
    if (!j.is_object()) {
        ctx.Fail(path, "expected a sprite object with \"rows\" and/or \"size\" and \"shapes\"");
        return nullptr;
    }
    static const std::vector<std::string> kKeys{"rows",  "size",    "shapes",       "scale",
                                                "pivot", "palette", "pixelsPerUnit"};
    for (const auto& [k, _] : j.items())
        if (std::find(kKeys.begin(), kKeys.end(), k) == kKeys.end())
            ctx.Fail(path + "/" + k, UnknownName("entry", k, kKeys, "a sprite"));
    if (j.contains("palette")) ReadArtPalette(j["palette"], pal, ctx.errors, ctx.file, path + "/palette");

    int w = 0, h = 0;
    const Json* rows = j.contains("rows") ? &j["rows"] : nullptr;
    if (rows) {
        if (!rows->is_array() || rows->empty()) {
            ctx.Fail(path + "/rows", "expected a non-empty list of strings");
            return nullptr;
        }
        h = static_cast<int>(rows->size());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            if (!(*rows)[i].is_string()) {
                ctx.Fail(path + "/rows/" + std::to_string(i), "expected a string");
                return nullptr;
            }
            const int len = static_cast<int>((*rows)[i].get<std::string>().size());
            if (i == 0) w = len;
            if (len != w) {
                ctx.Fail(path + "/rows/" + std::to_string(i),
                         "row is " + std::to_string(len) + " long, the first row " + std::to_string(w));
                return nullptr;
            }
        }
    }
    float v[2];
    if (j.contains("size")) {
        if (!Numbers(j["size"], 2, v, ctx, path + "/size")) return nullptr;
        if (rows && (static_cast<int>(v[0]) != w || static_cast<int>(v[1]) != h)) {
            ctx.Fail(path + "/size", "does not match the rows");
            return nullptr;
        }
        w = static_cast<int>(v[0]);
        h = static_cast<int>(v[1]);
    }
    const int scale = static_cast<int>(NumberOr(j, "scale", 1.0f, ctx, path));
    if (w <= 0 || h <= 0 || scale < 1 || w * scale > kMaxArtSide || h * scale > kMaxArtSide) {
        ctx.Fail(path, "size must be 1.." + std::to_string(kMaxArtSide) + " pixels a side (after scale)");
        return nullptr;
    }

    Image base(w, h);
    if (j.contains("shapes")) {
        const Json& shapes = j["shapes"];
        if (!shapes.is_array()) {
            ctx.Fail(path + "/shapes", "expected a list of shapes");
        } else {
            for (std::size_t i = 0; i < shapes.size(); ++i)
                PaintShape(base, shapes[i], pal, ctx, path + "/shapes/" + std::to_string(i));
        }
    }
    if (rows) {
        for (int y = 0; y < h; ++y) {
            const std::string row = (*rows)[y].get<std::string>();
            for (int x = 0; x < w; ++x) {
                const char ch = row[x];
                if (ch == '.' || ch == ' ') continue;
                auto it = pal.colours.find(ch);
                if (it == pal.colours.end()) {
                    ctx.Fail(path + "/rows/" + std::to_string(y), std::string("character '") + ch +
                                                                      "' at column " + std::to_string(x) +
                                                                      " is not in the palette");
                    return nullptr;
                }
                Blend(base, x, y, it->second);
            }
        }
    }

    auto img = std::make_shared<Image>(w * scale, h * scale);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) std::copy_n(base.At(x / scale, y / scale), 4, img->At(x, y));

    auto s = std::make_shared<SpriteAsset>();
    s->name = name;
    s->image = img;
    s->width = img->width;
    s->height = img->height;
    s->pixelsPerUnit = NumberOr(j, "pixelsPerUnit", ppu, ctx, path) * static_cast<float>(scale);
    if (j.contains("pivot") && Numbers(j["pivot"], 2, v, ctx, path + "/pivot")) s->pivot = {v[0], v[1]};
    if (s->pixelsPerUnit <= 0.0f) {
        ctx.Fail(path + "/pixelsPerUnit", "must be positive");
        return nullptr;
    }
    return s;
}

}  // namespace

RW_DATA_LOADER(LoadArt) {
    const Ctx ctx{errors, file};
    static const std::vector<std::string> kKeys{"format", "pixelsPerUnit", "palette", "sheets", "sprites"};
    for (const auto& [key, _] : json.items())
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
            ctx.Fail("/" + key, UnknownName("entry", key, kKeys, "an art file"));
    ArtPalette pal;
    if (json.contains("palette")) ReadArtPalette(json["palette"], pal, errors, file, "/palette");
    const float ppu = NumberOr(json, "pixelsPerUnit", 16.0f, ctx, "");
    const auto sheets = json.find("sheets");
    const auto sprites = json.find("sprites");
    if (sheets == json.end() && sprites == json.end()) {
        ctx.Fail("/sprites",
                 "expected \"sheets\" (pixel rows cut into frames) or \"sprites\" (shapes), found neither");
        return;
    }
    if (sheets != json.end()) LoadArtSheets(data, file, *sheets, pal, ppu, errors);
    if (sprites == json.end()) return;
    if (!sprites->is_object()) {
        ctx.Fail("/sprites", "expected an object of sprite names to recipes");
        return;
    }
    for (const auto& [name, recipe] : sprites->items()) {
        const std::string path = "/sprites/" + name;
        if (data.Get<SpriteAsset>(name)) {
            ctx.Fail(path, "sprite \"" + name + "\" is defined twice");
            continue;
        }
        if (auto s = BuildSprite(name, recipe, pal, ppu, ctx, path)) data.Put<SpriteAsset>(name, s);
    }
}

}  // namespace rw
