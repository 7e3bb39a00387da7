// The scenario runner: plays a line-based script against the real game and writes snapshots.
// The language is described in docs/scripts.md.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rw {

class Engine;
class Game;

// A snapshot of the running game: frame, time, scene, time scale, every active object with its
// components' reflected fields, and the stored settings.
nlohmann::json Snapshot(Engine& engine, const std::string& label);

struct ScriptResult {
    int status = 0;  // 0 passed, 1 an expect failed or a command failed, 2 the script is malformed
    std::string message;
    std::vector<nlohmann::json> snapshots;
    long divergedAt = -1;  // a checkpoint's hash differed at this frame of the run
    bool ended = false;    // the run's `end` line was reached and held
};

// Someone watching a script play (a replay in a window): paces the frames, and is told of a
// divergence instead of the script stopping at it.
class ScriptWatcher {
  public:
    virtual ~ScriptWatcher() = default;
    // Before each frame: false stops the script there (the watcher left).
    virtual bool BeforeFrame() = 0;
    // Whether the frame about to be played is shown.
    virtual bool Shows() = 0;
    // After each frame, with its time and its place in the run (-1 before the run starts).
    virtual void AfterFrame(float frameTime, long runFrame) = 0;
    virtual void Diverged(long frame) = 0;
};

// Runs `text` (named `name` in messages) against a game whose first scene is built.
ScriptResult RunScript(Game& game, const std::string& name, const std::string& text,
                       ScriptWatcher* watcher = nullptr);

// Every command a script may use, one a line with its arguments and what it does (for --help).
std::string ScriptCommandList();

// Splits a line into words; double quotes group words ("portal (1)"). `raw`, when given, gets each
// word as written (quotes and escapes kept), for values read as JSON.
std::vector<std::string> SplitWords(const std::string& line, std::string& error,
                                    std::vector<std::string>* raw = nullptr);

// JSON text that never fails: bytes that are not UTF-8 are shown replaced.
std::string DumpText(const nlohmann::json& j, int indent = -1);

}  // namespace rw
