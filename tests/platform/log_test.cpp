// The log file: rotated at each start, private to the player, and kept when the game crashes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "test_support.h"

namespace rw {
namespace {

// A log that cannot be opened reads as an empty string, so a missing file shows up as a failed
// find in the tests and not as an exception.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LogTest, EachStartRotatesTheEarlierLogsAndKeepsThree) {
    // The test makes neither of the last two folders itself, so OpenLogFile has to create them,
    // and the mode checks below cover the folder as well.
    const std::string dir = test::TempDir("log-rotate") + "/state/realmwave";
    // Five starts against one current log and three older ones: start 5 ends in realmwave.log, 4
    // in .1, 3 in .2 and 2 in .3.
    for (int start = 1; start <= 5; ++start) {
        std::string error;
        ASSERT_TRUE(OpenLogFile(dir, error)) << error;
        LogInfo("start " + std::to_string(start));
        CloseLogFile();
    }
    const std::string log = dir + "/realmwave.log";
    EXPECT_NE(ReadAll(log).find("info: start 5"), std::string::npos);
    EXPECT_NE(ReadAll(log + ".1").find("start 4"), std::string::npos);
    EXPECT_NE(ReadAll(log + ".3").find("start 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(log + ".4"));  // the oldest start was dropped

    struct stat st {};
    ASSERT_EQ(stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(LogTest, DebugLinesReachTheFileButNotTheTerminal) {
    const std::string dir = test::TempDir("log-levels");
    std::string error;
    ASSERT_TRUE(OpenLogFile(dir, error)) << error;
    // Capture begins after the log is open, so the exact comparison below covers just these two
    // calls and fails if the debug line is printed too.
    testing::internal::CaptureStderr();
    LogDebug("Drop value :11");
    LogWarning("the game could not be saved");
    const std::string terminal = testing::internal::GetCapturedStderr();
    CloseLogFile();
    EXPECT_EQ(terminal, "realmwave: the game could not be saved\n");
    const std::string file = ReadAll(dir + "/realmwave.log");
    EXPECT_NE(file.find("debug: Drop value :11"), std::string::npos);
    EXPECT_NE(file.find("warning: the game could not be saved"), std::string::npos);
}

TEST(LogTest, ACrashWritesWhatItKnowsBeforeTheGameEnds) {
    const std::string dir = test::TempDir("log-crash");
    // Both rounds share the folder: the second child's start rotates the first child's log away,
    // so realmwave.log holds the lines of the signal under test.
    for (int sig : {SIGSEGV, SIGABRT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            // _exit skips the exit handlers and stdio buffers copied from the parent, and codes 3
            // and 4 make WIFSIGNALED false, so neither can pass for a crash.
            if (!OpenLogFile(dir, error)) _exit(3);
            LogInfo("entering the battle");
            std::raise(sig);
            _exit(4);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child should end on the signal";
        EXPECT_EQ(WTERMSIG(status), sig);
        const std::string file = ReadAll(dir + "/realmwave.log");
        EXPECT_NE(file.find("entering the battle"), std::string::npos);
        EXPECT_NE(file.find("crash: the game stopped on"), std::string::npos) << file;
        EXPECT_NE(file.find("(signal " + std::to_string(sig) + ")"), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace rw
