// Reading and parsing the data files, side by side: every file is its own work (read, then parsed
// as JSON with comments), shared out among a few threads, biggest files first. What each file
// gave is handed back in the order of the paths, so what is made of them, and every message,
// comes out the same as if they were read one after another — as they are on a machine with one
// processor, or where no thread can be started.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rw {

// The deepest nesting of lists and objects a text may have. Real files stay below 20; every
// reader that walks a value (loading, checking, dumping) recurses, so a deeper text is refused
// before anything walks it.
constexpr std::size_t kMostNesting = 200;

struct ParsedFile {
    nlohmann::json json;
    std::string fault;         // when the text is not valid JSON: what was expected
    std::string faultPath;     // where in the value it went wrong ("/objects/3/name"; "" = the top)
    std::exception_ptr error;  // anything else the parser threw, for the reader to rethrow
};

// Calls task(i) once for every i below `count`, on this thread and a few others side by side
// (lower indices are taken first); returns when every call is done. The calls must touch nothing
// in common but what they only read. One thread does it all where no other can be started.
void ForEachSideBySide(std::size_t count, const std::function<void(std::size_t)>& task);

// Parses one text (no file): what ParseDataFiles does for each file. Never throws for what the
// text holds: not JSON, a number past the range of a double, or nesting deeper than kMostNesting
// is a fault with the JSON path where it was found.
ParsedFile ParseDataText(const char* begin, const char* end);
// The same for a text without comments (a value typed in a script).
ParsedFile ParseJsonText(const char* begin, const char* end, bool comments = false);

// Each file of `paths`, in that order. A file that cannot be read parses as empty text.
std::vector<ParsedFile> ParseDataFiles(const std::vector<std::string>& paths);

}  // namespace rw
