// Rich text for UI text elements: the markup (parsed by the drawing engine's text markup, see
// platform/render/text_markup.h) laid out in a box (alignment, word wrap) with metrics supplied by
// the caller, so layout can be tested without a font.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/text_markup.h"
#include "platform/ui/rect_transform.h"

namespace rw::ui {

// The markup and the anchor points are the drawing engine's; the UI names them here too.
using rw::ParseRichText;
using rw::PlainText;
using rw::TextAnchor;
using rw::TextLine;
using rw::TextRun;

struct TextMetrics {
    std::function<glm::vec2(const std::string& utf8, float size)> measure;  // width, height of one run
    std::function<float(float size)> lineHeight;
};
// The engine's font metrics (the drawing engine's text API).
const TextMetrics& FontMetrics();

struct PlacedRun {
    glm::vec2 topLeft{0.0f};  // on the surface, y down
    TextRun run;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    glm::vec2 size{0.0f};  // of the laid-out block
};

// Lays lines out inside `box` (surface units, y down). `wrap` breaks lines at spaces to fit the
// box width (a word wider than the box stays whole on its own line). `lineSpacing` scales the
// advance between lines.
TextLayout LayoutText(const std::vector<TextLine>& lines, const UiRect& box, TextAnchor anchor, bool wrap,
                      float lineSpacing, const TextMetrics& metrics);

}  // namespace rw::ui
