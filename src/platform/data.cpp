/*
 * Takes JSON files from one or more data folders into a single set keyed by path, then builds
 * scene and template definitions from them and checks component fields against the registered
 * types. The work has two stages: files are first parsed and admitted under their mapped path, and
 * Finish resolves them after the last folder, because objects may name templates, assets and
 * objects from other files. Templates are merged as raw JSON before an object is read, so a
 * definition already holds the combined result. Faults are gathered in a DataErrors while work
 * goes on; the parallel parts write to forks of it, which are appended in a fixed order. Scene and
 * template lookups find nothing until Finish has filled their tables.
 */
#include "platform/data.h"

#include "platform/required_names.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data_files.h"
#include "platform/reflect.h"

namespace rw {

namespace fs = std::filesystem;

namespace {
// Children instancing templates that make a top-level object's children worth reading side by side.
constexpr std::size_t kInstancesSideBySide = 4;

// A function-local static is built on first use, so a GameDataKindsList constructed during static
// initialization finds the vector ready, whichever source file is initialized first.
std::vector<DataKind>& GameKinds() {
    static std::vector<DataKind> kinds;
    return kinds;
}
// Counts the lists given, because a second list replaces the first and would otherwise leave no
// trace; Finish reports a count above 1.
int& GameListsGiven() {
    static int n = 0;
    return n;
}
}  // namespace

GameDataKindsList::GameDataKindsList(std::vector<DataKind> kinds) {
    GameKinds() = std::move(kinds);
    ++GameListsGiven();
}

const std::vector<DataKind>& GameDataKinds() {
    return GameKinds();
}

// Counts the object itself and everything below it: a leaf gives 1, an object with two leaf
// children gives 3.
std::size_t ObjectDef::CountObjects() const {
    std::size_t n = 1;
    for (const auto& c : children) n += c.CountObjects();
    return n;
}

// Walks down one name per path part and returns null as soon as a part has no match. An empty path
// returns this object. The first child of a name is taken without going back: if two children are
// called "a" and only the second holds "b", "a/b" is not found. The pointer refers into the
// `children` vectors, so it lasts only while they are not resized.
const ObjectDef* ObjectDef::FindChild(const std::string& path) const {
    const ObjectDef* cur = this;
    std::stringstream ss(path);
    for (std::string part; cur && std::getline(ss, part, '/');) {
        const ObjectDef* next = nullptr;
        for (const auto& c : cur->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        cur = next;
    }
    return cur;
}

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

bool DataSet::Load(const std::string& dir, DataErrors& errors) {
    return Load(std::vector<std::string>{dir}, errors);
}

// A missing folder ends the load at once: files of earlier folders stay in the set, but Finish
// does not run and no definitions are built.
bool DataSet::Load(const std::vector<std::string>& dirs, DataErrors& errors) {
    for (const auto& dir : dirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            errors.AddLine(dir + ": the data folder does not exist");
            return false;
        }
        std::vector<fs::path> paths;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             ++it)
            if (it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path());
        // Directory iteration has no fixed order; sorting makes files go in, and their faults come
        // out, in the same order on each run.
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> names;
        for (const auto& p : paths) names.push_back(p.string());
        std::vector<ParsedFile> parsed = ParseDataFiles(names);
        // Files are keyed by their path inside the folder, with forward slashes on every platform,
        // so the same relative path in two folders counts as one name. parsed[i] has to belong to
        // paths[i].
        for (std::size_t i = 0; i < paths.size(); ++i)
            AddParsed(fs::relative(paths[i], dir).generic_string(), std::move(parsed[i]), errors);
    }
    // Runs once, after all folders are in, so files of one folder can refer to those of another.
    return Finish(errors);
}

namespace {

// The kinds of file a character's folder may hold, named as the folders they are read into.
bool IsCharacterKind(const std::string& part) {
    // Matches both the folder form ("anim") and the single-file form ("anim.json"), so callers
    // still have to tell the two apart.
    static const char* const kKinds[] = {"anim", "art", "sounds", "templates"};
    for (const char* kind : kKinds)
        if (part == kind || part == std::string(kind) + ".json") return true;
    return false;
}

}  // namespace

// Maps a path under characters/ to the folder its kind is read from; other paths come back
// unchanged, and an empty result means the file has no valid place.
// "characters/undead/lich/art.json" becomes "art/undead/lich.json", while
// "characters/undead/lich/templates/minion.json" becomes "templates/undead/minion.json". The
// second form leaves out "lich", so file names there must be unique within the group; AddParsed
// reports a clash.
std::string CharacterFilePath(const std::string& relPath) {
    static const std::string kFolder = "characters/";
    if (relPath.rfind(kFolder, 0) != 0) return relPath;
    std::vector<std::string> parts;
    // A doubled or trailing slash yields an empty part, which the check after the loop rejects.
    for (std::size_t at = kFolder.size();;) {
        const auto end = relPath.find('/', at);
        parts.push_back(relPath.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    for (const auto& part : parts)
        if (part.empty()) return "";
    // characters/<name>/<kind>... or characters/<group>/<name>/<kind>...
    std::size_t kindAt = 1;
    // The ungrouped layout is tried first: in "characters/a/art/templates.json" the second part is
    // already a kind, so this is file "templates.json" of kind "art" for character "a", not a
    // character "art" in group "a".
    if (parts.size() > 2 && !IsCharacterKind(parts[1]) && IsCharacterKind(parts[2])) kindAt = 2;
    if (parts.size() <= kindAt || !IsCharacterKind(parts[kindAt])) return "";
    const std::string name = kindAt == 2 ? parts[0] + "/" + parts[1] : parts[0];
    const std::string& kind = parts[kindAt];
    if (kindAt + 1 == parts.size()) {  // <kind>.json: the character's own file of that kind
        // At least 6 characters means something stands before ".json". A bare kind name without
        // the extension is turned down here.
        if (kind.size() < 6 || kind.compare(kind.size() - 5, 5, ".json") != 0) return "";
        return kind.substr(0, kind.size() - 5) + "/" + name + ".json";
    }
    // IsCharacterKind also accepts names like "art.json"; used as a folder, such a name is
    // refused.
    if (kind.find('.') != std::string::npos) return "";
    // <kind>/<path>: the character's other files, named within its group (or its own name).
    std::string out = kind + "/" + parts[0];
    for (std::size_t i = kindAt + 1; i < parts.size(); ++i) out += "/" + parts[i];
    return out;
}

// Takes in text from memory under the same rules as a file from disk. Nothing is built from it
// until Finish runs.
void DataSet::AddText(const std::string& givenPath, const std::string& text, DataErrors& errors) {
    AddParsed(givenPath, ParseDataText(text.data(), text.data() + text.size()), errors);
}

// Checks run from the path to the syntax, the top-level shape, the format and duplicates, and the
// first failure drops the file. A file enters `files_` only as a JSON object of format
// kDataFormat, which later stages rely on.
void DataSet::AddParsed(const std::string& givenPath, ParsedFile parsed, DataErrors& errors) {
    const std::string relPath = CharacterFilePath(givenPath);
    if (relPath.empty()) {
        errors.AddLine(Label(givenPath) +
                       ": a file in characters/ belongs in a character's folder, "
                       "characters/<name>/ or characters/<group>/<name>/, as anim, art, sounds or "
                       "templates (anim.json, templates/<name>.json, ...)");
        return;
    }
    // Comes before any fault is added under the mapped label, so `errors` has been told both names
    // by then.
    if (relPath != givenPath) errors.ReadAs(Label(relPath), Label(givenPath));
    // An exception carried in the parse result surfaces here, in the order the files are added,
    // and ends the load instead of becoming a fault line.
    if (parsed.error) std::rethrow_exception(parsed.error);
    if (!parsed.fault.empty()) {
        errors.Add(Label(relPath), parsed.faultPath, parsed.fault);
        return;
    }
    Json j = std::move(parsed.json);
    if (!j.is_object()) {
        errors.Add(Label(relPath), "", "expected a JSON object at the top");
        return;
    }
    auto fmt = j.find("format");
    if (fmt == j.end()) {
        errors.Add(Label(relPath), "/format", MissingEntry("format", "the data format version, 1"));
        return;
    }
    if (int version = 0; !IntOf(*fmt, version) || version != kDataFormat) {
        errors.Add(Label(relPath), "/format",
                   "expected format " + std::to_string(kDataFormat) + ", found " + ShownValue(*fmt));
        return;
    }
    // The file that came first stays and the later one is dropped. The wording depends on whether
    // the later file got its name through the characters/ mapping, since its given path then
    // differs from the one it collides with.
    if (auto had = files_.find(relPath); had != files_.end()) {
        // A second scene table (a folder of test scenes) adds its scenes after the game's.
        if (relPath == "scenes.json" && had->second.value("scenes", Json()).is_array() &&
            j.value("scenes", Json()).is_array()) {
            // Appending keeps the existing indices: ["a", "b"] followed by ["c"] leaves a at 0 and
            // b at 1 and puts c at 2. Other entries of the second table are ignored.
            for (const auto& name : j["scenes"]) had->second["scenes"].push_back(name);
        } else if (relPath != givenPath) {
            errors.AddLine(Label(givenPath) + ": stands for " + Label(relPath) + ", which is given too");
        } else {
            errors.AddLine(Label(relPath) + ": given twice (each data folder must hold its own files)");
        }
        return;
    }
    files_[relPath] = std::move(j);
}

// Expects the mapped path, as CharacterFilePath returns it; null when no such file was admitted.
const Json* DataSet::File(const std::string& relPath) const {
    auto it = files_.find(relPath);
    return it == files_.end() ? nullptr : &it->second;
}

// rfind with position 0 can match only at the start, so this is a prefix test; an empty prefix
// selects all files.
std::vector<std::string> DataSet::FileNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& [name, _] : files_)
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    return out;
}

// Returns -1 for a name not in the table; a name listed twice gives its first index.
int DataSet::SceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < sceneTable_.size(); ++i)
        if (sceneTable_[i] == name) return static_cast<int>(i);
    return -1;
}

const SceneDef* DataSet::FindScene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

const ObjectDef* DataSet::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> DataSet::TemplateNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : templates_) out.push_back(n);
    return out;
}

// A component entry names its type under "type", or under "component" when the component has a
// field of its own called "type".
static const char* TypeKey(const Json& entry) {
    // In {"component": "Door", "type": "iron"} the key is "component" and "type" stays an ordinary
    // field. A value that is no object yields "type" as well, so callers must still check that the
    // entry is an object holding the key.
    return entry.is_object() && entry.contains("component") ? "component" : "type";
}

static std::string TemplateName(const std::string& relPath) {
    // "templates/enemies/skeleton.json" -> "enemies/skeleton"
    std::string s = relPath.substr(std::string("templates/").size());
    // Cuts the 5 characters of ".json"; the path must begin with "templates/" and end in that
    // extension.
    return s.substr(0, s.size() - 5);
}

// Resolves an instance into one plain object, or returns null with the fault already added. The
// chain is merged from the far end: if A instances B and B instances C, B is laid over C and then
// A over that, so the nearest layer wins. Only the object's own chain is resolved; children that
// instance templates keep their "template" entry until ParseObject reaches them. Faults deeper in
// the chain are reported at the place of the first instance.
Json DataSet::MergeTemplate(const Json& instance, const std::string& file, const std::string& path,
                            DataErrors& errors, int depth) const {
    // Callers make sure the key exists, since operator[] on a const Json must not be given a
    // missing one.
    const auto& nameJ = instance["template"];
    if (!nameJ.is_string()) {
        errors.Add(file, path + "/template", "expected a template name (string)");
        return Json();
    }
    const std::string name = nameJ.get<std::string>();
    const Json* tf = File("templates/" + name + ".json");
    if (!tf || !tf->contains("object")) {
        std::vector<std::string> names;
        for (const auto& f : FileNames("templates/")) names.push_back(TemplateName(f));
        errors.Add(file, path + "/template", UnknownName("template", name, names));
        return Json();
    }
    // The depth comes in from ParseObject and grows with child nesting as well as with the
    // template chain. This also stops a template whose own child instances it again, where each
    // round is one level deeper. Starting from 0, the call at depth 17 is the first to be refused.
    if (depth > 16) {
        errors.Add(file, path + "/template", "templates instance each other in a loop");
        return Json();
    }
    // A copy, because other instances read the same template, possibly on other threads at the
    // same moment, while Override changes what it is given.
    Json base = (*tf)["object"];
    if (base.contains("template")) base = MergeTemplate(base, file, path, errors, depth + 1);
    if (base.is_null()) return Json();
    Override(base, instance);
    return base;
}

// What an instance says over its template: components merge into the template's of the same
// type, a child named like one of the template's merges into it the same way (so an instance can
// move or retune a part it inherits), any other child is added, and every other entry replaces
// the template's.
void DataSet::Override(Json& base, const Json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        // Leaves the merged root without a "template" entry, which ParseObject's key loop would
        // otherwise report as unknown.
        if (key == "template") continue;
        if (key == "components" && it->is_array()) {
            Json& comps = base["components"];
            // operator[] has just added a null entry if the template had no such list; it becomes
            // an empty list to merge into.
            if (!comps.is_array()) comps = Json::array();
            for (const auto& entry : *it) {
                bool merged = false;
                if (entry.is_object() && entry.contains(TypeKey(entry))) {
                    for (auto& c : comps) {
                        // Type names are compared as written, so a derived type does not match its
                        // base. The first match takes the fields one by one: {"type": "A", "hp":
                        // 3, "speed": 2} under {"type": "A", "hp": 5} ends with hp 5 and speed 2.
                        // Further components of that type in the template keep their values.
                        if (c.is_object() && c.value(TypeKey(c), Json()) == entry[TypeKey(entry)]) {
                            for (auto f = entry.begin(); f != entry.end(); ++f) c[f.key()] = f.value();
                            merged = true;
                            break;
                        }
                    }
                }
                if (!merged) comps.push_back(entry);
            }
        } else if (key == "children" && it->is_array()) {
            Json& kids = base["children"];
            if (!kids.is_array()) kids = Json::array();
            for (const auto& k : *it) {
                Json* same = nullptr;
                // A child that brings its own "template" is always added as a new one, even if its
                // name is taken. An inherited child may itself be an unresolved instance; the
                // entries merged into it then count as its own and win over its template later.
                if (k.is_object() && k.contains("name") && !k.contains("template"))
                    for (auto& had : kids)
                        if (had.is_object() && had.value("name", Json()) == k["name"]) {
                            same = &had;
                            break;
                        }
                // `same` points into `kids`, so it has to be used before the next push_back can
                // move the elements.
                if (same)
                    Override(*same, k);
                else
                    kids.push_back(k);
            }
        } else {
            // Values are replaced whole, a position included. A "components" or "children" entry
            // that is no list also lands here, and ParseObject then reports it.
            base[key] = it.value();
        }
    }
}

// {"type": "T", "from": "template"}: the fields of that template's component of type T (or of a
// type derived from it) that T has, under the entry's own. One record then stands in one place
// and is read wherever it is needed, without the rest of the template.
bool DataSet::FieldsFrom(Json& fields, const TypeInfo& type, const std::string& file, const std::string& path,
                         DataErrors& errors, int depth) const {
    // Copied before the erase, which would destroy the value. On failure `fields` is left without
    // "from", and the caller skips the component.
    const Json from = fields["from"];
    fields.erase("from");
    if (!from.is_string()) {
        errors.Add(file, path, "expected a template name (string)");
        return false;
    }
    // Checked here so that the fault points at the "from" entry itself; MergeTemplate would put it
    // at "/template" below that path.
    if (!File("templates/" + from.get<std::string>() + ".json")) {
        std::vector<std::string> names;
        for (const auto& f : FileNames("templates/")) names.push_back(TemplateName(f));
        errors.Add(file, path, UnknownName("template", from.get<std::string>(), names));
        return false;
    }
    // An instance that overrides nothing, so MergeTemplate returns the template with its own chain
    // resolved. Only components of its root object are searched below, not those of its children.
    Json instance = Json::object();
    instance["template"] = from;
    const Json base = MergeTemplate(instance, file, path, errors, depth + 1);
    if (base.is_null()) return false;
    const Json* source = nullptr;
    if (auto comps = base.find("components"); comps != base.end() && comps->is_array())
        for (const auto& c : *comps) {
            const Json& name = c.is_object() ? c.value(TypeKey(c), Json()) : Json();
            const TypeInfo* t = name.is_string() ? Registry::Get().Find(name.get<std::string>()) : nullptr;
            if (t && t->IsA(&type)) {
                source = &c;
                break;
            }
        }
    if (!source) {
        errors.Add(file, path,
                   "template \"" + from.get<std::string>() + "\" has no " + type.name + " component to take");
        return false;
    }
    Json merged = Json::object();
    const std::string sourceType = TypeKey(*source);
    // Keeps just the fields that T declares. If T has "hp" and the source is a derived type with
    // "hp" and "phase", "phase" is left out.
    for (auto f = source->begin(); f != source->end(); ++f)
        if (f.key() != sourceType && type.FindField(f.key())) merged[f.key()] = f.value();
    // Written after the template's values, so the entry's own fields win.
    for (auto f = fields.begin(); f != fields.end(); ++f) merged[f.key()] = f.value();
    fields = std::move(merged);
    return true;
}

// Fills `out` from one object definition and its children. A fault makes the result false, but
// reading goes on with the next entry, so one load can report many. Component types are resolved
// here, while their field values stay JSON for CheckFields, which needs the finished trees to
// follow references.
bool DataSet::ParseObject(const Json& jIn, const std::string& file, const std::string& path, ObjectDef& out,
                          DataErrors& errors, int depth) {
    if (!jIn.is_object()) {
        errors.Add(file, path, std::string("expected an object definition, found ") + jIn.type_name());
        return false;
    }
    // Declared out here because `jp`, and with it `j`, may point to it for the rest of the
    // function.
    Json merged;
    const Json* jp = &jIn;
    if (jIn.contains("template")) {
        merged = MergeTemplate(jIn, file, path, errors, depth);
        if (merged.is_null()) return false;
        jp = &merged;
        // Marks this object as the root of an instance; CheckFields starts instance-relative paths
        // from such an object.
        if (jIn["template"].is_string()) out.templateName = jIn["template"].get<std::string>();
    }
    const Json& j = *jp;
    // In the lines below Read stands before `&& ok`, so it still runs after an earlier fault.
    bool ok = true;
    out.file = file;
    out.jsonPath = path;
    DecodeContext ctx;
    ctx.errors = &errors;
    ctx.file = file;
    // Serves only to word the fault for an unknown entry; the branches below decide what is
    // accepted, so a new entry needs both. Initialization of a local static is thread-safe, which
    // matters because ParseObject runs on several threads.
    static const std::vector<std::string> keys = {"name",     "tag",   "layer",      "active",   "position",
                                                  "rotation", "scale", "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const std::string p = path + "/" + k;
        if (k == "name") {
            ok = Codec<std::string>::Read(*it, out.name, ctx, p) && ok;
        } else if (k == "tag") {
            ok = Codec<std::string>::Read(*it, out.tag, ctx, p) && ok;
        } else if (k == "layer") {
            ok = Codec<int>::Read(*it, out.layer, ctx, p) && ok;
            if (out.layer < 0 || out.layer > 31) {
                errors.Add(file, p, "expected a layer from 0 to 31, found " + it->dump());
                ok = false;
            }
        } else if (k == "active") {
            ok = Codec<bool>::Read(*it, out.active, ctx, p) && ok;
        } else if (k == "position") {
            ok = Codec<glm::vec3>::Read(*it, out.position, ctx, p) && ok;
        } else if (k == "rotation") {
            ok = Codec<float>::Read(*it, out.rotation, ctx, p) && ok;
        } else if (k == "scale") {
            ok = Codec<glm::vec3>::Read(*it, out.scale, ctx, p) && ok;
        } else if (k == "components") {
            if (!it->is_array()) {
                errors.Add(file, p, "expected a list of components");
                ok = false;
                continue;
            }
            // The index in the path counts in the merged list. If the template has three
            // components and the instance adds one, that one is reported as number 3 although it
            // is first in the instance's file.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                const std::string cp = p + "/" + std::to_string(i);
                const char* typeKey = TypeKey(c);
                if (!c.is_object() || !c.contains(typeKey) || !c[typeKey].is_string()) {
                    errors.Add(file, cp + "/type", MissingEntry("type", "a component name"));
                    ok = false;
                    continue;
                }
                const std::string typeName = c[typeKey].get<std::string>();
                const TypeInfo* t = Registry::Get().Find(typeName);
                if (!t || !t->isComponent) {
                    errors.Add(file, cp + "/type",
                               UnknownName("component", typeName, Registry::Get().ComponentNames()));
                    ok = false;
                    continue;
                }
                ComponentDef cd;
                cd.type = t;
                Json fields = c;
                fields.erase(typeKey);
                // Comes before "enabled" is taken out, because FieldsFrom replaces the whole of
                // `fields`.
                if (fields.contains("from")) {
                    if (!FieldsFrom(fields, *t, file, cp + "/from", errors, depth)) {
                        ok = false;
                        continue;
                    }
                }
                // Read from the entry as written, so the state of a component named through "from"
                // does not carry over.
                if (auto en = c.find("enabled"); en != c.end()) {
                    if (!en->is_boolean()) {
                        errors.Add(file, cp + "/enabled", "expected a boolean, found " + en->dump());
                        ok = false;
                    } else {
                        cd.enabled = en->get<bool>();
                    }
                    fields.erase("enabled");
                }
                cd.fields = std::make_shared<const Json>(std::move(fields));
                cd.jsonPath = cp;
                // Faulty entries were skipped with `continue`, so each definition stored has a
                // non-null type, which CheckFields uses without a test.
                out.components.push_back(std::move(cd));
            }
        } else if (k == "children") {
            if (!it->is_array()) {
                errors.Add(file, p, "expected a list of child objects");
                ok = false;
                continue;
            }
            // Children that instance templates are the costly ones (each is merged and read whole):
            // a top-level object with several, like the battle's realms, has them read side by side.
            std::size_t instances = 0;
            for (const auto& c : *it) instances += c.is_object() && c.contains("template");
            // Sized before any child is read: the threads write to their own elements, and the
            // vector must not move while they do.
            out.children.resize(it->size());
            // Only at depth 0, so the work is split at most once more below the jobs that Finish
            // starts.
            if (depth == 0 && instances >= kInstancesSideBySide) {
                std::vector<DataErrors> childErrors(it->size(), errors.Fork());
                // char rather than bool, because vector<bool> packs its elements into shared bytes
                // and threads writing neighbouring ones would race.
                std::vector<char> childOk(it->size(), 1);
                ForEachSideBySide(it->size(), [&](std::size_t i) {
                    childOk[i] = ParseObject((*it)[i], file, p + "/" + std::to_string(i), out.children[i],
                                             childErrors[i], depth + 1);
                });
                // Appending in child order makes the report independent of which thread ended
                // first.
                for (std::size_t i = 0; i < it->size(); ++i) {
                    errors.Append(std::move(childErrors[i]));
                    ok = childOk[i] && ok;
                }
                continue;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                ok = ParseObject((*it)[i], file, p + "/" + std::to_string(i), out.children[i], errors,
                                 depth + 1) &&
                     ok;
        } else {
            errors.Add(file, p, UnknownName("entry", k, keys, "an object"));
            ok = false;
        }
    }
    return ok;
}

// Finds a definition by a scene-wide path as the engine will find the built object: the first
// root of that name that has the rest of the path.
static const ObjectDef* FindDef(const std::vector<const ObjectDef*>& roots, const std::string& path) {
    // Without a slash, `first` is the whole path. Unlike FindChild's walk, the search goes on to
    // the next root of the same name: with two roots "a", only the second holding "b", "a/b" is
    // still found.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const ObjectDef* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (const ObjectDef* d = r->FindChild(path.substr(slash + 1))) return d;
    }
    return nullptr;
}

// Decodes each component's fields once, so that bad values and references show up at load time.
// `roots` are the top-level objects that plain paths start from; `instance` is the nearest object
// at or above `def` that came from a template, or null.
void DataSet::CheckFields(const ObjectDef& def, const std::vector<const ObjectDef*>& roots,
                          const ObjectDef* instance, DataErrors& errors, bool sideBySide) {
    // From here down this object is the start of instance-relative paths, until a deeper instance
    // takes over.
    if (!def.templateName.empty()) instance = &def;
    for (const auto& cd : def.components) {
        DecodeContext ctx;
        ctx.errors = &errors;
        ctx.file = def.file;
        ctx.data = this;
        // Decides whether a reference can be resolved: "." is the object itself, an instance path
        // starts at `instance`, and any other path is looked up from the roots. The captures are
        // references, valid because `ctx` lives no longer than this turn of the loop.
        ctx.checkRef = [&](const std::string& path, const std::type_info* componentType, std::string& why) {
            const ObjectDef* target = nullptr;
            if (path == ".") {
                target = &def;
            } else if (IsInstancePath(path)) {
                if (!instance) {
                    why = "unknown reference: \"" + path +
                          "\" starts from a template instance, and this object is in none";
                    return false;
                }
                target = instance->FindChild(path.substr(2));
                if (!target) {
                    why = "unknown reference: no object at path \"" + path + "\" in template \"" +
                          instance->templateName + "\"";
                    return false;
                }
            } else {
                target = FindDef(roots, path);
            }
            if (!target) {
                why = "unknown reference: no object at path \"" + path + "\"";
                return false;
            }
            // Without a component type the reference is to the object alone, and finding it is
            // enough.
            if (!componentType) return true;
            // Null when the type is not registered; the loop then matches nothing and the
            // reference is refused.
            const TypeInfo* wanted = Registry::Get().Find(std::type_index(*componentType));
            for (const auto& c : target->components)
                if (wanted && c.type->IsA(wanted)) return true;
            why = "unknown reference: object \"" + path + "\" has no " +
                  (wanted ? wanted->name : "such component");
            return false;
        };
        // A throwaway component to decode into. Nothing here attaches it to an object or calls its
        // lifecycle hooks.
        auto probe = cd.type->create();
        ReadFields(*cd.type, FieldTarget(probe.get()), *cd.fields, ctx, cd.jsonPath);
    }
    // As when they were built: several template instances among a top-level object's children
    // are checked side by side (and what they hold, each on its own thread).
    std::size_t instances = 0;
    for (const auto& c : def.children) instances += !c.templateName.empty();
    if (sideBySide && instances >= kInstancesSideBySide) {
        std::vector<DataErrors> childErrors(def.children.size(), errors.Fork());
        ForEachSideBySide(def.children.size(), [&](std::size_t i) {
            CheckFields(def.children[i], roots, instance, childErrors[i], false);
        });
        for (DataErrors& e : childErrors) errors.Append(std::move(e));
        return;
    }
    for (const auto& c : def.children) CheckFields(c, roots, instance, errors, false);
}

namespace {

// The top levels of the scene table, a template and a scene; the objects they hold are read as
// object trees (ParseObject).
struct SceneTableFile {
    std::vector<std::string> scenes;
};
struct TemplateFile {
    JsonValue object;
};
// A scene's objects, each kept as written for its own reader.
struct SceneObjects {
    // Tells an empty list, which still makes a scene, from an entry that is missing or of the
    // wrong shape, which does not.
    bool given = false;  // read as a list
    // Pointers into the file's JSON, so that JSON must stay in place until the jobs in Finish have
    // read the objects.
    std::vector<const Json*> items;
};
struct SceneFile {
    SceneObjects objects;
};

}  // namespace

// Collects the address of each list element without decoding it. The specialization has to stand
// before the reflection of SceneFile, which uses it.
template <>
struct Codec<SceneObjects> {
    static bool Read(const Json& j, SceneObjects& out, DecodeContext& ctx, const std::string& path) {
        std::size_t size = 0;
        if (!ReadListSize(j, size, ctx, path, "objects")) return false;
        out.given = true;
        for (std::size_t i = 0; i < size; ++i) out.items.push_back(&j[i]);
        return true;
    }
    static void Write(const SceneObjects& v, Json& out) {
        out = Json::array();
        for (const Json* o : v.items) out.push_back(*o);
    }
    static std::string Name() { return "a list of objects"; }
};

RW_REFLECT_IMPL(SceneTableFile, void, "SceneTable") {
    RW_FIELD(scenes).Required("the scene names by index");
}
RW_STRUCT(TemplateFile) {
    RW_FIELD(object).Required("the template's root object");
}
RW_STRUCT(SceneFile) {
    RW_FIELD(objects).Required("a list of objects");
}

// Has no early return: later stages run even after faults. The result also reflects faults that
// AddParsed put into the same `errors`, so one rejected file makes the whole load fail.
bool DataSet::Finish(DataErrors& errors) {
    for (const auto& line : Registry::Get().Finalize()) errors.AddLine("program: " + line);

    if (GameListsGiven() > 1) errors.AddLine("program: the game lists its data kinds more than once");

    // Subsystem kinds first: they make the assets that component fields name.
    std::vector<DataKind> kinds = EngineDataKinds();
    kinds.insert(kinds.end(), GameDataKinds().begin(), GameDataKinds().end());
    for (const auto& kind : kinds) {
        // A kind with `batch` gets its files in a single call, even when there are none, and its
        // `load` is not used.
        if (kind.batch) {
            std::vector<DataFile> batch;
            for (const auto& name : FileNames(kind.prefix)) batch.push_back({Label(name), &files_[name]});
            kind.batch(*this, batch, errors);
            continue;
        }
        for (const auto& name : FileNames(kind.prefix)) kind.load(*this, Label(name), files_[name], errors);
    }

    // The scene table.
    if (const Json* table = File("scenes.json")) {
        SceneTableFile f;
        ReadDataFile(*table, f, Label("scenes.json"), errors);
        sceneTable_ = std::move(f.scenes);
    }

    // Every template, and every object of every scene, is its own work, done side by side; the
    // faults are taken in in the order of the files and objects, as if done one after another.
    struct ObjectJob {
        const Json* json = nullptr;  // null: nothing to read, the fault is in `errors` already
        std::string file, path;
        // Points into templates_ or scenes_. A job writes only to its own definition and its own
        // `errors`, so the jobs need no lock.
        ObjectDef* out = nullptr;
        DataErrors errors;
    };
    std::vector<ObjectJob> jobs;
    for (const auto& name : FileNames("templates/")) {
        ObjectJob job{nullptr, Label(name), "/object", nullptr, errors.Fork()};
        TemplateFile f;
        ReadDataFile(files_[name], f, job.file, job.errors);
        if (f.object.value) {
            auto& def = templates_[TemplateName(name)];
            // Held through a pointer, so job.out stays valid while more templates are added to the
            // map.
            def = std::make_unique<ObjectDef>();
            job.json = f.object.value;
            job.out = def.get();
        }
        // Added even when there is no object to read, so that the file's faults keep their place
        // in the order.
        jobs.push_back(std::move(job));
    }
    for (const auto& name : FileNames("scenes/")) {
        const std::string sceneName =
            name.substr(std::string("scenes/").size(), name.size() - std::string("scenes/").size() - 5);
        // The file's own faults come before its objects'.
        ObjectJob head{nullptr, Label(name), "/objects", nullptr, errors.Fork()};
        SceneFile f;
        ReadDataFile(files_[name], f, head.file, head.errors);
        jobs.push_back(std::move(head));
        if (!f.objects.given) continue;
        SceneDef& scene = scenes_[sceneName];
        scene.name = sceneName;
        scene.file = Label(name);
        // Given its full size before the addresses of its elements go into the jobs; growing it
        // later would leave them dangling.
        scene.objects.resize(f.objects.items.size());
        for (std::size_t i = 0; i < scene.objects.size(); ++i)
            jobs.push_back({f.objects.items[i], scene.file, "/objects/" + std::to_string(i),
                            &scene.objects[i], errors.Fork()});
    }
    // The jobs may run in any order, because MergeTemplate takes templates from the raw files and
    // not from the definitions being filled here.
    ForEachSideBySide(jobs.size(), [&](std::size_t i) {
        ObjectJob& job = jobs[i];
        if (job.json) ParseObject(*job.json, job.file, job.path, *job.out, job.errors, 0);
    });
    for (ObjectJob& job : jobs) errors.Append(std::move(job.errors));
    // Has to follow the jobs: a template "b" whose root instances "a" was given the name "a" by
    // ParseObject, and becomes "b" here. The name also makes CheckFields treat the root as an
    // instance, so instance paths work when a template is checked by itself.
    for (auto& [name, def] : templates_) def->templateName = name;
    // Checks one direction only: a scene file that the table does not list is no fault here.
    for (std::size_t i = 0; i < sceneTable_.size(); ++i)
        if (!scenes_.count(sceneTable_[i]))
            errors.Add(
                Label("scenes.json"), "/scenes/" + std::to_string(i),
                "unknown scene \"" + sceneTable_[i] + "\" (no file data/scenes/" + sceneTable_[i] + ".json)");

    // Fields last, when every template and asset is known: each template and each scene object
    // side by side, the faults taken in in order.
    struct FieldsJob {
        const ObjectDef* def = nullptr;
        std::vector<const ObjectDef*> roots;
        DataErrors errors;
    };
    std::vector<FieldsJob> checks;
    // A template is its own only root, so a plain path inside it has to begin with the name of its
    // root object.
    for (const auto& [_, def] : templates_) checks.push_back({def.get(), {def.get()}, errors.Fork()});
    for (const auto& [_, scene] : scenes_) {
        std::vector<const ObjectDef*> roots;
        for (const auto& o : scene.objects) roots.push_back(&o);
        // Each object gets all the roots of its scene, so a reference may point to an object that
        // comes later in the file.
        for (const auto& o : scene.objects) checks.push_back({&o, roots, errors.Fork()});
    }
    ForEachSideBySide(checks.size(), [&](std::size_t i) {
        CheckFields(*checks[i].def, checks[i].roots, nullptr, checks[i].errors);
    });
    for (FieldsJob& job : checks) errors.Append(std::move(job.errors));
    // The names the code looks up, once everything that holds names is known.
    CheckRequiredNames(*this, errors);
    return errors.empty();
}

}  // namespace rw
