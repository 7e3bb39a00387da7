// realmwave-data: keeps the game's data files in their one layout (see platform/data_format.h).
//
//   realmwave-data fmt [--check] [PATH...]
//
// PATH is a .json file or a folder searched for .json files; by default the source tree's data/.
// fmt rewrites the files whose layout differs; --check only names them and exits with 1.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data_format.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: realmwave-data fmt [--check] [PATH...]\n"
    "  Lays out the game's data files (JSON with comments) the one way: short values on one line,\n"
    "  comments kept. PATH is a .json file or a folder of them (default: the source tree's data/).\n"
    "  --check  change nothing; name the files that are not laid out and exit with 1\n";

// Reads in binary so line endings arrive unchanged, because Fmt compares the text byte for byte
// with its laid out form. An empty file succeeds with an empty string.
bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// Written beside the file and renamed over it, so a failed write never leaves half a file.
bool WriteFile(const fs::path& p, const std::string& text, std::string& error) {
    // The temporary file sits in the same folder, so the rename does not have to cross file
    // systems. Its name no longer ends in .json, so a folder search does not pick it up.
    const fs::path tmp = p.string() + ".fmt-tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a write that fails only at that point, as on a
        // full disk, is still seen by the check below.
        out.close();
        if (!out) {
            error = "cannot write " + tmp.string();
            std::error_code ignored;
            fs::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        error = "cannot replace the file: " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Adds the files behind an argument to the list, or reports the problem and adds nothing. A file
// named directly is taken whatever its extension, while a folder search takes only .json files.
bool Collect(const std::string& arg, std::vector<fs::path>& files) {
    std::error_code ec;
    const fs::path p(arg);
    if (fs::is_regular_file(p, ec)) {
        files.push_back(p);
        return true;
    }
    if (!fs::is_directory(p, ec)) {
        std::cerr << arg << ": no such file or folder\n";
        return false;
    }
    std::vector<fs::path> found;
    // The calls with an error code do not throw. An error ends the search, and the files found so
    // far in this folder are then dropped.
    for (fs::recursive_directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path());
    if (ec) {
        std::cerr << arg << ": " << ec.message() << "\n";
        return false;
    }
    // Directory order is unspecified, so sorting gives the same output on each run. Only this
    // folder's files are sorted, which keeps the arguments in the order they were given.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

int Fmt(const std::vector<std::string>& args) {
    bool check = false;
    std::vector<std::string> paths;
    for (const auto& a : args) {
        if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "realmwave-data fmt: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    if (paths.empty()) paths.push_back(std::string(RW_SOURCE_DIR) + "/data");

    std::vector<fs::path> files;
    bool ok = true;
    // Collect stands before && so that it runs for every path even after one has failed, and all
    // bad paths are reported in one go.
    for (const auto& p : paths) ok = Collect(p, files) && ok;

    int unformatted = 0;
    for (const auto& f : files) {
        // A file that cannot be read or parsed is reported and skipped. The rest are still
        // handled, and ok carries the failure to the exit code.
        std::string text, out, error;
        if (!ReadFile(f, text)) {
            std::cerr << f.string() << ": cannot read the file\n";
            ok = false;
            continue;
        }
        if (!rw::FormatData(text, out, error)) {
            std::cerr << f.string() << ": " << error << "\n";
            ok = false;
            continue;
        }
        // A file already laid out is not written again, so its modification time stays as it was.
        if (out == text) continue;
        ++unformatted;
        if (check) {
            std::cout << f.string() << ": not laid out (realmwave-data fmt " << f.string() << " fixes it)\n";
        } else if (WriteFile(f, out, error)) {
            std::cout << "laid out " << f.string() << "\n";
        } else {
            std::cerr << f.string() << ": " << error << "\n";
            ok = false;
        }
    }
    if (check && unformatted > 0) {
        std::cout << unformatted << " of " << files.size() << " data files are not laid out\n";
        return 1;
    }
    // Unreadable or malformed files and failed writes end in 1 as well, with or without --check.
    // Wrong options have already returned 2.
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Both cases print the usage, but a call without arguments counts as an error and returns 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "fmt") return Fmt({args.begin() + 1, args.end()});
    std::cerr << "realmwave-data: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}
