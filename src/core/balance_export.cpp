/*
 * Turns level curves and a name/health list into text rows and writes them as tables. CurveLine
 * formats one row from the two formulas, and WriteCurve gathers the rows for WriteTable, which
 * CSVWriter also uses. Failures come back as false with a text in error, which CSVWriter logs.
 */
#include "core/balance_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/engine.h"
#include "platform/log.h"

namespace rw {

namespace {
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 99;
constexpr const char* kCurveHeader = "Level;Value;Dif;+%";
constexpr const char* kCostFile = "/CostForLevelUp.csv";
constexpr const char* kGoldFile = "/GoldDropPerWave.csv";
constexpr const char* kListFile = "/test.csv";
constexpr const char* kListHeader = "Name;Health";

bool WriteAll(const std::string& path, std::ios::openmode mode, const std::string& text, std::string& error) {
    std::ofstream out(path, mode | std::ios::binary);
    if (out) out << text;
    // Closing flushes the buffer, so a full disk shows in the check below instead of being lost in
    // the destructor.
    if (out) out.close();
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteCurve(const std::string& path, const Level& curve, int (*value)(const Level&, int),
                std::string& error) {
    std::vector<std::string> rows;
    // Level 1 is compared with level 0, so the curve is also asked for the level below the first
    // row.
    for (int level = kFirstLevel; level <= kLastLevel; ++level)
        rows.push_back(CurveLine(level, value(curve, level), value(curve, level - 1)));
    return WriteTable(path, kCurveHeader, rows, error);
}
}  // namespace

RW_STRUCT(N) {
    RW_FIELD(name);
    RW_FIELD(health);
}
RW_STRUCT(NList) {
    RW_FIELD(n);
}
RW_COMPONENT(CSVWriter) {
    RW_FIELD(filename);
    RW_FIELD(myNList);
    RW_OP(WriteCSV);
}

bool WriteTable(const std::string& path, const std::string& header, const std::vector<std::string>& rows,
                std::string& error) {
    if (!WriteAll(path, std::ios::trunc, std::string(kByteOrderMark) + header + kTableLineEnd, error))
        return false;
    std::string body;
    for (const auto& row : rows) body += row + kTableLineEnd;
    // Appending keeps the header just written; with no rows the table is the header alone.
    return WriteAll(path, std::ios::app, body, error);
}

std::string CurveLine(int level, int value, int previous) {
    const int dif = value - previous;
    // Measured against the new value and truncated: from 100 to 125 gives 25 and 20%.
    const int percent = value == 0 ? 0 : dif * 100 / value;
    return std::to_string(level) + ";" + std::to_string(value) + ";" + std::to_string(dif) + ";" +
           std::to_string(percent) + "%";
}

int CostForLevelUp(const Level& curve, int level) {
    return curve.GetXPForLevel(level) / 25 + 5 * level;
}

int GoldDropPerWave(const Level& curve, int level) {
    // The product comes first because 5 / 500 alone is 0 in integers: 250 XP gives 1250 / 500 + 5
    // = 7.
    return curve.GetXPForLevel(level) * 5 / 500 + 5;
}

bool WriteBalanceCurves(const std::string& folder, const Level& curve, std::string& error) {
    // If the cost file fails, the gold file is not tried.
    return WriteCurve(folder + kCostFile, curve, CostForLevelUp, error) &&
           WriteCurve(folder + kGoldFile, curve, GoldDropPerWave, error);
}

void CSVWriter::Start() {
    filename = engine().device.dataFolder + kListFile;
}

void CSVWriter::Update() {
    if (engine().input.GetKeyDown(Key::Space)) WriteCSV();
}

void CSVWriter::WriteCSV() {
    if (myNList.n.empty()) return;
    std::vector<std::string> rows;
    for (const N& entry : myNList.n) rows.push_back(entry.name + ";" + std::to_string(entry.health));
    std::string error;
    if (!WriteTable(filename, kListHeader, rows, error)) LogWarning(error);
}

}  // namespace rw
