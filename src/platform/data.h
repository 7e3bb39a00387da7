// The game's data: every file under data/, read once at start-up and checked completely.
//
// Files are JSON with comments, each an object carrying "format": 1. Known layouts:
//   scenes.json              {"scenes": ["start", "village", ...]}  the scene table by index
//   scenes/<name>.json       {"objects": [ObjectDef, ...]}
//   templates/<path>.json    {"object": ObjectDef}  named by its path, e.g. "enemies/skeleton"
// and the kinds of file the subsystems read (animation controllers, art, sounds, realms, ...), listed
// in load order in one place each: the engine's in platform/data_kinds.cpp, the game's in
// core/data_kinds.cpp. An ObjectDef is
//   {"name", "tag", "layer", "active", "position": [x, y, z], "rotation": degrees about z,
//    "scale": [x, y, z], "components": [{"type": "Name", field: value, ...}], "children": [...],
//   (a component with a field called "type" names its own type under "component" instead;
//    {"type": "T", "from": "tpl"} takes the fields T has from template tpl's component of type T,
//    or of one derived from it, under its own: one record read where it is needed)
//    "template": "name"}   // an instance of a template; its components merge by type, a child
//                          // named like one of the template's merges into it, other children add
// Object references in fields are paths:
//   "."            the object itself
//   "./A/B"        from the root of the template instance the object belongs to ("./" that root);
//                  each instance binds to its own children, whatever the scene calls it
//   "HUD/Health"   from a root of the scene (or, for a template on its own, from its root)
// "./" paths are checked against the instance's own definition at load.
//
// A character keeps its files side by side in a folder of its own, characters/<name>/ (or, for
// one of a group such as the foes, characters/<group>/<name>/); each is read as if it stood where
// its kind (anim, art, sounds, templates) is read (CharacterFilePath):
//   characters/<name>/<kind>.json         as <kind>/<name>.json    anim.json: the controller <name>
//   characters/<name>/<kind>/<path>       as <kind>/<name>/<path>  templates/arrow.json: "<name>/arrow"
//   characters/<group>/<name>/<kind>.json as <kind>/<group>/<name>.json
//   characters/<group>/<name>/<kind>/<path> as <kind>/<group>/<path>
//     characters/enemies/bat/templates/bat.json is the template "enemies/bat"
// Messages name the file where it stands.
//
// A kind of file is read into reflected structs (ReadDataFile, reflect.h) and then checked by a
// pass for the rules across fields; enumerations are written by name (RW_ENUM_NAMES). Names the
// code looks up at run time (states it plays, sounds, object paths) are declared next to that code
// with RW_REQUIRED_NAMES (required_names.h) and checked last. Every "unknown name" fault is
// worded by UnknownName (data_errors.h); tools/realmwave-data fmt keeps the files' layout.
//
// A fault anywhere rejects the whole data set: Load reports one line per fault and the game
// refuses to start.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/data_errors.h"

namespace rw {

using Json = nlohmann::json;
struct TypeInfo;

inline constexpr int kDataFormat = 1;

// "./A/B" names a path from the root of the object's own template instance.
inline bool IsInstancePath(const std::string& path) {
    return path.rfind("./", 0) == 0;
}

// Where a character folder's file is read (see above); any other path is read where it stands,
// and "" is a file in characters/ outside a character's folder or of no kind a character holds.
std::string CharacterFilePath(const std::string& relPath);

struct ComponentDef {
    const TypeInfo* type = nullptr;
    // The entry's fields, without "type" and "enabled" (an object; shared by the copies of the
    // definition, never changed once read).
    std::shared_ptr<const Json> fields;
    bool enabled = true;   // "enabled": false starts the component switched off
    std::string jsonPath;  // where the entry stands, for messages
};

struct ObjectDef {
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    float rotation = 0.0f;  // degrees about z
    glm::vec3 scale{1.0f};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    std::string file;          // data file it came from
    std::string jsonPath;      // its place in that file
    std::string templateName;  // set on the root of a template instance: where "./" paths start
    std::size_t CountObjects() const;
    // A descendant by path "A/B" ("" is this object), or nullptr.
    const ObjectDef* FindChild(const std::string& path) const;
};

struct SceneDef {
    std::string name;
    std::string file;
    std::vector<ObjectDef> objects;
};

class DataSet;
struct ParsedFile;

// A subsystem's own kind of data file: a loader for the files whose relative path starts with
// `prefix` ("anim/") or equals it. A loader is defined next to its subsystem,
//   RW_DATA_LOADER(LoadAnimData) { ... }  // (DataSet& data, file, json, errors)
// and takes its place in a list of kinds; the lists give the load order (scenes and templates are
// checked after every kind, so their fields can name what the kinds made).
using DataLoader = void (*)(DataSet& data, const std::string& file, const Json& json, DataErrors& errors);
// A kind whose files are costly to read may take them all at once instead (`batch`), to read them
// side by side (ForEachSideBySide, data_files.h) and add what they made in order.
struct DataFile {
    std::string file;  // its label, "data/..."
    const Json* json = nullptr;
};
using DataBatchLoader = void (*)(DataSet& data, const std::vector<DataFile>& files, DataErrors& errors);
struct DataKind {
    const char* prefix = "";
    DataLoader load = nullptr;
    DataBatchLoader batch = nullptr;  // used instead of `load` when given
};
#define RW_DATA_LOADER(Name)                                                                  \
    void Name([[maybe_unused]] ::rw::DataSet& data, [[maybe_unused]] const std::string& file, \
              [[maybe_unused]] const ::rw::Json& json, [[maybe_unused]] ::rw::DataErrors& errors)

// Every kind the engine reads, in load order (data_kinds.cpp), then the game's own.
const std::vector<DataKind>& EngineDataKinds();
const std::vector<DataKind>& GameDataKinds();
// The game gives its list once, in one file (src/core/data_kinds.cpp):
//   static const GameDataKindsList kGameKinds({{"sounds/", &LoadSoundData}, {"realms/", &LoadRealms}});
struct GameDataKindsList {
    explicit GameDataKindsList(std::vector<DataKind> kinds);
};

class DataSet {
  public:
    DataSet();
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Reads every file under `dir` (file names in messages are "data/<relative path>").
    bool Load(const std::string& dir, DataErrors& errors);
    // The same over several folders, as if they were one: a later folder's scenes.json adds its
    // scenes after the table's (how tests put their fixture scenes beside the game's); any other
    // file found twice is a fault.
    bool Load(const std::vector<std::string>& dirs, DataErrors& errors);
    // Adds one file from text (tests), by its path under data/; call Finish after the last.
    void AddText(const std::string& givenPath, const std::string& text, DataErrors& errors);
    bool Finish(DataErrors& errors);

    const Json* File(const std::string& relPath) const;
    std::vector<std::string> FileNames(const std::string& prefix = "") const;

    const std::vector<std::string>& SceneTable() const { return sceneTable_; }
    int SceneIndex(const std::string& name) const;  // -1 when unknown
    const SceneDef* FindScene(const std::string& name) const;
    const ObjectDef* FindTemplate(const std::string& name) const;
    std::vector<std::string> TemplateNames() const;

    // Assets a data kind produced, by type and name (animation controllers, clips, sounds...).
    template <class T>
    void Put(const std::string& name, std::shared_ptr<T> asset) {
        assets_[std::type_index(typeid(T))][name] = std::move(asset);
    }
    template <class T>
    const T* Get(const std::string& name) const {
        auto kind = assets_.find(std::type_index(typeid(T)));
        if (kind == assets_.end()) return nullptr;
        auto it = kind->second.find(name);
        return it == kind->second.end() ? nullptr : static_cast<const T*>(it->second.get());
    }
    template <class T>
    std::size_t Count() const {
        auto kind = assets_.find(std::type_index(typeid(T)));
        return kind == assets_.end() ? 0 : kind->second.size();
    }
    template <class T>
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        auto kind = assets_.find(std::type_index(typeid(T)));
        if (kind != assets_.end())
            for (const auto& [n, _] : kind->second) out.push_back(n);
        return out;
    }

    std::string Label(const std::string& relPath) const { return "data/" + relPath; }

  private:
    void AddParsed(const std::string& givenPath, ParsedFile parsed, DataErrors& errors);
    bool ParseObject(const Json& j, const std::string& file, const std::string& path, ObjectDef& out,
                     DataErrors& errors, int depth);
    static void Override(Json& base, const Json& over);
    bool FieldsFrom(Json& fields, const TypeInfo& type, const std::string& file, const std::string& path,
                    DataErrors& errors, int depth) const;
    Json MergeTemplate(const Json& instance, const std::string& file, const std::string& path,
                       DataErrors& errors, int depth) const;
    // `instance`: the root of the template instance `def` belongs to, where "./" paths start.
    void CheckFields(const ObjectDef& def, const std::vector<const ObjectDef*>& roots,
                     const ObjectDef* instance, DataErrors& errors, bool sideBySide = true);

    std::map<std::string, Json> files_;
    std::vector<std::string> sceneTable_;
    std::map<std::string, SceneDef> scenes_;
    std::map<std::string, std::unique_ptr<ObjectDef>> templates_;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> assets_;
};

}  // namespace rw
