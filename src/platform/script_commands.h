// Extra commands of the scenario runner, registered by the subsystem that knows how to carry them
// out (the UI toolkit adds `click NAME` and `type TEXT`):
//
//   RW_SCRIPT_COMMAND(click, "click") {   // (Engine& engine, const std::vector<std::string>& args,
//       ...                               //  std::string& error) -> bool
//   }
// `args` are the words after the command (double quotes group words). Return false with a one-line
// `error` to fail the script at that line.
#pragma once

#include <string>
#include <vector>

namespace rw {

class Engine;
using ScriptCommandFn = bool (*)(Engine& engine, const std::vector<std::string>& args, std::string& error);

void RegisterScriptCommand(const std::string& name, ScriptCommandFn fn);
ScriptCommandFn FindScriptCommand(const std::string& name);

struct ScriptCommandRegistrar {
    ScriptCommandRegistrar(const char* name, ScriptCommandFn fn) { RegisterScriptCommand(name, fn); }
};

#define RW_SCRIPT_COMMAND(Id, Name)                                                         \
    static bool RwScript_##Id(::rw::Engine& engine, const std::vector<std::string>& args,   \
                              std::string& error);                                          \
    static const ::rw::ScriptCommandRegistrar rwScriptRegistrar_##Id{Name, &RwScript_##Id}; \
    static bool RwScript_##Id([[maybe_unused]] ::rw::Engine& engine,                        \
                              [[maybe_unused]] const std::vector<std::string>& args,        \
                              [[maybe_unused]] std::string& error)

}  // namespace rw
