// Art recipes: every picture of the game is text under data/art/, rasterised once at start-up.
//
// An art file holds a palette, "sheets" (characters and anything else drawn pixel by pixel) and
// "sprites" (pictures built from shapes: effects, glows, UI caps):
//
//   {"format": 1,
//    "pixelsPerUnit": 16,                   // default of the file's sheets and sprites
//    "palette": {"k": "#1a1420", "g": "#4f9a3a", "l": "#8fd460"},   // "." and " " are transparent
//    "sheets": {...},
//    "sprites": {...}}
//
// ---- sheets ------------------------------------------------------------------------------------
// A sheet is one block of palette rows cut into equal cells, each cell a frame. The whole block
// becomes one image; every frame is a region of it. A two-frame slime, 6 x 4 pixels a frame:
//
//   "sheets": {
//     "slime": {
//       "cell": [6, 4],                  // one frame's width and height in pixels (required)
//       "gap": 1,                        // blank columns and rows between cells (default 0)
//       "pivot": [0.5, 0],               // 0..1 from the left / bottom of a cell (default [0.5, 0])
//       "frames": ["slime/idle_0", "slime/idle_1"],          // cell names, in reading order
//       "aliases": {"slime/hurt": "slime/idle_1"},           // more names for a frame: holds
//       "rows": [
//         "..kk.. ......",
//         ".kllk. ..kk..",
//         "kglggk .kllk.",
//         "kkkkkk kkkkkk"]}}
//
// Cells are read left to right, then band by band downwards; the last band may end in unnamed
// cells, which must be blank. Gap characters must be spaces, so a cell that slips shows up as a
// fault rather than a torn frame. A sheet may also carry its own "palette" (added over the
// file's) and "pixelsPerUnit". Checked at load: every row as long as the first, the rows a whole
// number of cells, every character in the palette, no more frame names than cells, no frame
// blank, no unnamed cell drawn, aliases naming frames of their sheet, every name used once.
//
// ---- sprites -----------------------------------------------------------------------------------
//   "sprites": {
//     "fx/sun": {"size": [32, 32], "pivot": [0.5, 0.5], "shapes": [
//         {"circle": [16, 16, 12], "color": "#ffd040"},            // cx, cy, r  (+ "width": ring)
//         {"ellipse": [16, 16, 10, 4], "color": "#ffffff80"},      // cx, cy, rx, ry
//         {"rect": [0, 28, 32, 4], "color": "k"},                  // x, y, w, h (palette keys work)
//         {"polygon": [[0, 0], [8, 0], [4, 8]], "color": "g"},
//         {"line": [0, 0, 31, 31], "width": 2, "color": "k"},
//         {"pixels": [3, 4, 9, 2, 20, 7], "color": "#fff6d0"}]},  // single pixels: x, y pairs
//     "fx/dot": {"rows": [".l.", "lgl", ".l."], "scale": 4}}
// Coordinates are recipe pixels from the top left. Shapes are painted in order, then `rows` (if
// any) over them; "scale" enlarges the result by whole pixels.
//
// Every fault names the file, its JSON path, what was expected and what was found.
#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace rw {

class DataErrors;

// Palette characters to colours (straight alpha).
struct ArtPalette {
    std::map<char, glm::u8vec4> colours;
};

// "#RRGGBB" or "#RRGGBBAA".
bool ParseArtColour(const std::string& text, glm::u8vec4& out);
// Reads a palette object into `pal` (entries added or replaced), reporting faults under `path`.
void ReadArtPalette(const nlohmann::json& j, ArtPalette& pal, DataErrors& errors, const std::string& file,
                    const std::string& path);

}  // namespace rw
