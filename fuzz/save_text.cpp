// Fuzzes the save text parser through the whole read path: the bytes as the XML text of a record,
// enciphered as the game stores it, then read back with and without its check. Whatever reads as
// a record must write out and read back to the same text; a value with its own check must pass it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/save_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto stored = rw::Helper::Encrypt(text);
    if (!stored) std::abort();
    if (!rw::Helper::CheckMatches(*stored, rw::Helper::Check(*stored))) std::abort();
    const rw::SaveRead read = rw::Helper::ReadStored(*stored);
    if (!read.state) return 0;
    const std::string again = rw::Helper::Serialize(*read.state);
    const rw::SaveRead back = rw::Helper::Deserialize(again);
    if (!back.state || !back.warnings.empty() || rw::Helper::Serialize(*back.state) != again) std::abort();
    return 0;
}
