// Extra commands of the scenario runner, registered by the subsystem that knows how to carry them
// out (the UI toolkit adds `click NAME` and `type TEXT`):
//
//   RW_SCRIPT_COMMAND(click, "click", "NAME", "a pointer click on ...") {
//       ...                 // (Engine& engine, const std::vector<std::string>& args, std::string& error)
//   }
// `args` are the words after the command (double quotes group words). Return false with a one-line
// `error` to fail the script at that line. The arguments and help texts are what the runner shows
// in its command list (`realmwave --help`, and after a line it does not know).
#pragma once

#include <string>
#include <vector>

namespace rw {

class Engine;
using ScriptCommandFn = bool (*)(Engine& engine, const std::vector<std::string>& args, std::string& error);

struct ScriptCommandInfo {
    std::string name;
    std::string args;  // "NAME DX DY", for the command list
    std::string help;  // one line
    ScriptCommandFn fn = nullptr;
};

void RegisterScriptCommand(ScriptCommandInfo info);
ScriptCommandFn FindScriptCommand(const std::string& name);
// Every registered command, by name.
std::vector<ScriptCommandInfo> RegisteredScriptCommands();

struct ScriptCommandRegistrar {
    ScriptCommandRegistrar(const char* name, const char* args, const char* help, ScriptCommandFn fn) {
        RegisterScriptCommand({name, args, help, fn});
    }
};

#define RW_SCRIPT_COMMAND(Id, Name, Args, Help)                                                         \
    static bool RwScript_##Id(::rw::Engine& engine, const std::vector<std::string>& args,               \
                              std::string& error);                                                      \
    static const ::rw::ScriptCommandRegistrar rwScriptRegistrar_##Id{Name, Args, Help, &RwScript_##Id}; \
    static bool RwScript_##Id([[maybe_unused]] ::rw::Engine& engine,                                    \
                              [[maybe_unused]] const std::vector<std::string>& args,                    \
                              [[maybe_unused]] std::string& error)

}  // namespace rw
