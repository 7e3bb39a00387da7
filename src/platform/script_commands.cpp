/*
 * Keeps script commands in a map sorted by name; registering a name again replaces the earlier
 * entry.
 */
#include "platform/script_commands.h"

#include <map>

namespace rw {

// Built on first use, so registrars that run during static initialisation find it ready in
// whatever order they run.
static std::map<std::string, ScriptCommandInfo>& Commands() {
    static std::map<std::string, ScriptCommandInfo> c;
    return c;
}

void RegisterScriptCommand(ScriptCommandInfo info) {
    std::string name = info.name;
    Commands()[name] = std::move(info);
}

ScriptCommandFn FindScriptCommand(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : it->second.fn;
}

std::vector<ScriptCommandInfo> RegisteredScriptCommands() {
    std::vector<ScriptCommandInfo> out;
    for (const auto& [_, info] : Commands()) out.push_back(info);
    return out;
}

}  // namespace rw
