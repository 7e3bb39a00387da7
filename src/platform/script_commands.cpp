/*
 * Keeps a table from command name to handler, built on first use so static registrars can fill it
 * in whatever order they run.
 */
#include "platform/script_commands.h"

#include <map>

namespace rw {

static std::map<std::string, ScriptCommandFn>& Commands() {
    static std::map<std::string, ScriptCommandFn> c;
    return c;
}

void RegisterScriptCommand(const std::string& name, ScriptCommandFn fn) {
    // A later registration under the same name replaces the earlier one.
    Commands()[name] = fn;
}

ScriptCommandFn FindScriptCommand(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : it->second;
}

}  // namespace rw
