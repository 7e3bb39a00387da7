// Shared by the art readers (art.cpp, art_sheet.cpp): the palette's codec, a sheet as written, the
// sheets' reader and the wording of the faults both kinds of rows report.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect.h"
#include "platform/render/art.h"

namespace rw {

template <>
struct Codec<ArtPalette> {
    static bool Read(const Json& j, ArtPalette& out, DecodeContext& ctx, const std::string& path);
    static void Write(const ArtPalette& v, Json& out);
    static std::string Name() { return "a palette"; }
};

// More names for a sheet's frames: alias -> frame, in the order of the file's object.
struct FrameAliases {
    std::vector<std::pair<std::string, std::string>> entries;
};

template <>
struct Codec<FrameAliases> {
    static bool Read(const Json& j, FrameAliases& out, DecodeContext& ctx, const std::string& path);
    static void Write(const FrameAliases& v, Json& out);
    static std::string Name() { return "aliases"; }
};

// One sheet as written (the format is in art.h).
struct ArtSheet {
    std::vector<int> cell;  // [width, height]
    int gap = 0;
    glm::vec2 pivot{0.5f, 0.0f};
    float pixelsPerUnit = 0.0f;  // 0: the file's
    ArtPalette palette;
    std::vector<std::string> frames;
    FrameAliases aliases;
    std::vector<std::string> rows;
};

// One art file's sheets in two steps: Read decodes and checks every sheet on its own (nothing but
// the file is needed, so files can be read side by side), Add checks the names against the sprites
// already known and adds every frame and alias as a sprite of `data`, the faults of both steps in
// the order they would have come reading the sheets one after another.
class ArtSheetsRead {
  public:
    ArtSheetsRead();
    ~ArtSheetsRead();
    ArtSheetsRead(ArtSheetsRead&&) noexcept;
    ArtSheetsRead& operator=(ArtSheetsRead&&) noexcept;
    // `errors` is the collector the faults will join (DataErrors::Fork).
    void Read(const DataSet& data, const std::string& file, const EntriesOf<ArtSheet>& sheets,
              const ArtPalette& pal, float pixelsPerUnit, const DataErrors& errors);
    void Add(DataSet& data, DataErrors& errors);

  private:
    struct Sheet;
    std::string file_;
    std::vector<Sheet> sheets_;
};

// "expected 12 characters (the first row's length), found 11"
std::string ArtRowLengthFault(std::size_t expected, std::size_t found);
// "expected a palette character at column 3 (one of "Sbk", or "." for none), found 'x'"
std::string ArtPaletteCharFault(char found, int column, const ArtPalette& pal);

}  // namespace rw
