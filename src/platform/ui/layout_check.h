// The layout check: what a player would see as a broken screen, measured on the shown UI. Every shown
// text is laid out with the real font and its drawn extent compared with its own box, with the
// surface, with the pictures that partly cover it and with the other texts; every usable control is
// compared with the other usable controls it must not cover. A fault names the object, the text and
// by how much it is out, so a failing screen reads like a bug report.
//
// Something drawn later that hides a text or a control whole (a backdrop behind a pop-up) is not a
// fault: the player does not see the two meet.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"

namespace rw::ui {

struct LayoutFault {
    std::string object;  // path of the object at fault
    std::string text;    // its text, plain (empty for a control)
    std::string what;    // "runs 14 px past its box on the right", "covered by Canvas/Coin", ...
    std::string Line() const;
};

struct LayoutRules {
    // Overflows and overlaps up to this many canvas units are not seen (anti-aliasing, shadows).
    float slack = 3.0f;
    // The smallest drawn text height, in window pixels, that still reads...
    float smallestReadablePx = 8.0f;
    // ...in a window of this height (the smallest the game allows); 0 skips the check.
    float smallestWindowHeight = 0.0f;
};

// Every fault of the UI as it would be drawn now.
std::vector<LayoutFault> CheckLayout(Engine& engine, const LayoutRules& rules = {});

// The rectangle a text's glyphs cover on the surface (y down); empty (min == max) for no text.
UiRect DrawnExtent(class Text& text, const UiPlacement& placement);

}  // namespace rw::ui
