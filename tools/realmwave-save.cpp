// Save inspector: shows, decodes and encodes the game's stored save record.
//
//   realmwave-save show   [--data-dir DIR] [--passphrase P]
//   realmwave-save decode [--data-dir DIR] [--passphrase P] [VALUE | -]
//   realmwave-save encode [--data-dir DIR] [--passphrase P] [--write] [FILE | -]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save_helper.h"
#include "core/save_manager.h"
#include "platform/settings.h"

namespace {

using namespace rw;

// Goes to standard output with status 0 for --help. A bad command line gets it appended to the
// error message instead, on standard error with status 2.
constexpr const char* kUsage =
    "usage: realmwave-save COMMAND [--data-dir DIR] [--passphrase P] [ARGUMENT]\n"
    "  show            print the record stored under \"save\" as one field a line\n"
    "  decode [VALUE]  print the XML text of a stored value: VALUE, \"-\" for standard input,\n"
    "                  or by default the store's \"save\"\n"
    "  encode [FILE]   print the stored value of an XML record read from FILE (default: standard\n"
    "                  input); with --write also store it as \"save\" (with its check, \"save.check\")\n"
    "  --data-dir DIR  the folder of the game's stored settings (default: the user's data folder)\n"
    "  --passphrase P  the cipher passphrase (default: this build's)\n";

// The parsed command line. The first bare word becomes the command and later ones go to rest,
// which main limits to one entry. An empty dataDir stands for the default data folder.
struct Args {
    std::string command;
    std::string dataDir;
    std::string passphrase = Helper::hash;
    bool write = false;
    std::vector<std::string> rest;
};

// Hands the status back so that a caller can report and leave in one return statement: 1 for work
// that failed, 2 for a bad command line.
int Fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "realmwave-save: %s\n", message.c_str());
    return status;
}

// Stream buffer iterators skip no whitespace, so a final line end in the input stays part of the
// result.
std::string ReadAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With --data-dir /tmp/x this gives /tmp/x/settings.db.
std::string StorePath(const Args& a) {
    return (a.dataDir.empty() ? DefaultDataFolder() : a.dataDir) + "/settings.db";
}

// Opens the store; without `create`, a missing store is an error rather than a new empty file.
std::unique_ptr<SqliteSettings> OpenStore(const Args& a, bool create, std::string& error) {
    const std::string path = StorePath(a);
    if (!create && !std::filesystem::exists(path)) {
        error = "no settings store at " + path;
        return nullptr;
    }
    // SQLite can create a missing database file but not the folder it sits in, so the folder has
    // to come first.
    if (create && !EnsureFolder(std::filesystem::path(path).parent_path().string(), error)) return nullptr;
    return SqliteSettings::Open(path, error, /*background=*/false);  // a write says at once how it went
}

// Opens the store without create, so show and decode never leave a new empty store behind. On
// false, error says why and value is untouched.
bool StoredValue(const Args& a, std::string& value, std::string& error) {
    auto store = OpenStore(a, false, error);
    if (!store) return false;
    auto v = store->Get(SaveManager::kSaveKey);
    if (!v) {
        error = "the store " + StorePath(a) + " holds no \"save\"";
        return false;
    }
    value = *v;
    return true;
}

void PrintWarnings(const SaveRead& r) {
    for (const auto& w : r.warnings) std::fprintf(stderr, "realmwave-save: warning: %s\n", w.c_str());
}

int Show(const Args& a) {
    std::string value, error;
    if (!StoredValue(a, value, error)) return Fail(error);
    const SaveRead r = Helper::ReadStored(value, a.passphrase);
    if (!r.state) return Fail("the stored save cannot be read: " + r.error);
    PrintWarnings(r);
    // The game keeps a record that fails its check aside rather than load it.
    std::string checkError;
    // StoredValue closed its own store on return, so it is opened again here. The check covers the
    // value as stored, before decryption. A store without a check entry gives no warning, and a
    // mismatch only warns: the fields are still printed.
    auto store = OpenStore(a, false, checkError);
    if (const auto check = store ? store->Get(SaveManager::kCheckKey) : std::nullopt;
        check && !Helper::CheckMatches(value, *check))
        std::fprintf(
            stderr,
            "realmwave-save: warning: the record does not match its check (\"%s\"): it was changed or "
            "damaged since the game wrote it, and the game will keep it aside\n",
            SaveManager::kCheckKey);
    // The lambda is instantiated for each type of field, with member as a pointer to member. V
    // drops the const and the reference of v, without which the is_same tests below would never
    // match.
    ForEachSaveField([&](const char* name, auto member) {
        const auto& v = (*r.state).*member;
        using V = std::remove_cvref_t<decltype(v)>;
        std::cout << name << ": ";
        if constexpr (std::is_same_v<V, bool>) {
            std::cout << (v ? "true" : "false");
        } else if constexpr (std::is_same_v<V, int>) {
            std::cout << v;
        } else {
            // Any type other than bool and int lands here, so it must work like an optional
            // string: testable, and giving a string when dereferenced. A new kind of field needs
            // its own branch above.
            std::cout << (v ? "\"" + *v + "\"" : std::string("(none)"));
        }
        std::cout << "\n";
    });
    return 0;
}

int Decode(const Args& a) {
    std::string value, error;
    if (a.rest.empty()) {
        if (!StoredValue(a, value, error)) return Fail(error);
    } else if (a.rest[0] == "-") {
        value = ReadAll(std::cin);
    } else {
        value = a.rest[0];
    }
    const auto text = Helper::Decrypt(value, a.passphrase, &error);
    if (!text) return Fail("the value cannot be decoded: " + error);
    // Exactly the text as stored, without a line end of our own: decode > f; encode --write f must
    // give back the same stored value.
    std::cout << *text;
    return 0;
}

// Reads, validates, encrypts, stores if asked, and prints last, so a failure at any step leaves
// standard output empty.
int Encode(const Args& a) {
    std::string text;
    if (a.rest.empty() || a.rest[0] == "-") {
        text = ReadAll(std::cin);
    } else {
        std::ifstream in(a.rest[0], std::ios::binary);
        if (!in) return Fail("cannot read " + a.rest[0]);
        text = ReadAll(in);
    }
    // Only a text the game can read becomes a stored value.
    const SaveRead r = Helper::Deserialize(text);
    if (!r.state) return Fail("the text is not a save record: " + r.error);
    PrintWarnings(r);
    std::string error;
    // Encrypts the text as read, not a record rebuilt from r, so its layout survives a later
    // decode.
    const auto value = Helper::Encrypt(text, a.passphrase, &error);
    if (!value) return Fail(error);
    if (a.write) {
        // Unlike the reading commands, --write may create the folder and the store.
        auto store = OpenStore(a, true, error);
        if (!store) return Fail(error);
        // With its check, in one transaction, as the game stores it.
        if (!store->SetAll(
                {{SaveManager::kSaveKey, *value}, {SaveManager::kCheckKey, Helper::Check(*value)}}))
            return Fail("cannot write to " + StorePath(a) + ": " + store->lastError());
    }
    std::cout << *value << "\n";
    return 0;
}

}  // namespace

// Options may stand before or after the command, since the whole line is parsed before any command
// runs.
int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--data-dir" || arg == "--passphrase") {
            // The next argument is taken whatever it looks like: "--passphrase --write" sets the
            // passphrase to "--write" and does not turn on writing.
            if (i + 1 >= argc) return Fail(arg + " needs a value\n" + kUsage, 2);
            (arg == "--data-dir" ? a.dataDir : a.passphrase) = argv[++i];
        } else if (arg == "--write") {
            a.write = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone "-" is no option; it passes on as a bare word, and decode and encode read it
            // as standard input.
            return Fail("unknown option " + arg + "\n" + kUsage, 2);
        } else if (a.command.empty()) {
            a.command = arg;
        } else {
            a.rest.push_back(arg);
        }
    }
    if (a.rest.size() > 1) return Fail("too many arguments\n" + std::string(kUsage), 2);
    if (a.write && a.command != "encode") return Fail("--write goes with encode\n" + std::string(kUsage), 2);
    // show takes no argument, so "show x" falls through to the bad command line error below.
    if (a.command == "show" && a.rest.empty()) return Show(a);
    if (a.command == "decode") return Decode(a);
    if (a.command == "encode") return Encode(a);
    return Fail(
        a.command.empty() ? std::string("no command\n") + kUsage : "bad command line\n" + std::string(kUsage),
        2);
}
