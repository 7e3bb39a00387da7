/*
 * Breaks parsed text lines into visual lines that fit a box, then places their runs by alignment.
 * LayoutText works in two passes: the first measures and wraps, the second needs the total height
 * from the first to find the top of the block. Measuring goes through the TextMetrics passed in,
 * so the caller decides which font, if any, is used.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>

#include "platform/render/canvas.h"

namespace rw::ui {

// Built once on first use and kept, so its address stays the same; Text holds that address in its
// layout key and compares it.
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
    // One of the two inner loops moves `end` on each time, so this ends for any text. "a  b" gives
    // "a  " and "b"; spaces at the start of a run become a piece of their own.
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

// Width without trailing spaces, so that a space hanging over the box edge does not push its word
// to the next line.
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
        // The height of a line without runs, so a blank line still takes up room. A line with runs
        // drops it below and takes that of its tallest run.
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
            // In a box 100 wide holding 60, a word of 40 still fits and one of 41 starts a new
            // line. The test for pieces keeps a word wider than the box from leaving an empty line
            // before it.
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

    const int column = AnchorColumn(anchor);
    const int row = AnchorRow(anchor);
    // Row 0 keeps the top. Text taller than the box is not cut: centred it runs over both edges,
    // at the bottom it runs over the top.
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
            // Joins neighbours of one look again, so words split for wrapping come out as one run.
            // The y test keeps lines apart; exact comparison works because pieces of one size on
            // one line get their y from the same numbers.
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
