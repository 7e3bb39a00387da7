// References inside a template bind within their own instance ("./Child"), however many copies a
// scene places and whatever it calls them; plain paths stay scene-wide.
#include <gtest/gtest.h>

#include "test_support.h"

namespace rw {

class Lid : public Component {};
RW_COMPONENT(Lid) {}

class Holder : public Component {
  public:
    Ref<GameObject> root;
    Ref<Lid> lid;
    Ref<GameObject> other;
};
RW_COMPONENT(Holder) {
    RW_FIELD(root);
    RW_FIELD(lid);
    RW_FIELD(other);
}

namespace {

const char* kTable = R"({"format": 1, "scenes": ["main"]})";
// The holder sits on a child, so "./" has to climb to the instance root, not stop at the object.
const char* kCrate = R"({"format": 1, "object": {"name": "Crate", "children": [
    {"name": "Lid", "components": [{"type": "Lid"}]},
    {"name": "Handle", "components": [{"type": "Holder", "root": "./", "lid": "./Lid"}]}]}})";
// A template made of two crates: each inner crate keeps to itself, the pair reaches into both.
const char* kPair = R"({"format": 1, "object": {"name": "Pair",
    "components": [{"type": "Holder", "lid": "./Left/Lid", "other": "./Right"}],
    "children": [{"template": "crate", "name": "Left"}, {"template": "crate", "name": "Right"}]}})";
// A decoy first: the old scene-wide lookup of "Crate/Lid" bound every instance to it.
const char* kScene = R"({"format": 1, "objects": [
    {"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "Lid"}]}]},
    {"name": "Decoy"},
    {"template": "crate"},
    {"template": "crate", "position": [3, 0, 0]},
    {"template": "crate", "name": "Renamed", "children": [
        {"name": "Extra", "components": [{"type": "Holder", "root": "./", "other": "Decoy"}]}]},
    {"template": "pair"}
]})";

std::shared_ptr<DataSet> Data() {
    return test::MakeData({{"scenes.json", kTable},
                           {"scenes/main.json", kScene},
                           {"templates/crate.json", kCrate},
                           {"templates/pair.json", kPair}});
}

// The holder of a crate instance's handle, checked to point into that very instance.
void ExpectBoundToOwnCrate(GameObject* crate, const std::string& what) {
    ASSERT_NE(crate, nullptr) << what;
    GameObject* handle = crate->FindChild("Handle");
    ASSERT_NE(handle, nullptr) << what;
    auto* h = handle->GetComponent<Holder>();
    ASSERT_NE(h, nullptr) << what;
    EXPECT_EQ(h->root.get(), crate) << what;
    ASSERT_TRUE(h->lid) << what;
    EXPECT_EQ(&h->lid->gameObject(), crate->FindChild("Lid")) << what;
}

TEST(InstanceTest, EachInstanceInASceneBindsToItsOwnChildren) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    const auto roots = g.engine->Roots();
    ASSERT_EQ(roots.size(), 6u);
    ExpectBoundToOwnCrate(roots[2], "first instance");
    ExpectBoundToOwnCrate(roots[3], "second instance");
    ExpectBoundToOwnCrate(roots[4], "renamed instance");
    EXPECT_EQ(roots[4]->name, "Renamed");

    // A child the scene adds to an instance belongs to it; its plain path still reaches the scene.
    auto* extra = roots[4]->FindChild("Extra")->GetComponent<Holder>();
    EXPECT_EQ(extra->root.get(), roots[4]);
    EXPECT_EQ(extra->other.get(), roots[1]);

    // Nested: the pair's inner crates each keep to themselves; the pair's own paths reach into them.
    GameObject* pair = roots[5];
    ExpectBoundToOwnCrate(pair->FindChild("Left"), "left crate of the pair");
    ExpectBoundToOwnCrate(pair->FindChild("Right"), "right crate of the pair");
    auto* ph = pair->GetComponent<Holder>();
    EXPECT_EQ(&ph->lid->gameObject(), pair->FindChild("Left/Lid"));
    EXPECT_EQ(ph->other.get(), pair->FindChild("Right"));
}

TEST(InstanceTest, InstancesMadeAtRunTimeBindToTheirOwnChildren) {
    test::TestGame g(Data());
    ASSERT_TRUE(g.engine->StartScene(0));
    GameObject* a = g.engine->Instantiate("crate", {1, 0, 0});
    GameObject* b = g.engine->Instantiate("crate", {2, 0, 0});
    ExpectBoundToOwnCrate(a, "first copy");
    ExpectBoundToOwnCrate(b, "second copy");
    // Live lookups (the runner's edits, event targets) read paths the same way.
    GameObject* lid = b->FindChild("Lid");
    EXPECT_EQ(g.engine->FindFrom(lid, "./"), b);
    EXPECT_EQ(g.engine->FindFrom(lid, "."), lid);
    EXPECT_EQ(g.engine->FindFrom(lid, "./Handle"), b->FindChild("Handle"));
    EXPECT_EQ(g.engine->FindFrom(lid, "Decoy"), g.engine->Roots()[1]);
}

TEST(InstanceTest, InstancePathsAreCheckedAgainstTheInstanceDefinition) {
    struct Case {
        const char* what;
        std::string templateText;
        std::string scene;
        std::string expected;
    };
    // The template's own faults are checked on the template, without a scene placing it.
    const std::string plainScene = R"({"format": 1, "objects": []})";
    const std::vector<Case> cases = {
        {"a child the template lacks",
         R"({"format": 1, "object": {"name": "Box", "components": [{"type": "Holder", "root": "./Lidd"}]}})",
         plainScene,
         "data/templates/box.json: /object/components/0/root: unknown reference: no object at path "
         "\"./Lidd\" "
         "in template \"box\""},
        {"a child that exists without the component",
         R"({"format": 1, "object": {"name": "Box", "components": [{"type": "Holder", "lid": "./Top"}],
             "children": [{"name": "Top"}]}})",
         plainScene,
         "data/templates/box.json: /object/components/0/lid: unknown reference: object \"./Top\" has no Lid"},
        {"an instance path outside any instance", R"({"format": 1, "object": {"name": "Box"}})",
         R"({"format": 1, "objects": [{"template": "box"}, {"name": "Loose", "components": [{"type": "Holder", "root": "./"}]}]})",
         "data/scenes/main.json: /objects/1/components/0/root: unknown reference: \"./\" starts from a "
         "template "
         "instance, and this object is in none"},
        {"a scene override naming a child the instance lacks", R"({"format": 1, "object": {"name": "Box"}})",
         R"({"format": 1, "objects": [{"template": "box", "components": [{"type": "Holder", "root": "./Gone"}]}]})",
         "data/scenes/main.json: /objects/0/components/0/root: unknown reference: no object at path "
         "\"./Gone\" in "
         "template \"box\""},
    };
    for (const auto& c : cases) {
        const auto faults = test::DataFaults(
            {{"scenes.json", kTable}, {"scenes/main.json", c.scene}, {"templates/box.json", c.templateText}});
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_EQ(faults[0], c.expected) << c.what;
    }
}

}  // namespace
}  // namespace rw
