// Fuzzes the art reader: the bytes as one art file (pixel sheets, shape sprites, palettes), read
// and painted as the game reads art/. Any text must end in sprites or in faults, never a crash.
#include <cstdint>
#include <string>

#include "platform/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rw::DataSet set;
    rw::DataErrors errors;
    set.AddText("art/fuzz.json", std::string(reinterpret_cast<const char*>(data), size), errors);
    set.Finish(errors);
    return 0;
}
