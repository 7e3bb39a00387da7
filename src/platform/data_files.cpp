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

ParsedFile ParseDataText(const char* begin, const char* end) {
    ParsedFile out;
    try {
        out.json = nlohmann::json::parse(begin, end, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        out.fault = std::string("not valid JSON: ") + e.what();
    } catch (...) {
        out.error = std::current_exception();
    }
    return out;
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
