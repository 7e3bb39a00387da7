// Text markup shared by world text (TextMesh) and UI text: the nine anchor points of a text block,
// and parsing rich-text tags into styled runs.
//
// Markup: <size=N%> (N percent of the element's font size), <size=N> (N units), </size>,
// <color=#RRGGBB> or <color=#RRGGBBAA>, </color>, and <br> (a line break; so is '\n'). Tags nest:
// a closing tag returns to the style before its opening tag; a closing tag with nothing open is
// dropped. Anything else between '<' and '>', and a '<' with no '>' after it (a line that is still
// being typed out), is shown as text. A tag colour's alpha is multiplied by the element's alpha
// so that fading an element fades its coloured words too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect.h"

namespace rw {

// Which point of a text block sits on its anchor (world text: the object's position; UI text:
// the matching point of its rectangle). Row-major: index % 3 is the column, index / 3 the row.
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
inline int AnchorColumn(TextAnchor a) {  // 0 left, 1 centre, 2 right
    return static_cast<int>(a) % 3;
}
inline int AnchorRow(TextAnchor a) {  // 0 upper, 1 middle, 2 lower
    return static_cast<int>(a) / 3;
}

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

}  // namespace rw
