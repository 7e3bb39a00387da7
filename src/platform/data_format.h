// The data files' layout: JSON with comments, kept compact and readable the same way everywhere.
//
//   - a short value stays on one line: [0, 0, -10], {"sprite": "hero/idle", "duration": 0.6}
//     (objects and lists holding at most one level of lists or objects, when the line fits);
//   - a longer flat value (an object of values, a list of values or small lists) fills lines,
//     continued one column inside its bracket; a list of objects takes one per line;
//   - an object whose last entry is a body of lists or objects too long for a line of its own opens it at
//     the end of its line (once, not again inside):
//       "coins": {"peak": 0.7, "layers": [
//         {"wave": "square", ...},
//       ]},
//   - anything else takes one entry per line, indented by two;
//   - a picture's "rows" (a list of strings under that key) keep one string per line;
//   - comments stay where they were (before an entry, after it on its line, before a closing
//     bracket), as do single blank lines between entries; numbers and strings keep their spelling.
// Formatting a formatted file changes nothing.
#pragma once

#include <string>

namespace rw {

struct DataFormatOptions {
    int width = 110;  // the column lines are kept within where a value can be split
    int indent = 2;
};

// Lays out `text`; false with `error` ("line L, column C: what was expected") when it is not JSON
// with comments.
bool FormatData(const std::string& text, std::string& out, std::string& error,
                const DataFormatOptions& options = {});

}  // namespace rw
