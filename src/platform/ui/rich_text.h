// Rich text for UI text elements: parsing the markup into styled runs, and laying the runs out
// in a box (alignment, word wrap) with metrics supplied by the caller, so layout can be tested
// without a font.
//
// Markup: <size=N%> (N percent of the element's font size), <size=N> (N canvas units), </size>,
// <color=#RRGGBB> or <color=#RRGGBBAA>, </color>, and <br> (a line break; so is '\n'). Tags nest:
// a closing tag returns to the style before its opening tag; a closing tag with nothing open is
// dropped. Anything else between '<' and '>', and a '<' with no '>' after it (a line that is still
// being typed out), is shown as text. A tag colour's alpha is multiplied by the element's alpha
// so that fading an element fades its coloured words too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/rect_transform.h"

namespace rw::ui {

struct TextRun {
    std::string text;  // UTF-8, no line breaks
    float size = 0.0f;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float size = 0.0f;  // the size in force where the line starts (the height of an empty line)
};

// Splits `text` into lines of runs. With `rich` false the tags are plain text ('\n' still breaks).
std::vector<TextLine> ParseRichText(std::string_view text, float baseSize, const glm::vec4& baseColor,
                                    bool rich = true);
// The text without markup (what a reader sees), lines joined with '\n'.
std::string PlainText(std::string_view text);

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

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
