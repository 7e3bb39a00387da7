#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/render/canvas.h"

namespace rw::ui {

namespace {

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
    out = percent ? base * n / 100.0f : n;
    return true;
}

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

const TextMetrics& FontMetrics() {
    static const TextMetrics metrics{
        [](const std::string& s, float size) { return rw::Canvas::MeasureText(s, size); },
        [](float size) { return rw::Canvas::LineHeight(size); }};
    return metrics;
}

namespace {

struct Piece {
    TextRun run;
    float width = 0.0f;
};

// Word pieces of a run: each word keeps the spaces after it, so pieces join back exactly.
void SplitWords(const TextRun& run, std::vector<TextRun>& out) {
    std::size_t start = 0;
    const std::string& s = run.text;
    while (start < s.size()) {
        std::size_t end = start;
        while (end < s.size() && s[end] != ' ') ++end;
        while (end < s.size() && s[end] == ' ') ++end;
        out.push_back({s.substr(start, end - start), run.size, run.color});
        start = end;
    }
}

float TrimmedWidth(const TextRun& r, const TextMetrics& m) {
    std::size_t n = r.text.size();
    while (n > 0 && r.text[n - 1] == ' ') --n;
    return n == r.text.size() ? m.measure(r.text, r.size).x : m.measure(r.text.substr(0, n), r.size).x;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextLine>& lines, const UiRect& box, TextAnchor anchor, bool wrap,
                      float lineSpacing, const TextMetrics& metrics) {
    struct Visual {
        std::vector<Piece> pieces;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<Visual> visual;
    const float boxWidth = box.size().x;

    for (const auto& line : lines) {
        Visual v;
        v.height = metrics.lineHeight(line.size);
        float total = 0.0f;
        std::vector<Piece> whole;
        for (const auto& r : line.runs) {
            whole.push_back({r, metrics.measure(r.text, r.size).x});
            total += whole.back().width;
        }
        if (!wrap || total <= boxWidth) {
            v.pieces = std::move(whole);
            v.width = total;
            if (!v.pieces.empty()) v.height = 0.0f;
            for (const auto& p : v.pieces) v.height = std::max(v.height, metrics.lineHeight(p.run.size));
            visual.push_back(std::move(v));
            continue;
        }
        std::vector<TextRun> words;
        for (const auto& r : line.runs) SplitWords(r, words);
        Visual cur;
        for (const auto& w : words) {
            const float fit = TrimmedWidth(w, metrics);
            if (!cur.pieces.empty() && cur.width + fit > boxWidth) {
                visual.push_back(std::move(cur));
                cur = Visual{};
            }
            const float wWidth = metrics.measure(w.text, w.size).x;
            cur.pieces.push_back({w, wWidth});
            cur.width += wWidth;
            cur.height = std::max(cur.height, metrics.lineHeight(w.size));
        }
        visual.push_back(std::move(cur));
    }

    TextLayout out;
    float totalHeight = 0.0f;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        totalHeight += visual[i].height * (i + 1 < visual.size() ? lineSpacing : 1.0f);
        out.size.x = std::max(out.size.x, visual[i].width);
    }
    out.size.y = totalHeight;

    const int a = static_cast<int>(anchor);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    float y = box.min.y;
    if (row == 1) y = box.min.y + (box.size().y - totalHeight) * 0.5f;
    if (row == 2) y = box.max.y - totalHeight;

    for (auto& v : visual) {
        float x = box.min.x;
        if (column == 1) x = box.min.x + (boxWidth - v.width) * 0.5f;
        if (column == 2) x = box.max.x - v.width;
        // Runs of one line share its bottom, so a small "HIT" after a big number sits on its line.
        for (auto& p : v.pieces) {
            const float h = metrics.lineHeight(p.run.size);
            if (!out.runs.empty() && out.runs.back().run.size == p.run.size &&
                out.runs.back().run.color == p.run.color && out.runs.back().topLeft.y == y + v.height - h) {
                out.runs.back().run.text += p.run.text;
            } else {
                out.runs.push_back({{x, y + v.height - h}, p.run});
            }
            x += p.width;
        }
        y += v.height * lineSpacing;
    }
    return out;
}

}  // namespace rw::ui
