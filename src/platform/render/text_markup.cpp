/*
 * Turns marked-up text into lines of styled runs in one pass. ParseRichText collects plain
 * characters in a pending buffer and hands each possible tag to Parser::Tag, which closes the
 * current run before it changes the style or the line. Open sizes and colours sit on two separate
 * stacks, so they may close in any order and carry over line breaks. PlainText reuses the same
 * pass and keeps just the text.
 */
#include "platform/render/text_markup.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace rw {

namespace {

// Accepts digits with at most one dot, so a sign or exponent fails, and `out` is written on
// success only. With base 2, "150%" gives 3 and "150" gives 150.
bool ParseSize(std::string_view v, float base, float& out) {
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    }
    if (v.empty() || v.size() > 12) return false;
    bool dot = false;
    for (char c : v) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    const float n = std::strtof(std::string(v).c_str(), nullptr);
    if (!std::isfinite(n)) return false;  // forty digits are no size
    out = percent ? base * n / 100.0f : n;
    return true;
}

// Six digits leave the alpha byte at 255: "#FF0000" with an element alpha of 0.5 comes out with
// alpha 0.5, and "#FF000080" with about 0.25.
bool ParseColor(std::string_view v, float alpha, glm::vec4& out) {
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    unsigned bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    for (std::size_t i = 0; 1 + i * 2 < v.size(); ++i)
        bytes[i] =
            static_cast<unsigned>(std::strtoul(std::string(v.substr(1 + i * 2, 2)).c_str(), nullptr, 16));
    out = glm::vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
    out.a *= alpha;
    return true;
}

struct Parser {
    float baseSize;
    glm::vec4 baseColor;
    std::vector<float> sizes;
    std::vector<glm::vec4> colors;
    std::vector<TextLine> lines;
    std::string pending;

    float size() const { return sizes.empty() ? baseSize : sizes.back(); }
    glm::vec4 color() const { return colors.empty() ? baseColor : colors.back(); }

    // Pending text takes the style in force now, so this has to run before either stack changes.
    // Equal neighbours merge: a tag pair with nothing inside does not split a run.
    void Flush() {
        if (pending.empty()) return;
        auto& runs = lines.back().runs;
        if (!runs.empty() && runs.back().size == size() && runs.back().color == color()) {
            runs.back().text += pending;
        } else {
            runs.push_back({pending, size(), color()});
        }
        pending.clear();
    }
    void Break() {
        Flush();
        lines.push_back({});
        lines.back().size = size();
    }
    // True when `tag` (without the angle brackets) is markup and has been applied.
    bool Tag(std::string_view tag) {
        if (tag == "br") {
            Break();
            return true;
        }
        if (tag == "/size" || tag == "/color") {
            Flush();
            if (tag == "/size") {
                if (!sizes.empty()) sizes.pop_back();
            } else if (!colors.empty()) {
                colors.pop_back();
            }
            return true;
        }
        if (tag.substr(0, 5) == "size=") {
            float s = 0.0f;
            // A bad value returns before anything changes, so the caller can show the tag as text.
            // Percentages refer to the base size, not the enclosing tag: 50% inside 200% of 10 is
            // 5.
            if (!ParseSize(tag.substr(5), baseSize, s)) return false;
            Flush();
            sizes.push_back(s);
            return true;
        }
        if (tag.substr(0, 6) == "color=") {
            glm::vec4 c;
            if (!ParseColor(tag.substr(6), baseColor.a, c)) return false;
            Flush();
            colors.push_back(c);
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<TextLine> ParseRichText(std::string_view text, float baseSize, const glm::vec4& baseColor,
                                    bool rich) {
    Parser p{baseSize, baseColor, {}, {}, {}, {}};
    // Flush writes to the last line, so one must exist from the start; empty text therefore yields
    // one line without runs.
    p.lines.push_back({});
    p.lines.back().size = baseSize;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            p.Break();
            continue;
        }
        if (c == '<' && rich) {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t reopen = text.find('<', i + 1);
            // A second '<' before the '>' means this one opens no tag: in "<<br>" the first is
            // shown and the second starts the break.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close) &&
                p.Tag(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        p.pending += c;
    }
    p.Flush();
    return p.lines;
}

std::string PlainText(std::string_view text) {
    std::string out;
    const auto lines = ParseRichText(text, 1.0f, glm::vec4(1.0f));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        for (const auto& r : lines[i].runs) out += r.text;
    }
    return out;
}

RW_ENUM_NAMES(TextAnchor, "text alignment", "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

}  // namespace rw
