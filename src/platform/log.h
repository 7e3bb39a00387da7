// The game's log: one line per event, to a file the player can attach to a report, and to the
// terminal.
//
// Errors and warnings always reach the terminal (standard error) as "realmwave: ...", as they did
// before there was a log; information and debug lines reach it only with --verbose. Every line of
// every level goes to the log file once OpenLogFile has been called. The file of the previous
// starts is kept, rotated (realmwave.log.1 is the last start's, up to realmwave.log.3), and a crash
// (a fatal signal or an escaping exception) writes what it knows into the file before the game
// ends. Safe to call from any thread.
#pragma once

#include <string>

namespace rw {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line (no trailing newline needed).
void Log(LogLevel level, const std::string& line);
inline void LogDebug(const std::string& line) {
    Log(LogLevel::Debug, line);
}
inline void LogInfo(const std::string& line) {
    Log(LogLevel::Info, line);
}
inline void LogWarning(const std::string& line) {
    Log(LogLevel::Warning, line);
}
inline void LogError(const std::string& line) {
    Log(LogLevel::Error, line);
}

// Writes one line to the log file only (a line that is already printed to the terminal).
void LogToFile(LogLevel level, const std::string& line);

// With verbose on, information and debug lines are printed to the terminal too.
void SetLogVerbose(bool verbose);

// The folder of the log: $XDG_STATE_HOME/realmwave, else ~/.local/state/realmwave.
std::string DefaultLogFolder();

// Rotates the files of earlier starts and opens FOLDER/realmwave.log (the folder is made, private
// to the user). Installs the crash writer. On failure returns false with the reason; the game then
// logs to the terminal only.
bool OpenLogFile(const std::string& folder, std::string& error);
// The open log file's path, or "" when there is none.
std::string LogFilePath();
// Closes the file (the end of the game; tests).
void CloseLogFile();

// How many earlier logs are kept beside the current one.
inline constexpr int kKeptLogs = 3;
// A log that grows past this during one start is rotated on the spot, so a long session's log
// stays small enough to attach.
inline constexpr long kLogRotateBytes = 4L * 1024 * 1024;

}  // namespace rw
