// The art file (the format is in art.h): its palette, its shape sprites read through the reflection
// registry and checked, and its sheets handed to art_sheet.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/data_files.h"
#include "platform/render/art.h"
#include "platform/render/art_read.h"
#include "platform/render/image.h"

namespace rw {

// Takes two hex digits per channel, in either case. "#ff8000" has 7 characters, so (7 - 1) / 2 = 3
// channels are read, giving 255, 128, 0. On a false return out is left as it was.
bool ParseArtColour(const std::string& s, glm::u8vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // The last entry is the alpha, which stays at 255 when the text has only six digits.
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
                       "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + ShownValue(v));
        } else {
            pal.colours[k[0]] = c;
        }
    }
}

bool Codec<ArtPalette>::Read(const Json& j, ArtPalette& out, DecodeContext& ctx, const std::string& path) {
    if (!ctx.errors) return false;
    const std::size_t before = ctx.errors->size();
    ReadArtPalette(j, out, *ctx.errors, ctx.file, path);
    // ReadArtPalette returns nothing, so success is judged by whether the list grew. Faults that
    // were in it before this call don't count against the palette.
    return ctx.errors->size() == before;
}

void Codec<ArtPalette>::Write(const ArtPalette& v, Json& out) {
    out = Json::object();
    for (const auto& [k, c] : v.colours) {
        // "#", eight digits and the closing zero fill the ten bytes exactly. Alpha is written even
        // when it is 255, a form ParseArtColour reads back.
        char hex[10];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
        out[std::string(1, k)] = hex;
    }
}

std::string ArtRowLengthFault(std::size_t expected, std::size_t found) {
    return "expected " + std::to_string(expected) + " character" + (expected == 1 ? "" : "s") +
           " (the first row's length), found " + std::to_string(found);
}

std::string ArtPaletteCharFault(char found, int column, const ArtPalette& pal) {
    std::string known;
    for (const auto& [k, _] : pal.colours) known += k;
    return "expected a palette character at column " + std::to_string(column) + " (one of \"" + known +
           "\", or \".\" for none), found '" + found + "'";
}

namespace {

constexpr int kMaxArtSide = 2048;

// One shape of a sprite: exactly one of the geometries, in recipe pixels from the top left.
struct ArtShape {
    std::vector<float> rect;     // x, y, w, h
    std::vector<float> circle;   // cx, cy, r (with "width": a ring that wide)
    std::vector<float> ellipse;  // cx, cy, rx, ry
    std::vector<float> line;     // x0, y0, x1, y1 (pixel centres), "width" thick
    std::vector<glm::vec2> polygon;
    std::vector<int> pixels;        // x0, y0, x1, y1, ...: single pixels, all of the one colour
    std::string color = "#ffffff";  // "#RRGGBB", "#RRGGBBAA" or a palette key
    float width = 0.0f;
};

struct ArtSprite {
    std::vector<std::string> rows;
    glm::vec2 size{0.0f};  // needed without rows
    std::vector<ArtShape> shapes;
    // Each recipe pixel becomes a block of scale by scale pixels: a 16 x 16 recipe at scale 2
    // makes a 32 x 32 picture. Shapes and rows are given in the unscaled pixels.
    int scale = 1;
    glm::vec2 pivot{0.5f, 0.5f};
    ArtPalette palette;
    float pixelsPerUnit = 0.0f;  // 0: the file's
};

RW_STRUCT(ArtShape) {
    RW_FIELD(rect);
    RW_FIELD(circle);
    RW_FIELD(ellipse);
    RW_FIELD(line);
    RW_FIELD(polygon);
    RW_FIELD(pixels);
    RW_FIELD(color);
    RW_FIELD(width);
}

RW_STRUCT(ArtSprite) {
    RW_FIELD(rows);
    RW_FIELD(size);
    RW_FIELD(shapes);
    RW_FIELD(scale);
    RW_FIELD(pivot);
    RW_FIELD(palette);
    RW_FIELD(pixelsPerUnit);
}

// The file's top level; its sheets and sprites are each read on their own once the file's palette
// and pixels per unit are known.
struct ArtFile {
    float pixelsPerUnit = 16.0f;  // of the file's sheets and sprites that give none
    ArtPalette palette;
    std::optional<EntriesOf<ArtSheet>> sheets;
    std::optional<EntriesOf<ArtSprite>> sprites;
};

RW_STRUCT(ArtFile) {
    RW_FIELD(pixelsPerUnit);
    RW_FIELD(palette);
    RW_FIELD(sheets);
    RW_FIELD(sprites);
}

// Holds references only, so it must not outlive the fault list and the file name it was made from.
struct Ctx {
    DataErrors& errors;
    const std::string& file;
    void Fail(const std::string& path, const std::string& msg) const { errors.Add(file, path, msg); }
};

// A single character is looked up in the palette first. One that isn't there falls through to
// ParseArtColour, which refuses it for its length, so out changes only on success.
bool Colour(const std::string& s, const ArtPalette& pal, glm::u8vec4& out) {
    if (s.size() == 1 && pal.colours.count(s[0])) {
        out = pal.colours.at(s[0]);
        return true;
    }
    return ParseArtColour(s, out);
}

// Source-over blend of one pixel.
void Blend(Image& img, int x, int y, glm::u8vec4 c) {
    // Painters may hand in pixels outside the image; they are dropped here. Past this line the
    // source alpha is above 0.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a == 0) return;
    std::uint8_t* p = img.At(x, y);
    const float a = c.a / 255.0f;
    const float da = p[3] / 255.0f;
    // The colours are stored without alpha multiplied in, so the sum below is divided by the
    // resulting alpha. Red (255, 0, 0, 128) over opaque white gives oa = 1 and the pixel (255,
    // 127, 127, 255).
    const float oa = a + da * (1.0f - a);
    for (int k = 0; k < 3; ++k) {
        const float v = (c[k] * a + p[k] * da * (1.0f - a)) / (oa > 0.0f ? oa : 1.0f);
        p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

// Fills every pixel whose centre passes `inside`, looking only within the shape's bounds
// (lo..hi, in pixels, with a pixel to spare): a small shape on a big picture costs its own size.
template <class F>
void Fill(Image& img, glm::u8vec4 c, glm::vec2 lo, glm::vec2 hi, F inside) {
    // Bounds are clamped to the picture while still floats: a shape far outside it (1e30) is no
    // number an int can hold.
    const auto px = [](float v, int size) { return static_cast<int>(std::clamp(v, -1.0f, size + 1.0f)); };
    const int x0 = std::max(0, px(std::floor(lo.x), img.width) - 1);
    const int y0 = std::max(0, px(std::floor(lo.y), img.height) - 1);
    const int x1 = std::min(img.width, px(std::ceil(hi.x), img.width) + 1);
    const int y1 = std::min(img.height, px(std::ceil(hi.y), img.height) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (inside(x + 0.5f, y + 0.5f)) Blend(img, x, y, c);
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // t is how far along the segment the nearest point lies, held to 0..1 so that beyond an end
    // the distance is to that end. From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, held
    // to 1, and a distance of 5. A segment with equal ends has no direction to divide by and is
    // measured as a point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// The rules across a shape's fields (one geometry, its numbers, the colour); false after a fault.
bool CheckShape(const ArtShape& s, const ArtPalette& pal, const Ctx& ctx, const std::string& path) {
    struct Geometry {
        const char* name;
        std::size_t count;
        const char* meaning;
        std::size_t given;
    };
    const Geometry kinds[] = {{"rect", 4, "x, y, w, h", s.rect.size()},
                              {"circle", 3, "cx, cy, r", s.circle.size()},
                              {"ellipse", 4, "cx, cy, rx, ry", s.ellipse.size()},
                              {"line", 4, "x0, y0, x1, y1", s.line.size()},
                              {"polygon", 0, "", s.polygon.size()},
                              {"pixels", 0, "", s.pixels.size()}};
    int used = 0;
    bool ok = true;
    for (const Geometry& g : kinds) {
        if (g.given == 0) continue;
        ++used;
        if (g.name == std::string("pixels")) {
            if (g.given % 2 != 0) {
                ctx.Fail(path + "/pixels",
                         "expected x, y pairs, found " + std::to_string(g.given) + " numbers");
                ok = false;
            }
        } else if (g.count == 0 && g.given < 3) {
            ctx.Fail(path + "/" + g.name,
                     "expected at least 3 [x, y] points, found " + std::to_string(g.given));
            ok = false;
        } else if (g.count != 0 && g.given != g.count) {
            ctx.Fail(path + "/" + g.name, "expected " + std::to_string(g.count) + " numbers (" + g.meaning +
                                              "), found " + std::to_string(g.given));
            ok = false;
        }
    }
    if (used != 1) {
        ctx.Fail(path, "expected one shape of rect, circle, ellipse, line, polygon or pixels, found " +
                           std::to_string(used));
        return false;
    }
    if (s.ellipse.size() == 4 && (s.ellipse[2] <= 0.0f || s.ellipse[3] <= 0.0f)) {
        ctx.Fail(path + "/ellipse", "expected radii above 0, found " + std::to_string(s.ellipse[2]) +
                                        " and " + std::to_string(s.ellipse[3]));
        ok = false;
    }
    glm::u8vec4 c;
    if (!Colour(s.color, pal, c)) {
        ctx.Fail(path + "/color",
                 "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or a palette key, found \"" + s.color + "\"");
        ok = false;
    }
    return ok;
}

void PaintShape(Image& img, const ArtShape& s, const ArtPalette& pal) {
    glm::u8vec4 c(255);
    Colour(s.color, pal, c);
    const float width = s.width;
    if (!s.rect.empty()) {
        const auto& v = s.rect;
        Fill(img, c, {v[0], v[1]}, {v[0] + v[2], v[1] + v[3]},
             [&](float x, float y) { return x >= v[0] && y >= v[1] && x < v[0] + v[2] && y < v[1] + v[3]; });
    } else if (!s.circle.empty()) {
        const auto& v = s.circle;
        Fill(img, c, {v[0] - v[2], v[1] - v[2]}, {v[0] + v[2], v[1] + v[2]}, [&](float x, float y) {
            const float d = std::hypot(x - v[0], y - v[1]);
            return d <= v[2] && (width <= 0.0f || d >= v[2] - width);
        });
    } else if (!s.ellipse.empty()) {
        const auto& v = s.ellipse;
        const float rx = std::abs(v[2]), ry = std::abs(v[3]);
        Fill(img, c, {v[0] - rx, v[1] - ry}, {v[0] + rx, v[1] + ry}, [&](float x, float y) {
            const float dx = (x - v[0]) / v[2], dy = (y - v[1]) / v[3];
            return dx * dx + dy * dy <= 1.0f;
        });
    } else if (!s.line.empty()) {
        const auto& v = s.line;
        const float half = std::max(width, 1.0f) / 2.0f;
        const glm::vec2 a{v[0] + 0.5f, v[1] + 0.5f}, b{v[2] + 0.5f, v[3] + 0.5f};
        Fill(img, c, glm::min(a, b) - half, glm::max(a, b) + half, [&](float x, float y) {
            return SegmentDistance({x, y}, {v[0] + 0.5f, v[1] + 0.5f}, {v[2] + 0.5f, v[3] + 0.5f}) <= half;
        });
    } else if (!s.pixels.empty()) {
        for (std::size_t i = 0; i + 1 < s.pixels.size(); i += 2) Blend(img, s.pixels[i], s.pixels[i + 1], c);
    } else {
        const auto& poly = s.polygon;
        glm::vec2 lo(0.0f), hi(0.0f);
        if (!poly.empty()) lo = hi = poly[0];
        for (const glm::vec2& p : poly) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        Fill(img, c, lo, hi, [&](float x, float y) {  // even-odd rule
            bool in = false;
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const glm::vec2 a = poly[i], b = poly[j];
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        });
    }
}

// The shapes in order, then the rows over them, into an image of the recipe's own size.
void PaintRecipe(const ArtSprite& r, Image& img) {
    for (const ArtShape& s : r.shapes) PaintShape(img, s, r.palette);
    for (int y = 0; y < static_cast<int>(r.rows.size()); ++y) {
        const std::string& row = r.rows[static_cast<std::size_t>(y)];
        // Indexes each row up to the image's width, which holds because BuildSprite refuses rows
        // of unequal length and takes the width from them.
        for (int x = 0; x < img.width; ++x) {
            const char ch = row[static_cast<std::size_t>(x)];
            // Nothing is blended here, so the shapes painted before show through.
            if (ch == '.' || ch == ' ') continue;
            if (const auto it = r.palette.colours.find(ch); it != r.palette.colours.end())
                Blend(img, x, y, it->second);
        }
    }
}

std::shared_ptr<SpriteAsset> BuildSprite(const std::string& name, const Json& j, const ArtPalette& filePal,
                                         float ppu, const DataSet& data, const Ctx& ctx,
                                         const std::string& path) {
    DecodeContext dc;
    dc.errors = &ctx.errors;
    dc.file = ctx.file;
    dc.data = &data;
    ArtSprite r;
    r.palette = filePal;
    if (!Codec<ArtSprite>::Read(j, r, dc, path)) return nullptr;

    // The rules across fields: rows of one length, a size that fits them, shapes that can be painted.
    // Sizes and the scale are checked against the limit before anything is made whole or multiplied.
    const auto side = [](float v) { return v >= 0.0f && v <= static_cast<float>(kMaxArtSide); };
    if (!side(r.size.x) || !side(r.size.y)) {
        char found[80];
        std::snprintf(found, sizeof found, "%g x %g at scale %d", static_cast<double>(r.size.x),
                      static_cast<double>(r.size.y), r.scale);
        ctx.Fail(path, "expected 1 to " + std::to_string(kMaxArtSide) +
                           " pixels a side after a scale of 1 or more, found " + found);
        return nullptr;
    }
    if (r.rows.size() > static_cast<std::size_t>(kMaxArtSide) ||
        (!r.rows.empty() && r.rows[0].size() > static_cast<std::size_t>(kMaxArtSide))) {
        ctx.Fail(path + "/rows", "expected at most " + std::to_string(kMaxArtSide) + " rows of at most " +
                                     std::to_string(kMaxArtSide) + " characters");
        return nullptr;
    }
    int w = static_cast<int>(r.size.x), h = static_cast<int>(r.size.y);
    if (!r.rows.empty()) {
        for (std::size_t i = 1; i < r.rows.size(); ++i)
            if (r.rows[i].size() != r.rows[0].size()) {
                ctx.Fail(path + "/rows/" + std::to_string(i),
                         ArtRowLengthFault(r.rows[0].size(), r.rows[i].size()));
                return nullptr;
            }
        const int rowsW = static_cast<int>(r.rows[0].size()), rowsH = static_cast<int>(r.rows.size());
        if (r.size != glm::vec2(0.0f) && (w != rowsW || h != rowsH)) {
            ctx.Fail(path + "/size", "expected the rows' size [" + std::to_string(rowsW) + ", " +
                                         std::to_string(rowsH) + "], found [" + std::to_string(w) + ", " +
                                         std::to_string(h) + "]");
            return nullptr;
        }
        w = rowsW;
        h = rowsH;
    }
    if (w <= 0 || h <= 0 || r.scale < 1 || r.scale > kMaxArtSide || w * r.scale > kMaxArtSide ||
        h * r.scale > kMaxArtSide) {
        ctx.Fail(path, "expected 1 to " + std::to_string(kMaxArtSide) +
                           " pixels a side after a scale of 1 or more, found " + std::to_string(w) + " x " +
                           std::to_string(h) + " at scale " + std::to_string(r.scale));
        return nullptr;
    }
    const float unit = r.pixelsPerUnit != 0.0f ? r.pixelsPerUnit : ppu;
    if (!(unit > 0.0f)) {
        ctx.Fail(path + "/pixelsPerUnit", "expected a number above 0, found " + std::to_string(unit));
        return nullptr;
    }
    bool ok = true;
    for (std::size_t i = 0; i < r.shapes.size(); ++i)
        ok = CheckShape(r.shapes[i], r.palette, ctx, path + "/shapes/" + std::to_string(i)) && ok;
    if (!ok) return nullptr;

    for (int y = 0; y < static_cast<int>(r.rows.size()); ++y) {
        const std::string& row = r.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const char ch = row[static_cast<std::size_t>(x)];
            if (ch != '.' && ch != ' ' && r.palette.colours.count(ch) == 0) {
                ctx.Fail(path + "/rows/" + std::to_string(y), ArtPaletteCharFault(ch, x, r.palette));
                return nullptr;
            }
        }
    }

    auto s = std::make_shared<SpriteAsset>();
    s->name = name;
    s->width = w * r.scale;
    s->height = h * r.scale;
    s->pixelsPerUnit = unit * static_cast<float>(r.scale);
    s->pivot = r.pivot;
    // Checked in full above; painted when first drawn.
    s->image = std::make_shared<Image>(s->width, s->height, [r = std::move(r), w, h](Image& out) {
        if (r.scale == 1) {
            PaintRecipe(r, out);
            return;
        }
        Image base(w, h);
        PaintRecipe(r, base);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                std::copy_n(base.At(x / r.scale, y / r.scale), 4, out.At(x, y));
    });
    return s;
}

// One art file as Read leaves it: every sheet and sprite read and checked on its own, waiting to
// be added to the data with the names checked against the sprites known by then.
struct ArtFileRead {
    std::string file;
    DataErrors head;    // faults of the file's top level, before its sheets
    bool done = false;  // nothing more of the file can be read
    ArtSheetsRead sheetsRead;
    struct Sprite {
        std::string name, path;
        std::shared_ptr<SpriteAsset> asset;  // null when it has faults
        DataErrors errors;
    };
    std::vector<Sprite> sprites;

    void Read(const DataSet& data, const Json& json, const DataErrors& base);
    void Add(DataSet& data, DataErrors& errors);
};

void ArtFileRead::Read(const DataSet& data, const Json& json, const DataErrors& base) {
    head = base.Fork();
    ArtFile f;
    const bool whole = ReadDataFile(json, f, file, head, &data);
    if (!f.sheets && !f.sprites) {
        // Either may be left out, not both; one given in the wrong form is told as that.
        if (whole)
            head.Add(
                file, "/sprites",
                "expected \"sheets\" (pixel rows cut into frames) or \"sprites\" (shapes), found neither");
        done = true;
        return;
    }
    if (!(f.pixelsPerUnit > 0.0f)) {
        head.Add(file, "/pixelsPerUnit",
                 "expected a number above 0, found " + std::to_string(f.pixelsPerUnit));
        done = true;
        return;
    }
    if (f.sheets) sheetsRead.Read(data, file, *f.sheets, f.palette, f.pixelsPerUnit, base);
    if (!f.sprites) return;
    for (const auto& [name, recipe] : f.sprites->items) {
        Sprite& sprite = sprites.emplace_back();
        sprite.name = name;
        sprite.path = "/sprites/" + name;
        sprite.errors = base.Fork();
        sprite.asset = BuildSprite(name, *recipe, f.palette, f.pixelsPerUnit, data, Ctx{sprite.errors, file},
                                   sprite.path);
    }
}

void ArtFileRead::Add(DataSet& data, DataErrors& errors) {
    errors.Append(std::move(head));
    if (done) return;
    sheetsRead.Add(data, errors);
    for (Sprite& sprite : sprites) {
        // A name defined twice is told as such, whatever else its second recipe has wrong.
        if (data.Get<SpriteAsset>(sprite.name)) {
            errors.Add(file, sprite.path, "sprite \"" + sprite.name + "\" is defined twice");
            continue;
        }
        errors.Append(std::move(sprite.errors));
        if (sprite.asset) data.Put<SpriteAsset>(sprite.name, sprite.asset);
    }
    sprites.clear();
}

}  // namespace

// The art files are the biggest of the data: each is read and checked on its own, side by side,
// then added in order of the files, so the names and every fault come out as they would one file
// after another.
void LoadArtFiles(DataSet& data, const std::vector<DataFile>& files, DataErrors& errors) {
    // Sized before the reads start and not resized after, so each read works on an element of its
    // own that doesn't move.
    std::vector<ArtFileRead> read(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) read[i].file = files[i].file;
    ForEachSideBySide(files.size(), [&](std::size_t i) { read[i].Read(data, *files[i].json, errors); });
    // Goes by the order of files, not by which read finished first, so which of two sprites with
    // one name is kept doesn't change from run to run.
    for (ArtFileRead& r : read) r.Add(data, errors);
}

}  // namespace rw
