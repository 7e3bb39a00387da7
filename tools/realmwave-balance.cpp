// Writes the balance curves (upgrade cost and gold drop, levels 1 to 99) into a folder, with the
// same writer as the upgrade screen's developer key.
//
//   realmwave-balance DIR
#include <cstdio>
#include <string>

#include "core/balance_export.h"
#include "core/level.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(
            "usage: realmwave-balance DIR\n"
            "  writes DIR/CostForLevelUp.csv and DIR/GoldDropPerWave.csv\n",
            argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    std::string error;
    if (!rw::EnsureFolder(dir, error) || !rw::WriteBalanceCurves(dir, rw::Level(1, nullptr), error)) {
        std::fprintf(stderr, "realmwave-balance: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s/CostForLevelUp.csv\n%s/GoldDropPerWave.csv\n", dir.c_str(), dir.c_str());
    return 0;
}
