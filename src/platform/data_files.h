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

struct ParsedFile {
    nlohmann::json json;
    std::string fault;         // when the text is not valid JSON: what the parser said
    std::exception_ptr error;  // anything else the parser threw, for the reader to rethrow
};

// Calls task(i) once for every i below `count`, on this thread and a few others side by side
// (lower indices are taken first); returns when every call is done. The calls must touch nothing
// in common but what they only read. One thread does it all where no other can be started.
void ForEachSideBySide(std::size_t count, const std::function<void(std::size_t)>& task);

// Parses one text (no file): what ParseDataFiles does for each file.
ParsedFile ParseDataText(const char* begin, const char* end);

// Each file of `paths`, in that order. A file that cannot be read parses as empty text.
std::vector<ParsedFile> ParseDataFiles(const std::vector<std::string>& paths);

}  // namespace rw
