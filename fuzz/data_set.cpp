// Fuzzes the data loader with whole data sets. An input is files one after another, each after a
// line "@@ NAME" (say "@@ scenes/main.json"); text before the first such line is scenes.json. The
// loader must take any of it without a crash, naming every fault with its file and path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rw::DataSet set;
    rw::DataErrors errors;
    std::string name = "scenes.json", body;
    bool any = false;
    for (std::size_t pos = 0; pos <= input.size();) {
        const std::size_t eol = input.find('\n', pos);
        const std::string_view line = input.substr(pos, eol == std::string_view::npos ? eol : eol - pos);
        if (line.rfind("@@ ", 0) == 0) {
            if (any || !body.empty()) set.AddText(name, body, errors);
            name = std::string(line.substr(3));
            if (name.empty()) name = "x.json";
            body.clear();
            any = true;
        } else {
            body.append(line).append("\n");
        }
        if (eol == std::string_view::npos) break;
        pos = eol + 1;
    }
    set.AddText(name, body, errors);
    set.Finish(errors);
    for (const auto& line : errors.lines())
        if (line.find(": ") == std::string::npos) std::abort();  // every fault names its place
    return 0;
}
