/*
 * Keeps two lists, the names that code needs and the lookups that find names by kind, and compares
 * them in CheckRequiredNames. Registrar objects fill both during static initialisation, so the
 * check has to run after that. For each requirement the kind picks a lookup, the lookup gathers
 * the owner's names, and a needed name that is not among them becomes an error.
 */
#include "platform/required_names.h"

#include <algorithm>
#include <utility>

#include "platform/data.h"
#include "platform/data_errors.h"

namespace rw {

namespace {

std::vector<RequiredNames>& Required() {
    // Built on first use, so registrars in other source files can add to it whatever order their
    // static objects are built in.
    static std::vector<RequiredNames> all;
    return all;
}

std::vector<std::pair<std::string, NameLookup>>& Kinds() {
    static std::vector<std::pair<std::string, NameLookup>> kinds;
    return kinds;
}

// The names every scene holds: the paths of its objects ("HUD/Health Bar").
void ScenePaths(const ObjectDef& o, const std::string& prefix, std::vector<std::string>& out) {
    // A root object gets no leading slash, and a parent is listed before its children.
    const std::string path = prefix.empty() ? o.name : prefix + "/" + o.name;
    out.push_back(path);
    for (const auto& c : o.children) ScenePaths(c, path, out);
}

bool SceneObjects(const DataSet& data, const std::string& owner, NameSource& out) {
    const SceneDef* scene = data.FindScene(owner);
    if (!scene) return false;
    for (const auto& o : scene->objects) ScenePaths(o, "", out.names);
    out.file = scene->file;
    out.path = "/objects";
    return true;
}

}  // namespace

RW_NAME_KIND(sceneObjects, "object", &SceneObjects);

void RequireNames(RequiredNames required) {
    Required().push_back(std::move(required));
}

const std::vector<RequiredNames>& AllRequiredNames() {
    return Required();
}

void AddNameKind(const std::string& kind, NameLookup lookup) {
    Kinds().emplace_back(kind, lookup);
}

void CheckRequiredNames(const DataSet& data, DataErrors& errors) {
    for (const auto& r : Required()) {
        // The first lookup registered for a kind wins; a second one under the same kind is not
        // reached.
        const auto kind =
            std::find_if(Kinds().begin(), Kinds().end(), [&](const auto& k) { return k.first == r.kind; });
        if (kind == Kinds().end()) {
            errors.AddLine("internal: " + r.user + " needs names of the kind \"" + r.kind +
                           "\", which no data kind holds");
            continue;
        }
        NameSource source;
        if (!kind->second(data, r.owner, source)) continue;
        for (const auto& name : r.names) {
            if (std::find(source.names.begin(), source.names.end(), name) != source.names.end()) continue;
            const std::string hint = ClosestName(name, source.names);
            errors.Add(source.file, source.path,
                       "no " + r.kind + " \"" + name + "\", which " + r.user + " uses" +
                           (hint.empty() ? "" : " (was it renamed \"" + hint + "\"?)"));
        }
    }
}

}  // namespace rw
