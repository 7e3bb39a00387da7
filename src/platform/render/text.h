// Fonts and text pictures. Text is rendered once per (text, pixel size) in white and tinted when
// drawn; the pictures are kept in a bounded cache so steady text costs nothing per frame.
// The font is DejaVu Sans (fonts-dejavu-core), opened through SDL2_ttf, no window needed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/image.h"

namespace rw {

// Opens the font once for the process. Call at start-up: false with one line naming the paths
// tried and the package to install. Later calls return the first result.
bool InitFonts(std::string& error);
// Where the font is looked for: $REALMWAVE_FONT first, then the usual system places.
std::vector<std::string> FontCandidates();
// The first existing file of `candidates`, or "" with the start-up error line in `error`.
std::string FindFontFile(const std::vector<std::string>& candidates, std::string& error);
// The font file used (after a successful InitFonts).
const std::string& FontPath();

// Pixel sizes are rounded to whole pixels and clamped to 4..400.
int TextPixelSize(float fontSize);
// A white picture of one line of text, or null when the text is empty or the font is missing.
std::shared_ptr<const Image> TextImage(const std::string& utf8, float fontSize);
glm::vec2 MeasureText(const std::string& utf8, float fontSize);
float TextLineHeight(float fontSize);
// Cache statistics, for tests and the benchmark.
std::size_t TextCacheSize();
std::size_t TextRenderCount();  // pictures rendered since start (cache misses)

}  // namespace rw
