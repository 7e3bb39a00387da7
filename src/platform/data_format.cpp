/*
 * Lays out JSON with comments by reading the text into a tree of Node and Entry, writing the tree
 * out again, and comparing the data of the two texts. Reader moves one position, i_, through the
 * text: each reading method starts at its token and leaves i_ just past it, and Skip gathers the
 * comments between tokens. Scalars and keys are kept as slices of the text and never converted, so
 * their spelling survives. Writer appends to one string and picks a form for each value from the
 * column it has reached. FormatData ties the steps together, and a Reader or Writer serves for one
 * text only.
 */
#include "platform/data_format.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data_files.h"

namespace rw {

namespace {

// Declared ahead because the two types contain each other: a Node holds a vector of Entry, and an
// Entry holds a Node by value.
struct Entry;

struct Node {
    enum class Kind { Scalar, Object, List } kind = Kind::Scalar;
    std::string text;               // a scalar as written
    std::vector<Entry> entries;     // members or elements
    std::vector<std::string> tail;  // comments before the closing bracket
    bool rows = false;              // a picture's "rows": one per line, whatever their length
};

struct Entry {
    // Since the quotes are kept, an empty JSON key is stored as two quote characters. An empty
    // string here therefore means a list element, which is what Piece and Expand test for.
    std::string key;  // as written, quotes included; empty in lists
    Node value;
    std::vector<std::string> before;  // comments on the lines above
    std::string after;                // a comment after it on its line
    // Expand ignores this on the first entry, so a blank line right after an opening bracket is
    // dropped.
    bool blankBefore = false;
};

// ---- reading -------------------------------------------------------------------------------------

// Whitespace and comments between two tokens.
struct Gap {
    std::vector<std::string> sameLine;  // comments on the line of the previous token
    std::vector<std::string> ownLine;   // comments after a line break
    bool blank = false;                 // an empty line somewhere in the gap
};

// Recursive descent over the text. Methods return false after Fail, and callers pass that straight
// up without reading on. The text is held by reference and must outlive the Reader.
class Reader {
  public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool File(std::vector<std::string>& head, Node& root, std::vector<std::string>& foot) {
        // Comments before the value become the head and those after it the foot. Anything but
        // whitespace and comments after the first value is an error, so two values in a row are
        // refused.
        Gap g = Skip();
        head = All(g);
        if (!Value(root)) return false;
        g = Skip();
        foot = All(g);
        if (i_ < s_.size()) return Fail("the end of the file");
        return true;
    }

    const std::string& error() const { return error_; }

  private:
    // Joins both groups in the order they stood in the text. It moves sameLine out of the gap but
    // only copies ownLine, so the gap has to be refilled by Skip before it is used again.
    static std::vector<std::string> All(Gap& g) {
        std::vector<std::string> out = std::move(g.sameLine);
        out.insert(out.end(), g.ownLine.begin(), g.ownLine.end());
        return out;
    }

    // The zero returned at the end matches no JSON token, so callers can compare characters
    // without testing for the end first.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

    bool Fail(const std::string& expected) {
        // The first fault wins, being the one nearest the cause. Fail returns false so that
        // callers can report and leave in one statement.
        if (!error_.empty()) return false;
        std::size_t line = 1, lineStart = 0;
        for (std::size_t k = 0; k < i_ && k < s_.size(); ++k)
            if (s_[k] == '\n') {
                ++line;
                lineStart = k + 1;
            }
        std::string found = "the end of the file";
        if (i_ < s_.size()) {
            // Quotes at most 12 bytes and stops at the line's end. With no line break left,
            // find_first_of gives npos, and the difference is still huge, so 12 is taken.
            const std::size_t n = std::min<std::size_t>(12, s_.find_first_of("\r\n", i_) - i_);
            found = "\"" + s_.substr(i_, n) + "\"";
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(i_ - lineStart + 1) +
                 ": expected " + expected + ", found " + found;
        return false;
    }

    Gap Skip() {
        Gap g;
        int newlines = 0;  // since the previous token or comment
        bool sawBreak = false;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                // Two line breaks with only spaces between them make an empty line. The count
                // restarts after a comment, so the break that ends a // comment counts as the
                // first one again.
                ++newlines;
                if (newlines >= 2) g.blank = true;
                sawBreak = true;
                ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
            } else if (c == '/' && i_ + 1 < s_.size() && (s_[i_ + 1] == '/' || s_[i_ + 1] == '*')) {
                const bool block = s_[i_ + 1] == '*';
                const std::size_t end = block ? s_.find("*/", i_ + 2) : s_.find('\n', i_);
                if (block && end == std::string::npos) {
                    Fail("the end of a /* comment */");
                    i_ = s_.size();
                    return g;
                }
                // A block comment includes its closing two characters. A line comment stops before
                // its line break, which the next turn of the loop then counts, so that sawBreak is
                // set for whatever follows.
                std::size_t stop = end == std::string::npos ? s_.size() : end + (block ? 2 : 0);
                std::string text = s_.substr(i_, stop - i_);
                // Trailing spaces go, and so does the carriage return that a // comment picks up
                // in a file with CRLF line ends.
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
                    text.pop_back();
                (sawBreak ? g.ownLine : g.sameLine).push_back(text);
                i_ = stop;
                newlines = 0;
            } else {
                break;
            }
        }
        return g;
    }

    bool Value(Node& n) {
        const char c = Peek();
        if (c == '{' || c == '[') {
            // Reading, laying out and freeing the tree all recurse: a deeper text stops here.
            if (depth_ >= kMostNesting)
                return Fail("at most " + std::to_string(kMostNesting) + " nested lists and objects");
            // Counts the brackets open around i_. With kMostNesting at 200, the 200th nested
            // container is read and the 201st is refused.
            ++depth_;
            const bool ok = Container(n, c == '{');
            --depth_;
            return ok;
        }
        n.kind = Node::Kind::Scalar;
        if (c == '"') return String(n.text);
        if (c == '-' || (c >= '0' && c <= '9')) return Number(n.text);
        for (const char* word : {"true", "false", "null"}) {
            // Only the word itself is matched. In "truer" the value true is taken, and the "r" is
            // then refused by the caller, which expects a separator, a bracket or the end.
            if (s_.compare(i_, std::string(word).size(), word) == 0) {
                n.text = word;
                i_ += n.text.size();
                return true;
            }
        }
        return Fail("a value");
    }

    bool String(std::string& out) {
        // Starts on the opening quote and copies the string with both quotes and its escapes
        // untouched. Escapes are checked for form only, never decoded.
        const std::size_t start = i_++;
        while (i_ < s_.size() && s_[i_] != '"') {
            const auto c = static_cast<unsigned char>(s_[i_]);
            // JSON allows no raw control character in a string, so a line break here usually means
            // a forgotten closing quote, and the message says so.
            if (c < 0x20) return Fail("the closing quote of a string");
            if (c == '\\') {
                ++i_;
                const char e = Peek();
                if (e == 'u') {
                    // i_ stands on the "u" and the digits are the four places after it. Past the
                    // end of the text an "x" is tested instead, which is no hex digit, so a
                    // cut-off escape fails too.
                    for (int k = 1; k <= 4; ++k)
                        if (!std::isxdigit(static_cast<unsigned char>(i_ + k < s_.size() ? s_[i_ + k] : 'x')))
                            return Fail("four hex digits after \\u");
                    i_ += 4;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos || e == '\0') {
                    return Fail(
                        "an escape (\\\", \\\\, \\/, \\b, \\f, \\n, \\r, \\t or \\u with four hex digits)");
                }
            }
            ++i_;
        }
        if (i_ >= s_.size()) return Fail("the closing quote of a string");
        ++i_;
        out = s_.substr(start, i_ - start);
        return true;
    }

    bool Digits() {
        const std::size_t start = i_;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++i_;
        return i_ > start;
    }

    bool Number(std::string& out) {
        const std::size_t start = i_;
        if (Peek() == '-') ++i_;
        // A leading zero stands alone, as JSON demands: "01" is read as 0, and the caller then
        // fails on the "1" where it wants a separator.
        if (Peek() == '0') {
            ++i_;
        } else if (!Digits()) {
            return Fail("a digit");
        }
        if (Peek() == '.') {
            ++i_;
            if (!Digits()) return Fail("a digit after the decimal point");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++i_;
            if (Peek() == '+' || Peek() == '-') ++i_;
            if (!Digits()) return Fail("a digit in the exponent");
        }
        out = s_.substr(start, i_ - start);
        return true;
    }

    bool Container(Node& n, bool object) {
        n.kind = object ? Node::Kind::Object : Node::Kind::List;
        const char close = object ? '}' : ']';
        ++i_;
        // The gap g is carried from one turn of the loop to the next: what follows a comma becomes
        // the before comments and blankBefore of the next entry.
        Gap g = Skip();
        if (Peek() == close) {
            n.tail = All(g);
            ++i_;
            return true;
        }
        for (;;) {
            Entry e;
            e.blankBefore = g.blank;
            e.before = All(g);
            if (object) {
                if (Peek() != '"') return Fail("a key (a string in double quotes)");
                if (!String(e.key)) return false;
                // Comments between the key and the colon, or between the colon and the value, have
                // no place of their own in an Entry, so they move to the lines above it.
                g = Skip();
                e.before.insert(e.before.end(), g.sameLine.begin(), g.sameLine.end());
                e.before.insert(e.before.end(), g.ownLine.begin(), g.ownLine.end());
                if (Peek() != ':') return Fail("\":\" after the key");
                ++i_;
                g = Skip();
                e.before.insert(e.before.end(), g.sameLine.begin(), g.sameLine.end());
                e.before.insert(e.before.end(), g.ownLine.begin(), g.ownLine.end());
            }
            if (!Value(e.value)) return false;
            // Compared with the quotes included, since keys are stored as written. The mark is set
            // whatever kind of value it is; IsGrid checks the kind.
            e.value.rows = e.key == "\"rows\"";
            g = Skip();
            auto keepAfter = [&e](std::vector<std::string>& comments) {
                for (const auto& c : comments) e.after += (e.after.empty() ? "" : " ") + c;
                comments.clear();
            };
            // A comment on the value's own line, before the comma, belongs to this entry. Comments
            // on later lines stay in the gap for the next entry or the tail.
            keepAfter(g.sameLine);
            if (Peek() == ',') {
                ++i_;
                std::vector<std::string> pending = std::move(g.ownLine);
                const bool blank = g.blank;
                g = Skip();
                // For "1, // one" the comment comes after the comma but still describes the 1, so
                // it goes to this entry. If comments on lines of their own stood before the comma,
                // it joins them in front of the next entry instead, which keeps their order.
                if (pending.empty()) keepAfter(g.sameLine);
                pending.insert(pending.end(), g.sameLine.begin(), g.sameLine.end());
                pending.insert(pending.end(), g.ownLine.begin(), g.ownLine.end());
                g.sameLine.clear();
                g.ownLine = std::move(pending);
                g.blank = g.blank || blank;
                n.entries.push_back(std::move(e));
                // A trailing comma is refused here, with a message of its own, before the loop
                // would look for a key or value.
                if (Peek() == close) return Fail("another entry after \",\"");
                continue;
            }
            n.entries.push_back(std::move(e));
            if (Peek() != close) return Fail(object ? "\",\" or \"}\"" : "\",\" or \"]\"");
            n.tail = All(g);
            ++i_;
            return true;
        }
    }

    const std::string& s_;
    std::size_t i_ = 0;
    std::size_t depth_ = 0;
    std::string error_;
};

// ---- writing -------------------------------------------------------------------------------------

// Room the narrowest filled value may have; a value opened further right takes a line per entry.
constexpr int kMinFillWidth = 40;

// Value tries four forms in order: one line, filled lines, last entry opened at the line's end,
// one entry per line. The Can... methods only measure; they write nothing. Options are held by
// reference and must outlive the Writer.
class Writer {
  public:
    explicit Writer(const DataFormatOptions& options) : o_(options) {}

    std::string File(const std::vector<std::string>& head, const Node& root,
                     const std::vector<std::string>& foot) {
        for (const auto& c : head) out_ += c + "\n";
        if (root.kind == Node::Kind::Scalar) {
            out_ += root.text;
        } else {
            // A list or object at the top is opened one entry per line however short it is.
            Expand(root, 0);
        }
        out_ += "\n";
        for (const auto& c : foot) out_ += c + "\n";
        // Moves the result out, so File can be called once per Writer.
        return std::move(out_);
    }

  private:
    // A scalar is 0, and an empty or flat container is 1: [1, 2] gives 1 and [[1], 2] gives 2.
    static int Depth(const Node& n) {
        if (n.kind == Node::Kind::Scalar) return 0;
        int d = 0;
        for (const auto& e : n.entries) d = std::max(d, Depth(e.value));
        return d + 1;
    }

    // Looks through the whole value, since Inline and Fill write no comments: a value with a
    // comment anywhere inside must reach a form that does.
    static bool HasComments(const Node& n) {
        if (!n.tail.empty()) return true;
        for (const auto& e : n.entries)
            if (!e.before.empty() || !e.after.empty() || HasComments(e.value)) return true;
        return false;
    }

    // A "rows" list with one element or none has nothing to line up and is laid out like any other
    // list.
    static bool IsGrid(const Node& n) { return n.rows && n.kind == Node::Kind::List && n.entries.size() > 1; }

    static std::string Piece(const Entry& e) {
        return e.key.empty() ? Inline(e.value) : e.key + ": " + Inline(e.value);
    }

    static std::string Inline(const Node& n) {
        if (n.kind == Node::Kind::Scalar) return n.text;
        std::string s(1, n.kind == Node::Kind::Object ? '{' : '[');
        for (std::size_t k = 0; k < n.entries.size(); ++k) s += (k ? ", " : "") + Piece(n.entries[k]);
        return s + (n.kind == Node::Kind::Object ? '}' : ']');
    }

    // Short enough and shallow enough for one line starting at `col` (a comma may follow).
    bool CanInline(const Node& n, int col) const {
        // A scalar cannot be split, so it is written where it stands even if it passes the width.
        if (n.kind == Node::Kind::Scalar) return true;
        if (Depth(n) > 2 || HasComments(n) || IsGrid(n)) return false;
        // The extra 1 is for the comma. At width 110 and column 100, a value of 9 characters just
        // fits and one of 10 does not.
        return col + static_cast<int>(Inline(n).size()) + 1 <= o_.width;
    }

    // Flat enough to fill lines from `col`: each entry fits a continuation line.
    bool CanFill(const Node& n, int col) const {
        if (n.entries.size() < 2 || Depth(n) > 2 || HasComments(n)) return false;
        if (IsGrid(n)) return false;
        // Lists of objects take one per line; lists of values and small lists fill.
        if (n.kind == Node::Kind::List)
            for (const auto& e : n.entries)
                if (e.value.kind == Node::Kind::Object || Depth(e.value) > 1) return false;
        // At width 110 this refuses a start past column 69: column 69 leaves exactly 40 places
        // inside the bracket, column 70 leaves 39.
        if (o_.width - (col + 1) < kMinFillWidth) return false;
        for (const auto& e : n.entries)
            if (col + 1 + static_cast<int>(Piece(e).size()) + 2 > o_.width) return false;
        return true;
    }

    // An object whose entries all fit one line but the last, which is opened at the end of it.
    bool CanOpenLast(const Node& n, int col, int indent, int& lastCol) const {
        if (n.kind != Node::Kind::Object || n.entries.empty() || !n.tail.empty()) return false;
        std::string head = "{";
        for (std::size_t k = 0; k + 1 < n.entries.size(); ++k) {
            const Entry& e = n.entries[k];
            // Column 0 tests mostly the shape of the earlier entries; whether the whole head fits
            // is decided by lastCol below.
            if (!e.before.empty() || !e.after.empty() || !CanInline(e.value, 0)) return false;
            head += Piece(e) + ", ";
        }
        const Entry& last = n.entries.back();
        // A list of values fills at its key instead; only a body of lists or objects, or a
        // picture's rows, opens here.
        if (!last.before.empty() || !last.after.empty() || (Depth(last.value) < 2 && !IsGrid(last.value)))
            return false;
        head += last.key + ": ";
        // The column at which the last value would start. In {"peak": 0.7, "layers": opened at
        // column 11, the head with its closing space is 24 characters long, so lastCol is 35.
        lastCol = col + static_cast<int>(head.size());
        if (lastCol + 1 > o_.width) return false;
        // Only a body too long for a line of its own opens at the end of the line, and only one.
        int innerCol = 0;
        return !CanInline(last.value, indent + o_.indent) && !CanFill(last.value, lastCol) &&
               !CanOpenLast(last.value, lastCol, indent, innerCol);
    }

    int Column() const {
        // Measured from the text already written, so no column has to be kept up to date while
        // writing. It counts bytes.
        const std::size_t nl = out_.rfind('\n');
        return static_cast<int>(nl == std::string::npos ? out_.size() : out_.size() - nl - 1);
    }

    void Value(const Node& n, int indent) {
        const int col = Column();
        int lastCol = 0;
        if (CanInline(n, col)) {
            out_ += Inline(n);
        } else if (CanFill(n, col)) {
            Fill(n, col);
        } else if (CanOpenLast(n, col, indent, lastCol)) {
            out_ += "{";
            for (std::size_t k = 0; k + 1 < n.entries.size(); ++k) out_ += Piece(n.entries[k]) + ", ";
            out_ += n.entries.back().key + ": ";
            // The outer indent is passed on, so the body's entries go one step in from the line
            // that opened it, and both closing brackets end up together on the last line.
            Value(n.entries.back().value, indent);
            out_ += "}";
        } else {
            Expand(n, indent);
        }
    }

    void Fill(const Node& n, int col) {
        out_ += n.kind == Node::Kind::Object ? '{' : '[';
        int at = col + 1;
        for (std::size_t k = 0; k < n.entries.size(); ++k) {
            const std::string piece = Piece(n.entries[k]);
            if (k > 0) {
                // Counts the comma and space before the piece and two places after it for a
                // bracket and a comma. At width 110 with 100 columns used, a piece of 6 characters
                // stays on the line and one of 7 starts the next.
                if (at + 2 + static_cast<int>(piece.size()) + 2 <= o_.width) {
                    out_ += ", ";
                    at += 2;
                } else {
                    out_ += ",\n" + std::string(static_cast<std::size_t>(col + 1), ' ');
                    at = col + 1;
                }
            }
            out_ += piece;
            at += static_cast<int>(piece.size());
        }
        out_ += n.kind == Node::Kind::Object ? '}' : ']';
    }

    void Expand(const Node& n, int indent) {
        const std::string inner(static_cast<std::size_t>(indent + o_.indent), ' ');
        out_ += n.kind == Node::Kind::Object ? '{' : '[';
        for (std::size_t k = 0; k < n.entries.size(); ++k) {
            const Entry& e = n.entries[k];
            if (e.blankBefore && k > 0) out_ += "\n";
            for (const auto& c : e.before) out_ += "\n" + inner + c;
            out_ += "\n" + inner;
            if (!e.key.empty()) out_ += e.key + ": ";
            Value(e.value, indent + o_.indent);
            // The comma goes before the trailing comment, because a // comment would swallow it.
            if (k + 1 < n.entries.size()) out_ += ",";
            if (!e.after.empty()) out_ += "  " + e.after;
        }
        for (const auto& c : n.tail) out_ += "\n" + inner + c;
        // The closing bracket gets a line of its own, so a // comment on the last entry or in the
        // tail cannot hide it.
        out_ += "\n" + std::string(static_cast<std::size_t>(indent), ' ');
        out_ += n.kind == Node::Kind::Object ? '}' : ']';
    }

    const DataFormatOptions& o_;
    std::string out_;
};

// Both texts are parsed without exceptions and with comments skipped; a text that fails to parse
// comes back discarded and counts as different. Objects are equal whatever the order of their
// keys.
bool SameData(const std::string& a, const std::string& b) {
    const auto ja = nlohmann::json::parse(a, nullptr, false, true);
    const auto jb = nlohmann::json::parse(b, nullptr, false, true);
    return !ja.is_discarded() && ja == jb;
}

}  // namespace

bool FormatData(const std::string& text, std::string& out, std::string& error,
                const DataFormatOptions& options) {
    std::vector<std::string> head, foot;
    Node root;
    Reader reader(text);
    if (!reader.File(head, root, foot)) {
        error = reader.error();
        return false;
    }
    // out is overwritten before the check, so callers must look at the result before using it.
    out = Writer(options).File(head, root, foot);
    // The layout never changes what the file says; a fault here is ours, and the file is left as it was.
    if (!SameData(text, out)) {
        error = "the laid-out text would not hold the same data (the file is left as it was)";
        return false;
    }
    return true;
}

}  // namespace rw
