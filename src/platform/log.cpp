/*
 * Writes log lines to stderr and to a size-limited file, and adds a last report to that file when
 * the game crashes. OpenLogFile rotates the older logs, opens a fresh file and installs the crash
 * handlers; until it succeeds, LogToFile drops its lines. Normal logging shares LogState under one
 * mutex, whereas the signal handler reads only the atomic gFd, since waiting for a lock held by
 * the interrupted thread would hang it.
 */
#include "platform/log.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <execinfo.h>
#endif

namespace rw {
namespace {

namespace fs = std::filesystem;

struct LogState {
    std::mutex mutex;
    std::string path;
    long written = 0;
    bool verbose = false;
};

// Built on first use, so a log call made during static initialisation finds a ready state.
LogState& State() {
    static LogState s;
    return s;
}

// The file descriptor is read by the crash writer, which may take no lock.
std::atomic<int> gFd{-1};

const char* LevelMark(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        // write may take only part of the data, so the loop goes on from the first byte not yet
        // written.
        const ssize_t w = ::write(fd, data, n);
        if (w <= 0) return;  // a full disk loses log lines, never the game
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

std::string Rotated(const std::string& path, int n) {
    return path + "." + std::to_string(n);
}

// realmwave.log -> .1 -> .2 -> ... ; the oldest is dropped.
void Rotate(const std::string& path) {
    std::error_code ec;
    fs::remove(Rotated(path, kKeptLogs), ec);
    // Goes from the oldest down so that no rename overwrites a log that has not moved yet. With
    // three kept logs, .3 is removed, .2 becomes .3, .1 becomes .2, and the current log then
    // becomes .1. Errors are ignored because some numbers may not exist yet.
    for (int i = kKeptLogs - 1; i >= 1; --i) fs::rename(Rotated(path, i), Rotated(path, i + 1), ec);
    if (fs::exists(path, ec)) fs::rename(path, Rotated(path, 1), ec);
}

// The mode applies only when the file is created: its owner alone may read and write it. O_CLOEXEC
// keeps the descriptor out of programs the game starts.
int OpenPrivate(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

// What the crash writer prints: written with write() only, as a signal handler must.
void CrashLine(const char* text) {
    const int fd = gFd.load();
    if (fd < 0) return;
    WriteAll(fd, text, std::strlen(text));
}

void OnFatalSignal(int sig) {
    char line[96];
    const char* name = sig == SIGSEGV   ? "SIGSEGV"
                       : sig == SIGABRT ? "SIGABRT"
                       : sig == SIGFPE  ? "SIGFPE"
                       : sig == SIGILL  ? "SIGILL"
                       : sig == SIGBUS  ? "SIGBUS"
                                        : "a fatal signal";
    std::snprintf(line, sizeof line, "crash: the game stopped on %s (signal %d); the call stack:\n", name,
                  sig);
    CrashLine(line);
#if defined(__GLIBC__)
    void* frames[64];
    const int n = backtrace(frames, 64);
    if (gFd.load() >= 0) backtrace_symbols_fd(frames, n, gFd.load());
#endif
    // Pushes the report to disk before the process ends.
    if (gFd.load() >= 0) ::fsync(gFd.load());
    // The handler was installed to run once: the signal raised again ends the game as it would
    // have ended without the log.
    std::raise(sig);
}

// The final abort raises SIGABRT, so with the crash writer installed OnFatalSignal adds the call
// stack below this message. A thrown value that is not a std::exception leaves the message without
// details.
void OnTerminate() {
    std::string what = "crash: an error nobody caught ended the game";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what += ": ";
            what += ex.what();
        } catch (...) {
        }
    }
    Log(LogLevel::Error, what);
    std::abort();
}

void InstallCrashWriter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action as the handler is entered, so the signal raised at
    // its end kills the process instead of calling the handler again.
    sa.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
}

std::string Stamp() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char buf[40];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    // Appends the milliseconds after the n characters strftime wrote: 45000000 ns gives ".045".
    std::snprintf(buf + n, sizeof buf - n, ".%03ld", ts.tv_nsec / 1000000);
    return buf;
}

}  // namespace

void SetLogVerbose(bool verbose) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.verbose = verbose;
}

// The inner block releases the mutex before LogToFile takes it again; std::mutex is not recursive,
// so holding it across that call would deadlock.
void Log(LogLevel level, const std::string& line) {
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level >= LogLevel::Warning || s.verbose) std::fprintf(stderr, "realmwave: %s\n", line.c_str());
    }
    LogToFile(level, line);
}

void LogToFile(LogLevel level, const std::string& line) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int fd = gFd.load();
    if (fd < 0) return;
    std::string text = Stamp() + " " + LevelMark(level) + ": " + line + "\n";
    WriteAll(fd, text.data(), text.size());
    s.written += static_cast<long>(text.size());
    if (s.written > kLogRotateBytes) {
        // Rotated mid-start: the file being written becomes .1, a fresh one goes on.
        Rotate(s.path);
        const int fresh = OpenPrivate(s.path);
        if (fresh >= 0) {
            // The new descriptor is published before the old one is closed, so gFd does not name a
            // closed file in between.
            gFd.store(fresh);
            ::close(fd);
            s.written = 0;
        }
    }
}

std::string DefaultLogFolder() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::string(xdg) + "/realmwave";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/realmwave";
    return "./realmwave-state";
}

bool OpenLogFile(const std::string& folder, std::string& error) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::error_code ec;
    const bool made = fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        error = "cannot make the log folder " + folder + (ec ? ": " + ec.message() : "");
        return false;
    }
    // Only a folder created here is made private; one that already existed keeps its permissions.
    if (made) ::chmod(folder.c_str(), 0700);
    const std::string path = (fs::path(folder) / "realmwave.log").string();
    // gFd becomes -1 before the close, so a crash during the switch finds no file rather than a
    // stale descriptor.
    if (const int old = gFd.exchange(-1); old >= 0) ::close(old);
    Rotate(path);
    const int fd = OpenPrivate(path);
    if (fd < 0) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return false;
    }
    s.path = path;
    s.written = 0;
    gFd.store(fd);
    InstallCrashWriter();
    return true;
}

std::string LogFilePath() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Tests gFd as well as the path, because a failed reopen leaves the earlier path in place.
    return gFd.load() >= 0 ? s.path : std::string();
}

void CloseLogFile() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const int fd = gFd.exchange(-1); fd >= 0) ::close(fd);
    s.path.clear();
}

}  // namespace rw
