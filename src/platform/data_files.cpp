#include "platform/data_files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace rw {

namespace {

// Threads that work beside the one that asked. A few are enough: past this the biggest piece of
// work (the biggest art file) alone sets the time.
constexpr std::size_t kMostHelpers = 6;

// The processors this process may run on: on Linux its affinity (a game started on two cores
// of a bigger machine has two), elsewhere what the system has.
std::size_t UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string ReadWhole(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        text.resize(static_cast<std::size_t>(size));
        text.resize(std::fread(text.data(), 1, text.size(), f));
    }
    // A file that grew since (or whose size is not known) is read to its end.
    char more[4096];
    for (std::size_t n; (n = std::fread(more, 1, sizeof more, f)) > 0;) text.append(more, n);
    std::fclose(f);
    return text;
}

}  // namespace

void ForEachSideBySide(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) task(i);
    };
    const std::size_t cores = UsableCores();
    const std::size_t helpers = std::min<std::size_t>({cores - 1, kMostHelpers, count / 2});
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads here: the ones there are (or this one alone) do it all
        }
    }
    work();
    for (auto& t : threads) t.join();
}

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value as the library's own reader does, keeping the path to where it is and
// stopping past kMostNesting, so that a fault can say where it is.
class PathKeepingReader {
  public:
    explicit PathKeepingReader(Json& out) : dom_(out, /*allow_exceptions=*/false) {}

    bool null() { return Done(dom_.null()); }
    bool boolean(bool v) { return Done(dom_.boolean(v)); }
    bool number_integer(Json::number_integer_t v) { return Done(dom_.number_integer(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Done(dom_.number_unsigned(v)); }
    bool number_float(Json::number_float_t v, const std::string& s) { return Done(dom_.number_float(v, s)); }
    bool string(std::string& v) { return Done(dom_.string(v)); }
    bool binary(Json::binary_t& v) { return Done(dom_.binary(v)); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(std::string& k) {
        levels_.back().key = k;
        levels_.back().inMember = true;
        return dom_.key(k);
    }
    bool end_object() {
        levels_.pop_back();
        return Done(dom_.end_object());
    }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() {
        levels_.pop_back();
        return Done(dom_.end_array());
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        path_ = Path();
        // 406: a number the lexer read but a double cannot hold (1e400).
        if (e.id == 406) {
            fault_ = "expected a number within the range of a double, found " + token;
        } else {
            fault_ = std::string("not valid JSON: ") + e.what();
        }
        return false;
    }

    const std::string& fault() const { return fault_; }
    const std::string& path() const { return path_; }

  private:
    struct Level {
        bool list = false;
        std::size_t index = 0;  // lists: the element being read, or the next
        std::string key;        // objects: the member being read, while inMember
        bool inMember = false;
    };

    // A whole value was read: its list moves on, its object member is done.
    bool Done(bool ok) {
        if (!levels_.empty()) {
            Level& l = levels_.back();
            if (l.list) {
                ++l.index;
            } else {
                l.inMember = false;
            }
        }
        return ok;
    }
    bool Open(bool list) {
        if (levels_.size() >= kMostNesting) {
            path_ = Path();
            fault_ = "expected at most " + std::to_string(kMostNesting) + " nested lists and objects";
            return false;
        }
        levels_.push_back(Level{list, 0, {}, false});
        return true;
    }
    std::string Path() const {
        std::string p;
        for (const Level& l : levels_) {
            if (l.list) {
                p += "/" + std::to_string(l.index);
            } else if (l.inMember) {
                p += "/" + l.key;
            }
        }
        return p;
    }

    DomParser dom_;
    std::vector<Level> levels_;
    std::string fault_;
    std::string path_;
};

}  // namespace

ParsedFile ParseJsonText(const char* begin, const char* end, bool comments) {
    ParsedFile out;
    try {
        PathKeepingReader reader(out.json);
        const bool ok =
            Json::sax_parse(begin, end, &reader, nlohmann::detail::input_format_t::json, true, comments);
        if (!ok) {
            out.fault = reader.fault().empty() ? "not valid JSON" : reader.fault();
            out.faultPath = reader.path();
            out.json = Json();
        }
    } catch (...) {
        out.error = std::current_exception();
    }
    return out;
}

ParsedFile ParseDataText(const char* begin, const char* end) {
    return ParseJsonText(begin, end, /*comments=*/true);
}

std::vector<ParsedFile> ParseDataFiles(const std::vector<std::string>& paths) {
    std::vector<ParsedFile> out(paths.size());
    // Biggest first, so that no thread is left with a big file when the others are done.
    std::vector<std::uintmax_t> sizes(paths.size(), 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        sizes[i] = std::filesystem::file_size(paths[i], ec);
    }
    std::vector<std::size_t> order(paths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });

    ForEachSideBySide(order.size(), [&](std::size_t k) {
        const std::size_t i = order[k];
        const std::string text = ReadWhole(paths[i]);
        out[i] = ParseDataText(text.data(), text.data() + text.size());
    });
    return out;
}

}  // namespace rw
