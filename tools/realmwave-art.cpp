// Looks at the game's art the way a player sees it, and helps turn shape sprites into sheets.
//
//   realmwave-art [--game-data DIR] PREFIX out.png   every sprite whose name starts with PREFIX, at 1x
//                                                    and 3x, each with its name, on one PNG
//   realmwave-art [--game-data DIR] --rows SPRITE    a sprite as rows of its file's palette characters
//   realmwave-art [--game-data DIR] --icon SPRITE SIZE out.png
//                                                    a square sprite as an icon of SIZE pixels (the
//                                                    desktop's icons at their usual sizes)
//   realmwave-art [--game-data DIR] --each PREFIX DIR
//                                                    every sprite whose name starts with PREFIX as a
//                                                    PNG of its own at 1x (DIR/scenery_realm1_sky.png):
//                                                    to compare pictures before and after a change
//   realmwave-art --bake FILE                        every shape sprite of the art file FILE (read on
//                                                    its own) painted and printed as palette rows, one
//                                                    JSON object: what a generator turns into sheets
//
// Pictures are laid out by name, a sheet's frames in the order they are drawn in it, the same on
// every run; an alias is shown once, under its frame's name ("hero/walk_4 = hero/walk_0"). The data is loaded
// and checked as the game does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/data.h"
#include "platform/render/art.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/sdl/sdl_draw.h"

namespace {

using rw::Image;
using rw::SpriteAsset;

constexpr int kPad = 8;
constexpr int kBigScale = 3;
// Rows wrap at this width, but it is no hard limit: a single wider tile gets a row of its own and
// widens the sheet.
constexpr int kMaxWidth = 1280;
constexpr float kLabelSize = 13.0f;
constexpr glm::u8vec4 kBackground{46, 44, 58, 255};
constexpr glm::u8vec4 kCheckDark{58, 56, 72, 255};
constexpr glm::u8vec4 kCheckLight{70, 68, 86, 255};
constexpr glm::u8vec4 kLabel{232, 232, 240, 255};
constexpr int kCheck = 4;  // pixels of the transparency checker

// The result is the exit status, so main can return it directly: 0 when help was asked for on
// stdout, 2 when the arguments were wrong.
int Usage(FILE* to) {
    std::fputs(
        "usage: realmwave-art [--game-data DIR] PREFIX out.png\n"
        "       realmwave-art [--game-data DIR] --rows SPRITE\n"
        "       realmwave-art [--game-data DIR] --icon SPRITE SIZE out.png\n"
        "       realmwave-art [--game-data DIR] --each PREFIX DIR\n"
        "       realmwave-art --bake FILE\n"
        "  PREFIX out.png  writes a contact sheet of every sprite whose name starts with PREFIX\n"
        "                  (each at 1x and 3x, with its name)\n"
        "  --rows SPRITE   prints SPRITE as rows of its art file's palette characters\n"
        "  --icon SPRITE SIZE out.png\n"
        "                  writes SPRITE scaled to SIZE x SIZE pixels (a whole multiple stays sharp;\n"
        "                  a smaller size averages each block of pixels)\n"
        "  --each PREFIX DIR\n"
        "                  writes every sprite whose name starts with PREFIX as its own PNG at 1x,\n"
        "                  named after the sprite with '/' as '_' (to compare pictures before and after)\n"
        "  --bake FILE     paints every shape sprite of the art file FILE (read on its own) and prints\n"
        "                  them as JSON, {\"sprites\": {NAME: {\"size\", \"pivot\", \"palette\", "
        "\"rows\"}}},\n"
        "                  each with a palette of its own colours, exactly (for generators)\n",
        to);
    return to == stdout ? 0 : 2;
}

// Blends a colour over what is already there and leaves the pixel opaque. Points outside the image
// are dropped, so callers may draw across an edge. With alpha 128, a channel of 200 over 100 gives
// (200 * 128 + 100 * 127) / 255 = 150.
void Put(Image& img, int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a == 0) return;
    std::uint8_t* p = img.At(x, y);
    const int a = c.a;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((c[k] * a + p[k] * (255 - a)) / 255);
    p[3] = 255;
}

// The coordinates are relative to the sprite, whose region starts at (s.x, s.y) in a picture it
// may share with others. Ready() comes before the first read of the pixels. There is no range
// check here, so callers must stay within the sprite's width and height.
glm::u8vec4 Pixel(const SpriteAsset& s, int x, int y) {
    s.image->Ready();
    const std::uint8_t* p = s.image->At(s.x + x, s.y + y);
    return {p[0], p[1], p[2], p[3]};
}

// One sprite drawn at `scale` with its top left at (x0, y0), over a checker showing its cell.
void Blit(Image& out, const SpriteAsset& s, int x0, int y0, int scale) {
    for (int y = 0; y < s.height * scale; ++y)
        for (int x = 0; x < s.width * scale; ++x) {
            // The checker is counted in output pixels from the sprite's corner, so its squares
            // stay 4 pixels wide at both scales.
            const bool dark = ((x / kCheck) + (y / kCheck)) % 2 == 0;
            // The opaque checker goes down first, which lets transparent and half-transparent
            // pixels of the sprite show it through.
            Put(out, x0 + x, y0 + y, dark ? kCheckDark : kCheckLight);
            Put(out, x0 + x, y0 + y, Pixel(s, x / scale, y / scale));
        }
}

void Label(Image& out, const std::shared_ptr<const Image>& text, int x0, int y0) {
    if (!text) return;
    for (int y = 0; y < text->height; ++y)
        for (int x = 0; x < text->width; ++x) {
            glm::u8vec4 c = kLabel;
            // Only the alpha of the rendered text is used, as coverage for the label colour; the
            // text's own colour does not matter.
            c.a = static_cast<std::uint8_t>(c.a * text->At(x, y)[3] / 255);
            Put(out, x0 + x, y0 + y, c);
        }
}

// One picture on the sheet. The sprite pointer is borrowed from the data set, which must outlive
// the tile; text, size and position stay empty until the layout pass.
struct Tile {
    const SpriteAsset* sprite = nullptr;
    std::string label;
    std::shared_ptr<const Image> text;
    int w = 0, h = 0, x = 0, y = 0;
};

// Two sprites are aliases when they point at the same image object and the same rectangle in it.
// Equal pixels in two separate images do not count.
bool SameRegion(const SpriteAsset& a, const SpriteAsset& b) {
    return a.image == b.image && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Collects the matching sprites, sorts them, folds aliases into one tile each, lays the tiles out
// in rows and only then draws, because the image's size is known only after the layout. Returns 1
// when nothing matches or a step fails.
int ContactSheet(const rw::DataSet& data, const std::string& prefix, const std::string& outPath) {
    std::vector<const SpriteAsset*> sprites;
    // The search is anchored at position 0, so it is a prefix test, and an empty prefix takes in
    // all the sprites.
    for (const auto& name : data.Names<SpriteAsset>())
        if (name.rfind(prefix, 0) == 0) sprites.push_back(data.Get<SpriteAsset>(name));
    if (sprites.empty()) {
        std::fprintf(stderr, "realmwave-art: no sprite starts with \"%s\"\n", prefix.c_str());
        return 1;
    }
    // Drawing order: by picture, each known by the first of its sprites' names (the same on every
    // run, however the files were read side by side), then by place in it; the names break ties.
    std::map<const Image*, std::string> pictureName;
    // emplace keeps the first name entered for a picture. Every sprite's picture gets an entry
    // here, so the at() calls in the sort always find one. Comparing the pointers instead would
    // change the order from run to run.
    for (const SpriteAsset* s : sprites) pictureName.emplace(s->image.get(), s->name);
    std::stable_sort(sprites.begin(), sprites.end(), [&](const SpriteAsset* a, const SpriteAsset* b) {
        if (a->image != b->image) return pictureName.at(a->image.get()) < pictureName.at(b->image.get());
        if (a->y != b->y) return a->y < b->y;
        return a->x < b->x;
    });
    std::string error;
    if (!rw::InitFonts(error)) {
        std::fprintf(stderr, "realmwave-art: %s\n", error.c_str());
        return 1;
    }
    std::vector<Tile> tiles;
    for (const SpriteAsset* s : sprites) {
        // The first sprite in drawing order owns the tile, and later ones with the same region
        // only lengthen its label.
        auto same = std::find_if(tiles.begin(), tiles.end(),
                                 [&](const Tile& t) { return SameRegion(*t.sprite, *s); });
        if (same != tiles.end()) {  // an alias: named on its frame's tile
            same->label += " = " + s->name;
            continue;
        }
        tiles.push_back(Tile{s, s->name, nullptr, 0, 0, 0, 0});
    }
    int x = kPad, y = kPad, rowH = 0, width = 0;
    for (Tile& t : tiles) {
        // The label is rendered only now, after all aliases were added, because its width can
        // decide the width of the tile.
        t.text = rw::TextImage(t.label, kLabelSize);
        // Room for the 1x and 3x pictures side by side with a gap: a sprite 16 pixels wide needs
        // 16 * 4 + 8 = 72.
        const int pics = t.sprite->width * (1 + kBigScale) + kPad;
        const int textW = t.text ? t.text->width : 0;
        const int textH = t.text ? t.text->height : 0;
        t.w = std::max(pics, textW);
        t.h = t.sprite->height * kBigScale + 2 + textH;
        // The first test keeps a row from being left empty: a tile at the left margin is placed
        // even when it is wider than the limit.
        if (x > kPad && x + t.w > kMaxWidth) {
            x = kPad;
            y += rowH + kPad * 2;
            rowH = 0;
        }
        t.x = x;
        t.y = y;
        x += t.w + kPad * 2;
        rowH = std::max(rowH, t.h);
        // x has already moved past the tile and a double gap, so taking one pad off leaves a
        // single margin. A tile 72 wide at x = 8 moves x to 96 and gives a width of 88 = 8 + 72 +
        // 8.
        width = std::max(width, x - kPad);  // the last tile's right margin
    }
    // y is still the top of the last row, so that row's height and a bottom margin are added.
    Image out(width, y + rowH + kPad);
    for (int py = 0; py < out.height; ++py)
        for (int px = 0; px < out.width; ++px) Put(out, px, py, kBackground);
    for (const Tile& t : tiles) {
        const SpriteAsset& s = *t.sprite;
        const int bigH = s.height * kBigScale;
        Blit(out, s, t.x, t.y + bigH - s.height, 1);  // both stand on the same line
        Blit(out, s, t.x + s.width + kPad, t.y, kBigScale);
        Label(out, t.text, t.x, t.y + bigH + 2);
    }
    if (!rw::WritePng(outPath, out, error)) {
        std::fprintf(stderr, "realmwave-art: %s\n", error.c_str());
        return 1;
    }
    // The two counts differ by the number of aliases, since those are sprites without a tile of
    // their own.
    std::printf("%s: %zu sprites (%zu pictures), %d x %d\n", outPath.c_str(), sprites.size(), tiles.size(),
                out.width, out.height);
    return 0;
}

// The palette a sprite was drawn with: its file's, then its own or its sheet's over it.
rw::ArtPalette PaletteOf(const rw::DataSet& data, const std::string& name) {
    rw::ArtPalette pal;
    // Faults are collected and dropped, because the same files were already checked when the data
    // was loaded.
    rw::DataErrors ignored;
    for (const auto& rel : data.FileNames("art/")) {
        const rw::Json& f = *data.File(rel);
        // Points at the entry that describes the sprite: its own under "sprites" or, failing that,
        // the sheet whose frames list its name. A sprite entry wins over a sheet in the same file.
        const rw::Json* own = nullptr;
        if (const auto sp = f.find("sprites"); sp != f.end() && sp->is_object() && sp->contains(name))
            own = &(*sp)[name];
        if (const auto sh = f.find("sheets"); !own && sh != f.end() && sh->is_object())
            for (const auto& [sheet, j] : sh->items())
                if (const auto fr = j.find("frames"); fr != j.end() && fr->is_array())
                    for (const auto& n : *fr)
                        if (n == name) own = &j;
        if (!own) continue;
        // The order matters: the file's palette is read first so that the entry's own characters
        // replace shared ones. The search then stops at this file. If no file names the sprite,
        // the palette stays empty and Rows has to assign every character itself.
        if (f.contains("palette")) rw::ReadArtPalette(f["palette"], pal, ignored, rel, "/palette");
        if (own->is_object() && own->contains("palette"))
            rw::ReadArtPalette((*own)["palette"], pal, ignored, rel, "/palette");
        break;
    }
    return pal;
}

// Pixel art scales by whole steps: up by repeating pixels, down by averaging each block (the
// colour weighted by its cover, so the outline does not darken the edges). A size that is neither
// is made from the nearest smaller size that divides it.
Image ScaledIcon(const SpriteAsset& s, int size) {
    // The longer side sets the scale, so a sprite that is not square keeps its proportions and is
    // centred on a transparent square.
    const int from = std::max(s.width, s.height);
    if (size % from == 0) {
        const int k = size / from;
        Image out(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The output pixel is first brought back to the sprite's scale and then shifted by
                // the side margin. A sprite 10 wide and 16 high has a margin of 3, so columns 0 to
                // 2 become negative and stay clear.
                const int sx = x / k - (from - s.width) / 2, sy = y / k - (from - s.height) / 2;
                glm::u8vec4 c{0, 0, 0, 0};
                if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) c = Pixel(s, sx, sy);
                std::copy(&c[0], &c[0] + 4, out.At(x, y));
            }
        return out;
    }
    if (from % size == 0) {
        // Asking for the sprite's own size takes the branch above with k = 1, which pads it to a
        // square; the blocks below can then be read without range checks.
        const Image full = ScaledIcon(s, from);
        const int k = from / size;
        Image out(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double r = 0, g = 0, b = 0, a = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) {
                        const std::uint8_t* p = full.At(x * k + dx, y * k + dy);
                        // Each colour is weighted by its alpha. In a 2 x 2 block with one opaque
                        // pixel of red 200 and three clear ones, the red stays 200 instead of
                        // falling to 50, and the alpha becomes 64.
                        r += p[0] * p[3];
                        g += p[1] * p[3];
                        b += p[2] * p[3];
                        a += p[3];
                    }
                std::uint8_t* q = out.At(x, y);
                // A block with no cover at all has no colour to average, and dividing by its zero
                // alpha sum must be avoided.
                if (a > 0) {
                    q[0] = static_cast<std::uint8_t>(r / a + 0.5);
                    q[1] = static_cast<std::uint8_t>(g / a + 0.5);
                    q[2] = static_cast<std::uint8_t>(b / a + 0.5);
                }
                // Alpha is averaged over the whole block, clear pixels included, so edges become
                // partly transparent.
                q[3] = static_cast<std::uint8_t>(a / (k * k) + 0.5);
            }
        return out;
    }
    // Going down from size - 1 finds the largest usable step. For a sprite of 32 and a size of 48,
    // 24 divides 48 but does not fit 32, so 16 is taken: the sprite is averaged down to 16 and
    // then repeated three times. A base of 1 divides everything, so the search always ends.
    for (int base = size - 1; base > 0; --base)
        if (size % base == 0 && (from % base == 0 || base % from == 0)) {
            const Image small = ScaledIcon(s, base);
            const int k = size / base;
            Image out(size, size);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    std::copy(small.At(x / k, y / k), small.At(x / k, y / k) + 4, out.At(x, y));
            return out;
        }
    return Image(size, size);
}

int Icon(const rw::DataSet& data, const std::string& name, const std::string& sizeText,
         const std::string& outPath) {
    const SpriteAsset* s = rw::FindSprite(data, name);
    if (!s) {
        std::fprintf(stderr, "realmwave-art: %s\n",
                     rw::UnknownName("sprite", name, data.Names<SpriteAsset>()).c_str());
        return 1;
    }
    char* end = nullptr;
    const long size = std::strtol(sizeText.c_str(), &end, 10);
    // The whole text must be a number, so "32px" is refused. The range is checked on the long
    // before the cast to int, so a huge number is refused too and cannot wrap into a valid size.
    if (sizeText.empty() || *end != '\0' || size < 8 || size > 1024) {
        std::fprintf(stderr, "realmwave-art: --icon needs a size from 8 to 1024 pixels, got \"%s\"\n",
                     sizeText.c_str());
        // A bad size is a usage mistake and returns 2, while an unknown sprite or a failed write
        // returns 1.
        return 2;
    }
    std::string error;
    if (!rw::WritePng(outPath, ScaledIcon(*s, static_cast<int>(size)), error)) {
        std::fprintf(stderr, "realmwave-art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Writes one picture for each matching name, aliases included, where the contact sheet would merge
// them. The first write that fails ends the run and leaves the files written so far.
int Each(const rw::DataSet& data, const std::string& prefix, const std::string& dir) {
    int written = 0;
    std::string error;
    for (const auto& name : data.Names<SpriteAsset>()) {
        if (name.rfind(prefix, 0) != 0) continue;
        const SpriteAsset& s = *data.Get<SpriteAsset>(name);
        Image out(s.width, s.height);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const glm::u8vec4 c = Pixel(s, x, y);
                // The four channels are copied as they are. Put would blend them and make every
                // pixel opaque, losing the transparency.
                std::copy_n(&c[0], 4, out.At(x, y));
            }
        std::string file = name;
        // Sprite names contain slashes, which would otherwise be read as folders in the output
        // path.
        std::replace(file.begin(), file.end(), '/', '_');
        if (!rw::WritePng(dir + "/" + file + ".png", out, error)) {
            std::fprintf(stderr, "realmwave-art: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "realmwave-art: no sprite starts with \"%s\"\n", prefix.c_str());
        return 1;
    }
    std::printf("%d sprite%s written to %s\n", written, written == 1 ? "" : "s", dir.c_str());
    return 0;
}

// Turns each pixel into the character its palette gives that colour. Colours the palette lacks get
// unused characters, which are printed as an extra palette before the rows so that the two can be
// pasted together.
int Rows(const rw::DataSet& data, const std::string& name) {
    const SpriteAsset* s = rw::FindSprite(data, name);
    if (!s) {
        std::fprintf(stderr, "realmwave-art: %s\n",
                     rw::UnknownName("sprite", name, data.Names<SpriteAsset>()).c_str());
        return 1;
    }
    rw::ArtPalette pal = PaletteOf(data, name);
    std::map<std::uint32_t, char> byColour;
    // Packs a colour into one number with red in the top byte and alpha in the lowest, so 10 20 30
    // in hex, opaque, becomes 102030ff. Alpha is part of the key, so the same colour at two
    // opacities needs two characters.
    const auto key = [](glm::u8vec4 c) {
        return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
    };
    // When two characters name the same colour, emplace keeps the first one met and the other goes
    // unused.
    for (const auto& [k, c] : pal.colours) byColour.emplace(key(c), k);
    const std::string pool = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::pair<char, glm::u8vec4>> added;
    // All cells start as the transparent '.', so a pixel with alpha 0 can be skipped whatever
    // colour it holds.
    std::vector<std::string> rows(static_cast<std::size_t>(s->height), std::string(s->width, '.'));
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            const glm::u8vec4 c = Pixel(*s, x, y);
            if (c.a == 0) continue;
            auto it = byColour.find(key(c));
            if (it == byColour.end()) {
                char fresh = 0;
                // A new character must be free both in the sprite's palette and among those handed
                // out so far, or one character would mean two colours.
                for (char p : pool)
                    if (!pal.colours.count(p) && std::none_of(added.begin(), added.end(),
                                                              [p](const auto& a) { return a.first == p; })) {
                        fresh = p;
                        break;
                    }
                if (!fresh) {  // out of characters: the nearest colour already named
                    // The starting value only has to exceed the largest possible distance, 4 * 255
                    // * 255 = 260,100. From here on the rows are an approximation of the picture.
                    int best = 1 << 30;
                    for (const auto& [k, v] : byColour) {
                        // The key is unpacked again byte by byte and widened to int, because
                        // differences of unsigned bytes would wrap around below zero.
                        const glm::ivec4 d =
                            glm::ivec4(c) - glm::ivec4(glm::u8vec4(k >> 24, k >> 16, k >> 8, k));
                        const int dist = d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w;
                        if (dist < best) {
                            best = dist;
                            fresh = v;
                        }
                    }
                } else {
                    added.emplace_back(fresh, c);
                }
                // The colour is remembered with its character, exact or nearest, so later pixels
                // of the same colour skip the search and get the same answer.
                it = byColour.emplace(key(c), fresh).first;
            }
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = it->second;
        }
    std::printf("// %s: %d x %d pixels, pivot [%g, %g]\n", name.c_str(), s->width, s->height, s->pivot.x,
                s->pivot.y);
    if (!added.empty()) {
        std::printf("// colours not in its palette:\n\"palette\": {");
        for (std::size_t i = 0; i < added.size(); ++i) {
            const glm::u8vec4 c = added[i].second;
            // The closing quote depends on the alpha: an opaque colour ends after six digits,
            // while any other gets two more digits and its quote from the line below.
            std::printf("%s\"%c\": \"#%02x%02x%02x%s", i ? ", " : "", added[i].first, c.r, c.g, c.b,
                        c.a == 255 ? "\"" : "");
            if (c.a != 255) std::printf("%02x\"", c.a);
        }
        std::printf("},\n");
    }
    std::printf("\"rows\": [\n");
    for (std::size_t y = 0; y < rows.size(); ++y)
        std::printf("  \"%s\"%s\n", rows[y].c_str(), y + 1 < rows.size() ? "," : "");
    std::printf("]\n");
    return 0;
}

// Characters a baked palette may use: letters and digits first, then every other printable one
// that needs no escape in JSON ('.' and ' ' are the transparent ones).
constexpr char kBakePool[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()*+,-/:;<=>?@[]^_`{|}~";

// Needs no game data: the one file is loaded into a data set of its own, painted there, and
// printed as JSON. The output is built whole and printed last, so a fault in any sprite leaves
// stdout empty.
int Bake(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "realmwave-art: cannot read %s\n", path.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file is registered under "art/" with just its file name, whatever folder it was read
    // from, so it is looked up the way the game's own art files are.
    const std::string rel = "art/" + std::filesystem::path(path).filename().string();
    rw::DataSet data;
    rw::DataErrors errors;
    data.AddText(rel, text.str(), errors);
    data.Finish(errors);
    // Checked after both AddText and Finish, since either may add faults; past this point the
    // sprites can be fetched without a null check.
    if (errors.size()) {
        std::fprintf(stderr, "realmwave-art: %s has %zu fault%s:\n", path.c_str(), errors.size(),
                     errors.size() == 1 ? "" : "s");
        for (const auto& line : errors.lines()) std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }
    const rw::Json& file = *data.File(rel);
    rw::Json out = {{"sprites", rw::Json::object()}};
    // Only entries under "sprites" are baked; frames of a sheet are left out. A file without any
    // prints an empty "sprites" object.
    if (const auto sp = file.find("sprites"); sp != file.end())
        for (const auto& [name, _] : sp->items()) {
            const SpriteAsset& s = *data.Get<SpriteAsset>(name);
            std::map<std::uint32_t, char> byColour;
            rw::Json palette = rw::Json::object();
            std::vector<std::string> rows(static_cast<std::size_t>(s.height), std::string(s.width, '.'));
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    const glm::u8vec4 c = Pixel(s, x, y);
                    if (c.a == 0) continue;
                    const std::uint32_t k = (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) |
                                            (std::uint32_t{c.b} << 8) | c.a;
                    auto it = byColour.find(k);
                    if (it == byColour.end()) {
                        // sizeof counts the string's closing zero, so the 91 characters give 92
                        // and the test stops the 92nd colour. Unlike Rows, nothing is replaced by
                        // a near colour here, because the result must match the picture exactly.
                        if (byColour.size() + 1 >= sizeof kBakePool) {
                            std::fprintf(
                                stderr,
                                "realmwave-art: %s: sprite \"%s\" has more than %zu colours, the most "
                                "a palette can name; paint it with fewer\n",
                                path.c_str(), name.c_str(), sizeof kBakePool - 1);
                            return 1;
                        }
                        // The number of colours so far is the index of the next free character, so
                        // characters follow the order in which colours first appear, row by row,
                        // and the same picture gives the same palette each time.
                        const char ch = kBakePool[byColour.size()];
                        // Just large enough for '#', eight hex digits and the closing zero.
                        char hex[10];
                        if (c.a == 255)
                            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
                        else
                            std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
                        palette[std::string(1, ch)] = hex;
                        it = byColour.emplace(k, ch).first;
                    }
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = it->second;
                }
            out["sprites"][name] = {{"size", {s.width, s.height}},
                                    {"pivot", {s.pivot.x, s.pivot.y}},
                                    {"palette", palette},
                                    {"rows", rows}};
        }
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string gameData;
    // Takes --game-data and its value out wherever they stand, so the code below can go by
    // position. If the option is given more than once, the last folder counts.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return Usage(stdout);
        if (args[i] == "--game-data") {
            if (i + 1 >= args.size()) return Usage(stderr);
            gameData = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            // Steps back so that the argument that moved into this place is looked at as well. At
            // i = 0 the unsigned value wraps around, and the loop's ++i brings it back to 0.
            --i;
        }
    }
    const bool icon = !args.empty() && args[0] == "--icon";
    const bool each = !args.empty() && args[0] == "--each";
    // Handled before the game data is searched for, so baking also works where there is none.
    if (args.size() == 2 && args[0] == "--bake") return Bake(args[1]);
    // The counts include the option itself: four for --icon, three for --each, and two for both
    // --rows and the plain contact sheet. After this test the indexes used below are all valid.
    if (args.size() != (icon ? 4u : each ? 3u : 2u)) return Usage(stderr);
    const std::string dir = rw::Game::FindGameData(gameData);
    if (dir.empty()) {
        std::fprintf(stderr, "realmwave-art: %s\n", rw::Game::NoGameDataMessage().c_str());
        return 2;
    }
    rw::DataSet data;
    rw::DataErrors errors;
    if (!data.Load(dir, errors)) {
        std::fprintf(stderr, "realmwave-art: the game data in %s has %zu fault%s:\n", dir.c_str(),
                     errors.size(), errors.size() == 1 ? "" : "s");
        for (const auto& line : errors.lines()) std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;  // as the game: bad data is status 2
    }
    if (args[0] == "--rows") return Rows(data, args[1]);
    if (icon) return Icon(data, args[1], args[2], args[3]);
    if (each) return Each(data, args[1], args[2]);
    return ContactSheet(data, args[0], args[1]);
}
