// Shared by the art readers (art.cpp, art_sheet.cpp): the palette's codec and the wording of the
// faults both kinds of rows report.
#pragma once

#include <string>

#include "platform/reflect.h"
#include "platform/render/art.h"

namespace rw {

template <>
struct Codec<ArtPalette> {
    static bool Read(const Json& j, ArtPalette& out, DecodeContext& ctx, const std::string& path);
    static void Write(const ArtPalette& v, Json& out);
    static std::string Name() { return "a palette"; }
};

// "expected 12 characters (the first row's length), found 11"
std::string ArtRowLengthFault(std::size_t expected, std::size_t found);
// "expected a palette character at column 3 (one of "Sbk", or "." for none), found 'x'"
std::string ArtPaletteCharFault(char found, int column, const ArtPalette& pal);

}  // namespace rw
