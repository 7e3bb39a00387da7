// The game's own data folder, loaded with every component of the game registered: the engine's
// test executable links the engine alone, so these live with the game's tests.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/data.h"
#include "platform/render/image.h"
#include "test_support.h"

namespace rw {
namespace {

TEST(DataTest, TheGameDataLoadsClean) {
    DataSet data;
    DataErrors errors;
    EXPECT_TRUE(data.Load(test::GameDataDir(), errors)) << errors.Joined();
}

// The village's skill records are the skills' own: record k is read from the hero's k-th skill
// template (the id decides the slot, the price and when it unlocks), so the village can never show
// one price while the battle charges another.
TEST(DataTest, TheVillagesSkillRecordsAreTheSkillTemplates) {
    DataSet data;
    DataErrors errors;
    ASSERT_TRUE(data.Load(test::GameDataDir(), errors)) << errors.Joined();
    const SceneDef* village = data.FindScene("village");
    ASSERT_NE(village, nullptr);
    const ObjectDef* manager = nullptr;
    for (const auto& o : village->objects)
        if (o.name == "GameManager") manager = &o;
    ASSERT_NE(manager, nullptr);
    const ObjectDef* hero = data.FindTemplate("hero/hero");
    ASSERT_NE(hero, nullptr);
    const Json* skills = nullptr;
    for (const auto& c : hero->components)
        if (c.fields->contains("skills")) skills = &(*c.fields)["skills"];
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->size(), 10u);
    const auto record = [](const ObjectDef& o) -> const Json* {
        for (const auto& c : o.components)
            if (c.fields->contains("sName")) return c.fields.get();
        return nullptr;
    };
    for (std::size_t k = 0; k < skills->size(); ++k) {
        const std::string name = (*skills)[k].get<std::string>();
        const ObjectDef* entry = manager->FindChild("Skill" + std::to_string(k));
        const ObjectDef* skill = data.FindTemplate(name);
        ASSERT_TRUE(entry && skill) << k << " " << name;
        const Json* mine = record(*entry);
        const Json* theirs = record(*skill);
        ASSERT_TRUE(mine && theirs) << name;
        for (const char* field :
             {"sName", "sNamePt", "description", "descriptionPt", "cost", "cd", "duration", "multiplier",
              "minHits", "maxHits", "skillType", "damageFormula", "lightColor"})
            EXPECT_EQ(mine->value(field, Json()), theirs->value(field, Json()))
                << "village skill " << k << " and " << name << " disagree on " << field;
    }
}

TEST(AnimatorData, ShippedControllersLoad) {
    // The game's controllers against the game's art (the rest of data/ is other tests' business).
    DataSet data;
    DataErrors errors;
    namespace fs = std::filesystem;
    for (const char* folder : {"art", "anim", "characters"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(test::GameDataDir()) / folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string rel = fs::relative(e.path(), test::GameDataDir()).generic_string();
            const std::string readAs = CharacterFilePath(rel);  // a character's art and controllers
            if (readAs.rfind("art/", 0) != 0 && readAs.rfind("anim/", 0) != 0) continue;
            std::ifstream in(e.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            data.AddText(rel, text, errors);
        }
    ASSERT_TRUE(data.Finish(errors)) << errors.Joined();
    const AnimController* c = data.Get<AnimController>("example");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->states.empty());
}

TEST(Art, TheGamesArtLoads) {
    DataSet data;
    DataErrors errors;
    ASSERT_TRUE(data.Load(test::GameDataDir(), errors)) << errors.Joined();
    for (const char* name : {"demo/hero", "demo/slime", "demo/coin", "demo/tree", "demo/ground", "demo/sun",
                             "demo/bolt", "app/icon"}) {
        const SpriteAsset* s = FindSprite(data, name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->image->OpaqueCount(), 0u) << name;
    }
}

TEST(Art, ShapeWidthsOnlyWhereTheyDrawARingOrALine) {
    // A "width" turns a circle into a ring and sets a line's thickness; on any other shape it is
    // not read, and a ring meant that way would be drawn as a full disc.
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(test::GameDataDir()) / "art")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const nlohmann::json art = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        if (!art.contains("sprites")) continue;
        for (const auto& [name, sprite] : art["sprites"].items()) {
            for (const nlohmann::json& shape : sprite.value("shapes", nlohmann::json::array())) {
                if (!shape.contains("width")) continue;
                EXPECT_TRUE(shape.contains("circle") || shape.contains("line"))
                    << e.path().filename().string() << ": " << name << ": " << shape.dump();
            }
        }
    }
}

TEST(Texts, TheGoddessBlessingIsSpelledOneWayInPortuguese) {
    // "Bênção", with both accents, wherever the skill or the word appears: its name, its panel and
    // its description once spelled it two ways.
    namespace fs = std::filesystem;
    std::size_t seen = 0;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& file) {
        if (j.is_string()) {
            const std::string t = j.get<std::string>();
            for (const char* wrong : {"Ben\u00e7\u00e3o", "ben\u00e7\u00e3o"})
                EXPECT_EQ(t.find(wrong), std::string::npos) << file << ": " << t;
            for (const char* right : {"B\u00ean\u00e7\u00e3o", "b\u00ean\u00e7\u00e3o"})
                if (t.find(right) != std::string::npos) ++seen;
        }
        if (j.is_structured())
            for (const auto& item : j) walk(item, file);
    };
    for (const auto& e : fs::recursive_directory_iterator(test::GameDataDir())) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        walk(nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true),
             e.path().filename().string());
    }
    EXPECT_GE(seen, 2u);  // the skill's name and description
}

}  // namespace
}  // namespace rw
