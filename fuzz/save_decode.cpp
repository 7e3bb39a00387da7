// Fuzzes reading a stored save: the bytes as a stored value (Base64, cipher, XML) and as the XML
// text itself. Whatever reads as a record must write out and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/save_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)rw::Helper::ReadStored(input);

    const rw::SaveRead read = rw::Helper::Deserialize(input);
    if (!read.state) return 0;
    const std::string text = rw::Helper::Serialize(*read.state);
    const rw::SaveRead again = rw::Helper::Deserialize(text);
    if (!again.state || !again.warnings.empty() || rw::Helper::Serialize(*again.state) != text) std::abort();
    const auto stored = rw::Helper::Encrypt(text);
    if (!stored || rw::Helper::Decrypt(*stored) != text) std::abort();
    return 0;
}
