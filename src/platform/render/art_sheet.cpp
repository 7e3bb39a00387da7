// Sheet recipes (see art.h): read through the reflection registry, checked across fields, cut
// into frames that share one image.
#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/reflect.h"
#include "platform/render/art.h"
#include "platform/render/art_read.h"
#include "platform/render/image.h"

namespace rw {

// Reads the aliases as a list of pairs in the order the JSON library yields them. A bad entry is
// reported and skipped while the rest are still read, so one load shows every bad alias; the
// result is then false although the good entries are in the output.
bool Codec<FrameAliases>::Read(const Json& j, FrameAliases& out, DecodeContext& ctx,
                               const std::string& path) {
    if (!j.is_object()) {
        ctx.Fail(path,
                 "expected an object of alias names to frame names, found " + std::string(j.type_name()));
        return false;
    }
    bool ok = true;
    for (const auto& [alias, frame] : j.items()) {
        if (!frame.is_string()) {
            ctx.Fail(path + "/" + alias, "expected a frame name, found " + std::string(frame.type_name()));
            ok = false;
            continue;
        }
        out.entries.emplace_back(alias, frame.get<std::string>());
    }
    return ok;
}

void Codec<FrameAliases>::Write(const FrameAliases& v, Json& out) {
    out = Json::object();
    for (const auto& [alias, frame] : v.entries) out[alias] = frame;
}

namespace {

// CheckLayout and CheckNames spell these field names again in their error paths, so a renamed
// field must be changed there too.
RW_STRUCT(ArtSheet) {
    RW_FIELD(cell);
    RW_FIELD(gap);
    RW_FIELD(pivot);
    RW_FIELD(pixelsPerUnit);
    RW_FIELD(palette);
    RW_FIELD(frames);
    RW_FIELD(aliases);
    RW_FIELD(rows);
}

constexpr int kMaxSheetSide = 4096;

// Gathers the faults of one sheet under its path. Once Fail has run, ok stays false, so a caller
// can make several checks in a row and test ok once at the end.
struct SheetCtx {
    DataErrors& errors;
    const std::string& file;
    std::string path;  // "/sheets/<name>"
    bool ok = true;
    void Fail(const std::string& sub, const std::string& msg) {
        errors.Add(file, path + sub, msg);
        ok = false;
    }
};

std::string Plural(int n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// The layout of a sheet whose fields passed the cross-field checks.
struct Layout {
    // Bands are rows of cells, as opposed to rows of pixels. Cells are numbered left to right,
    // then top to bottom, and frame names follow the same numbering.
    int width = 0, height = 0;  // of the whole block
    int columns = 0, bands = 0;
    int cellW = 0, cellH = 0, gap = 0;
    int Cells() const { return columns * bands; }
    // With 3 columns of 16 x 16 cells and a gap of 2, cell 4 is column 1 of band 1, so its corner
    // is at x = 18, y = 18.
    int CellX(int i) const { return (i % columns) * (cellW + gap); }
    int CellY(int i) const { return (i / columns) * (cellH + gap); }
    // A cell and the gap after it repeat as one step. With 16-pixel cells and a gap of 2, x = 16
    // and 17 are gap and x = 18 starts the next cell.
    bool InGap(int x, int y) const { return x % (cellW + gap) >= cellW || y % (cellH + gap) >= cellH; }
};

// Sizes, row lengths and the cell grid.
bool CheckLayout(const ArtSheet& s, Layout& l, SheetCtx& ctx) {
    // Returns at once because the two entries are indexed below and used as divisors. The next
    // three checks are independent of each other, so their faults are reported together.
    if (s.cell.size() != 2 || s.cell[0] < 1 || s.cell[1] < 1) {
        ctx.Fail("/cell", "expected [width, height] of a frame in pixels, both at least 1");
        return false;
    }
    if (s.gap < 0) ctx.Fail("/gap", "expected 0 or more pixels, found " + std::to_string(s.gap));
    if (s.rows.empty()) ctx.Fail("/rows", "expected the sheet's rows of palette characters, found none");
    if (s.frames.empty()) ctx.Fail("/frames", "expected the names of the frames in order, found none");
    if (!ctx.ok) return false;
    l.cellW = s.cell[0];
    l.cellH = s.cell[1];
    l.gap = s.gap;
    l.width = static_cast<int>(s.rows[0].size());
    l.height = static_cast<int>(s.rows.size());
    // The first row sets the width. Check and Paint index every row up to that width, so a shorter
    // row must not get past here.
    for (std::size_t y = 1; y < s.rows.size(); ++y)
        if (static_cast<int>(s.rows[y].size()) != l.width)
            ctx.Fail("/rows/" + std::to_string(y), ArtRowLengthFault(s.rows[0].size(), s.rows[y].size()));
    if (!ctx.ok) return false;
    if (l.width > kMaxSheetSide || l.height > kMaxSheetSide) {
        ctx.Fail("/rows", "expected at most " + std::to_string(kMaxSheetSide) + " pixels a side, found " +
                              std::to_string(l.width) + " x " + std::to_string(l.height));
        return false;
    }
    // There is no gap after the last cell, so one is added to the total before dividing. Three
    // 16-pixel cells with gaps of 2 take 52 pixels: 52 + 2 = 54, a multiple of 18, and 54 / 18
    // gives the 3 columns below.
    const auto fits = [&](int total, int cell) { return (total + l.gap) % (cell + l.gap) == 0; };
    const std::string withGap = l.gap ? " with " + Plural(l.gap, "pixel") + " gaps" : "";
    if (!fits(l.width, l.cellW)) {
        ctx.Fail("/rows/0", "expected a width of whole " + std::to_string(l.cellW) + "-pixel cells" +
                                withGap + ", found " + Plural(l.width, "character"));
        return false;
    }
    if (!fits(l.height, l.cellH)) {
        ctx.Fail("/rows", "expected a height of whole " + std::to_string(l.cellH) + "-pixel cells" + withGap +
                              ", found " + Plural(l.height, "row"));
        return false;
    }
    l.columns = (l.width + l.gap) / (l.cellW + l.gap);
    l.bands = (l.height + l.gap) / (l.cellH + l.gap);
    return true;
}

// The palette as a table by character: colour and whether the character is in it at all.
struct PaletteTable {
    std::array<glm::u8vec4, 256> colour{};
    std::array<bool, 256> known{};
    explicit PaletteTable(const ArtPalette& pal) {
        for (const auto& [ch, c] : pal.colours) {
            // The cast keeps characters above 127 from becoming negative indexes where char is
            // signed. Check and Paint look up with the same cast.
            colour[static_cast<unsigned char>(ch)] = c;
            known[static_cast<unsigned char>(ch)] = true;
        }
    }
};

// Checks the block without painting it: faults on unknown characters and drawn gaps, and counts
// each cell's pixels (a named cell must have some, an unnamed one none).
bool Check(const ArtSheet& s, const Layout& l, const ArtPalette& pal, std::vector<int>& filled,
           SheetCtx& ctx) {
    const PaletteTable table(pal);
    // One counter per cell, in cell order. CheckNames indexes it by frame number, so it needs its
    // full size even for blank cells.
    filled.assign(static_cast<std::size_t>(l.Cells()), 0);
    // Each column's cell in its band, or -1 in a gap: worked out once, not for every pixel.
    std::vector<int> column(static_cast<std::size_t>(l.width));
    // Row 0 is never in a vertical gap, as cells are at least 1 pixel high, so InGap(x, 0) tests
    // the column alone. Gap rows are tested once per row below.
    for (int x = 0; x < l.width; ++x)
        column[static_cast<std::size_t>(x)] = l.InGap(x, 0) ? -1 : x / (l.cellW + l.gap);
    for (int y = 0; y < l.height; ++y) {
        const std::string& row = s.rows[y];
        const bool gapRow = y % (l.cellH + l.gap) >= l.cellH;
        // Number of the first cell in this band. With 3 columns and a vertical step of 18, y = 20
        // lies in band 1 and gives 3; adding column 2 makes cell 5.
        const int band = (y / (l.cellH + l.gap)) * l.columns;
        for (int x = 0; x < l.width; ++x) {
            const char ch = row[x];
            const int cell = column[static_cast<std::size_t>(x)];
            // Only a space is accepted in a gap; the dot that also means an empty pixel inside a
            // cell is a fault here. Checking stops at the first bad character, so one slip does
            // not flood the log.
            if (gapRow || cell < 0) {
                if (ch != ' ') {
                    ctx.Fail("/rows/" + std::to_string(y), std::string("expected a space at column ") +
                                                               std::to_string(x) +
                                                               " (a gap between cells), found '" + ch + "'");
                    return false;
                }
                continue;
            }
            // Both characters are taken as empty before the palette is consulted, and Paint does
            // the same, so a palette entry for either has no effect on cells.
            if (ch == '.' || ch == ' ') continue;
            const auto k = static_cast<unsigned char>(ch);
            if (!table.known[k]) {
                ctx.Fail("/rows/" + std::to_string(y), ArtPaletteCharFault(ch, x, pal));
                return false;
            }
            // Fully transparent colours are not counted, so a cell drawn only with them is blank
            // to CheckNames.
            if (table.colour[k].a) ++filled[static_cast<std::size_t>(band + cell)];
        }
    }
    return true;
}

// Paints a block that passed Check.
void Paint(const std::vector<std::string>& rows, const PaletteTable& table, Image& img) {
    // Does no checking of its own: the image must have the size CheckLayout measured, and
    // characters outside the palette must already have been refused. Skipped pixels keep the value
    // the image started with.
    for (int y = 0; y < img.height; ++y) {
        const std::string& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < img.width; ++x) {
            const char ch = row[static_cast<std::size_t>(x)];
            if (ch == '.' || ch == ' ') continue;
            const glm::u8vec4 c = table.colour[static_cast<unsigned char>(ch)];
            std::uint8_t* p = img.At(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

// Frame names against the cells and every sprite already known; aliases against the frames.
void CheckNames(const ArtSheet& s, const Layout& l, const std::vector<int>& filled, const DataSet& data,
                SheetCtx& ctx) {
    const int count = static_cast<int>(s.frames.size());
    // Returning here matters, because the loop below indexes the per-cell counts by frame number
    // and would run past their end.
    if (count > l.Cells()) {
        ctx.Fail("/frames", "expected at most " + Plural(l.Cells(), "frame name") + " (the rows hold " +
                                std::to_string(l.columns) + " x " + std::to_string(l.bands) +
                                " cells), found " + std::to_string(count));
        return;
    }
    // Frames and aliases share this set, so an alias cannot repeat a frame name of its own sheet.
    // Sprites from sheets added earlier are found through the data set instead.
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        const std::string& name = s.frames[static_cast<std::size_t>(i)];
        const std::string at = "/frames/" + std::to_string(i);
        if (name.empty())
            ctx.Fail(at, "expected a frame name, found \"\"");
        else if (!seen.insert(name).second || data.Get<SpriteAsset>(name))
            ctx.Fail(at, "sprite \"" + name + "\" is defined twice");
        else if (filled[static_cast<std::size_t>(i)] == 0)
            ctx.Fail(at, "expected pixels in the cell of \"" + name + "\" (column " +
                             std::to_string(i % l.columns) + ", band " + std::to_string(i / l.columns) +
                             "), found a blank cell");
    }
    // Trailing cells may go unnamed only if they are blank. With 6 cells and 4 names, cells 4 and
    // 5 must hold no visible pixels.
    for (int i = count; i < l.Cells(); ++i)
        if (filled[static_cast<std::size_t>(i)] > 0)
            ctx.Fail("/rows/" + std::to_string(l.CellY(i)),
                     "expected a frame name for the drawn cell " + std::to_string(i) + " (column " +
                         std::to_string(i % l.columns) + ", band " + std::to_string(i / l.columns) +
                         "), found only " + Plural(count, "name") + " in \"frames\"");
    // Targets are searched among the frames alone, so an alias of another alias is reported as an
    // unknown frame. Add relies on this when it looks the target up.
    for (const auto& [alias, frame] : s.aliases.entries) {
        const std::string at = "/aliases/" + alias;
        if (std::find(s.frames.begin(), s.frames.end(), frame) == s.frames.end())
            ctx.Fail(at, UnknownName("frame", frame, s.frames, "this sheet"));
        else if (alias.empty() || !seen.insert(alias).second || data.Get<SpriteAsset>(alias)) {
            ctx.Fail(at, "sprite \"" + alias + "\" is defined twice");
        }
    }
}

}  // namespace

// A sheet as Read left it: decoded and checked on its own, its names not yet looked at.
struct ArtSheetsRead::Sheet {
    std::string name;
    ArtSheet s;
    Layout l;
    float ppu = 0.0f;
    std::vector<int> filled;
    bool ok = false;  // passed every check Read makes
    std::unique_ptr<DataErrors> errors;
};

// These are defaulted here rather than in the class because destroying or moving the list of
// sheets needs the complete Sheet type.
ArtSheetsRead::ArtSheetsRead() = default;
ArtSheetsRead::~ArtSheetsRead() = default;
ArtSheetsRead::ArtSheetsRead(ArtSheetsRead&&) noexcept = default;
ArtSheetsRead& ArtSheetsRead::operator=(ArtSheetsRead&&) noexcept = default;

// First of two steps: each sheet is decoded and checked without putting any sprite in the data
// set. Add must follow to publish the sprites and to pass on the errors gathered here.
void ArtSheetsRead::Read(const DataSet& data, const std::string& file, const EntriesOf<ArtSheet>& sheets,
                         const ArtPalette& filePal, float pixelsPerUnit, const DataErrors& errors) {
    file_ = file;
    for (const auto& [sheetName, j] : sheets.items) {
        Sheet& sheet = sheets_.emplace_back();
        sheet.name = sheetName;
        // Each sheet collects its faults in its own store, which Add appends in sheet order.
        sheet.errors = std::make_unique<DataErrors>(errors.Fork());
        SheetCtx ctx{*sheet.errors, file, "/sheets/" + sheetName};
        DecodeContext dc;
        dc.errors = sheet.errors.get();
        dc.file = file;
        dc.data = &data;
        ArtSheet& s = sheet.s;
        // Set before decoding, so the file's palette is what the sheet starts from.
        s.palette = filePal;
        // A sheet that fails stays in the list with ok false, so that Add still finds its errors.
        if (!Codec<ArtSheet>::Read(*j, s, dc, ctx.path)) continue;
        if (!CheckLayout(s, sheet.l, ctx)) continue;
        // Zero means the sheet gives no value of its own and takes the caller's. A negative value
        // is kept and refused below; the negated comparison also catches NaN.
        sheet.ppu = s.pixelsPerUnit != 0.0f ? s.pixelsPerUnit : pixelsPerUnit;
        if (!(sheet.ppu > 0.0f)) {
            ctx.Fail("/pixelsPerUnit", "expected a number above 0, found " + std::to_string(sheet.ppu));
            continue;
        }
        sheet.ok = Check(s, sheet.l, s.palette, sheet.filled, ctx);
    }
}

// Second step: publishes the sheets one after another, so the name check of a later sheet sees the
// sprites of earlier ones. A sheet with any fault adds none of its frames.
void ArtSheetsRead::Add(DataSet& data, DataErrors& errors) {
    for (Sheet& sheet : sheets_) {
        errors.Append(std::move(*sheet.errors));
        if (!sheet.ok) continue;
        SheetCtx ctx{errors, file_, "/sheets/" + sheet.name};
        ArtSheet& s = sheet.s;
        const Layout& l = sheet.l;
        CheckNames(s, l, sheet.filled, data, ctx);
        if (!ctx.ok) continue;
        // Painted when a frame is first drawn; the rows and the palette wait in the painter.
        auto table = std::make_shared<const PaletteTable>(s.palette);
        // The painter owns the moved rows and shares the table, so it can run after the sheets are
        // cleared. From here on s.rows must not be read; the names and aliases are still intact.
        auto img = std::make_shared<Image>(
            l.width, l.height, [rows = std::move(s.rows), table](Image& out) { Paint(rows, *table, out); });

        std::map<std::string, std::shared_ptr<SpriteAsset>> made;
        for (std::size_t i = 0; i < s.frames.size(); ++i) {
            auto f = std::make_shared<SpriteAsset>();
            f->name = s.frames[i];
            f->image = img;
            f->x = l.CellX(static_cast<int>(i));
            f->y = l.CellY(static_cast<int>(i));
            f->width = l.cellW;
            f->height = l.cellH;
            f->pivot = s.pivot;
            f->pixelsPerUnit = sheet.ppu;
            made[f->name] = f;
            data.Put<SpriteAsset>(f->name, f);
        }
        for (const auto& [alias, frame] : s.aliases.entries) {
            // The alias is a copy with its own name but the same image pointer and rectangle, so
            // no pixels are duplicated. The lookup cannot fail, since CheckNames matched every
            // target to a frame.
            auto a = std::make_shared<SpriteAsset>(*made.at(frame));
            a->name = alias;
            data.Put<SpriteAsset>(alias, a);
        }
    }
    // The stored errors have been moved from, so the list is emptied and a second Add does
    // nothing.
    sheets_.clear();
}

}  // namespace rw
