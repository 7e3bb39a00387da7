// Checks at load that the pictures and sorting layers named by drawing components in scenes and
// templates exist, so a misspelt sprite is a start-up error rather than an invisible object.
#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "platform/data.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

namespace rw {

namespace {

// One row per component field that holds a name to look up. Type and field are matched as exact
// text, so a component with both a picture and a sorting layer needs two rows.
struct Reference {
    const char* component;
    const char* field;
    bool layer;  // a sorting layer name rather than a sprite
};

constexpr std::array<Reference, 9> kReferences{{
    {"SpriteRenderer", "sprite", false},
    {"ParticleSystem", "sprite", false},
    {"LineRenderer", "texture", false},
    {"TrailRenderer", "texture", false},
    {"SpriteRenderer", "sortingLayerName", true},
    {"ParticleSystem", "sortingLayerName", true},
    {"LineRenderer", "sortingLayerName", true},
    {"TrailRenderer", "sortingLayerName", true},
    {"TextMesh", "sortingLayerName", true},
}};

// Checks one object's components against kReferences, then calls itself for each child. The path
// grows with each step, for example "/objects/2/children/0/components/1/sprite", so an error
// points at the exact value in the file.
void CheckObject(const DataSet& data, const std::vector<std::string>& layers, const std::string& file,
                 const Json& obj, const std::string& path, DataErrors& errors, int depth) {
    // The root has depth 0, so objects down to depth 64 are checked and deeper ones are passed
    // over without an error; this bounds the recursion.
    if (!obj.is_object() || depth > 64) return;
    if (const auto comps = obj.find("components"); comps != obj.end() && comps->is_array()) {
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const Json& c = (*comps)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            for (const auto& ref : kReferences) {
                // There is no break after a match, because SpriteRenderer must reach both its
                // sprite row and its sorting layer row.
                if (type != ref.component) continue;
                const auto v = c.find(ref.field);
                if (v == c.end() || !v->is_string()) continue;  // the field's own check reports the type
                const std::string name = v->get<std::string>();
                const std::string at = path + "/components/" + std::to_string(i) + "/" + ref.field;
                // An empty layer name is looked up like any other, whereas an empty sprite name is
                // skipped and counts as no picture.
                if (ref.layer) {
                    if (std::find(layers.begin(), layers.end(), name) == layers.end())
                        errors.Add(file, at, UnknownName("sorting layer", name, layers));
                } else if (!name.empty() && !FindSprite(data, name)) {
                    errors.Add(file, at, UnknownName("sprite", name, data.Names<SpriteAsset>()));
                }
            }
        }
    }
    if (const auto kids = obj.find("children"); kids != obj.end() && kids->is_array())
        for (std::size_t i = 0; i < kids->size(); ++i)
            CheckObject(data, layers, file, (*kids)[i], path + "/children/" + std::to_string(i), errors,
                        depth + 1);
}

}  // namespace

// After the art (order 1) and the sorting layers (order 5).
RW_DATA_LOADER(CheckSceneArtRefs) {
    const auto objects = json.find("objects");
    if (objects == json.end() || !objects->is_array()) return;
    const auto& layers = SortingLayerNames(data);
    for (std::size_t i = 0; i < objects->size(); ++i)
        CheckObject(data, layers, file, (*objects)[i], "/objects/" + std::to_string(i), errors, 0);
}

// A template holds a single root under "object", so its paths start at "/object" with no index. A
// value that is not an object is dropped by CheckObject.
RW_DATA_LOADER(CheckTemplateArtRefs) {
    if (const auto object = json.find("object"); object != json.end())
        CheckObject(data, SortingLayerNames(data), file, *object, "/object", errors, 0);
}

}  // namespace rw
