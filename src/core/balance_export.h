// Balance tables for tuning, written as ";"-separated text: the upgrade-cost curve and the
// gold-drop curve for levels 1 to 99, and CSVWriter's name/health list. Nothing in the game reads
// them. Files are UTF-8; the first line carries a byte-order mark, the rest none; lines end with
// the platform's line end.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "platform/component.h"

namespace rw {

// Files are written in binary mode, so the platform's line end is spelled out.
#ifdef _WIN32
inline constexpr const char* kTableLineEnd = "\r\n";
#else
inline constexpr const char* kTableLineEnd = "\n";
#endif
inline constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Writes a table the way every balance file is written: a first writer creates (or empties) the
// file and writes the byte-order mark and `header`, a second one appends `rows`. False (with
// `error`) when the file cannot be written.
bool WriteTable(const std::string& path, const std::string& header, const std::vector<std::string>& rows,
                std::string& error);

// One line of a curve table: "L;Value;Dif;Percent%".
std::string CurveLine(int level, int value, int previous);

// The two curves over levels 1 to 99.
int CostForLevelUp(const Level& curve, int level);   // XP(L) / 25 + 5 L
int GoldDropPerWave(const Level& curve, int level);  // XP(L) * 5 / 500 + 5

// Writes "/CostForLevelUp.csv", then "/GoldDropPerWave.csv", into `folder`. Both the developer
// key of the upgrade screen and the balance tool call this. False (with `error`) when a file
// cannot be written; the game goes on either way.
bool WriteBalanceCurves(const std::string& folder, const Level& curve, std::string& error);

// A name/health list written as "/test.csv" of the data folder on the Space key.
struct N {
    std::string name;
    int health = 0;
};
struct NList {
    std::vector<N> n;
};

class CSVWriter : public Component {
  public:
    std::string filename;
    NList myNList;

    void Start() override;
    void Update() override;
    // Writes the list; does nothing (and leaves an existing file alone) while it is empty.
    void WriteCSV();
};

}  // namespace rw
