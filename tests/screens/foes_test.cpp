// Every kind of foe over every realm it fights in, drawn as the battle draws it: the foe must stand
// out from the place (its edge against the ground and sky right round it, in value, as a greyscale
// picture shows it), so no foe melts into its realm.
//
// With RW_FOES_DIR=DIR the walk also writes the contact sheet: one picture of each realm with all
// of its kinds of foe standing on the field (realmN.png), and the same in grey (realmN_grey.png):
//   RW_FOES_DIR=/tmp/foes build/default/test_screens --gtest_filter='Foes*'
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "game_world.h"
#include "platform/render/image.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/rect_transform.h"

namespace rw::test {
namespace {

constexpr int kWidth = 960, kHeight = 540;  // half size: the art's pixels are still 3 pixels wide
constexpr int kRealms = 10;

// The kinds of foe a realm's waves bring, from its data (realm 0's waves are in the battle scene).
std::vector<std::string> KindsOf(int realm) {
    const std::string dir = GameDataDir();
    const std::string file = realm == 0 ? dir + "/scenes/battle.json"
                                        : dir + "/templates/realms/realm" + std::to_string(realm) + ".json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (realm == 0) {  // only the authored realm's waves
        const auto from = s.find("\"name\": \"Realms\"");
        s = from == std::string::npos ? "" : s.substr(from);
    }
    std::set<std::string> kinds;
    const std::regex re("\"template\": *\"(enemies/[a-z_0-9]+)\"");
    for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) kinds.insert((*it)[1]);
    return {kinds.begin(), kinds.end()};
}

float Luma(const std::uint8_t* p) {
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
}

// How well a foe's silhouette reads on the place: of the pixels along its outer edge, the share
// whose value (grey) differs by at least a sixth of the range from the place's pixel just outside
// them. A foe whose edge melts into its realm's colours scores low; its rim lifts it.
float EdgeReadability(const Image& with, const Image& without, int x0, int x1) {
    auto differs = [&](int x, int y) {
        const std::uint8_t* a = with.At(x, y);
        const std::uint8_t* b = without.At(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
    };
    int edges = 0, readable = 0;
    for (int y = 1; y < with.height - 1; ++y)
        for (int x = std::max(x0, 1); x < std::min(x1, with.width - 1); ++x) {
            if (!differs(x, y)) continue;
            const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (differs(nx[k], ny[k])) continue;
                ++edges;
                if (std::abs(Luma(with.At(x, y)) - Luma(without.At(nx[k], ny[k]))) >= 1.0f / 6.0f) ++readable;
                break;
            }
        }
    return edges ? static_cast<float>(readable) / edges : 0.0f;
}

Image Grey(const Image& img) {
    Image g = img;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            std::uint8_t* p = g.At(x, y);
            const auto v = static_cast<std::uint8_t>(std::lround(Luma(p) * 255.0f));
            p[0] = p[1] = p[2] = v;
        }
    return g;
}

class FoeWorld : public GameWorld {
  public:
    explicit FoeWorld(int realm) : GameWorld(GameData()) {
        ComeFromTheVillage();
        gm->enterWave = realm * 10 + 1;
        gm->highestWave = 100;
        gm->lastScene = scenes::kVillage;
        EXPECT_TRUE(engine().StartScene(scenes::kBattle));
        Frames(2);
        engine().time.timeScale = 0.0f;  // nothing of the waves comes in
        // The wave's own foes and the hero out of the picture: only the place is left.
        for (Enemy* e : engine().FindObjectsOfType<Enemy>()) e->gameObject().SetActive(false);
        hero().gameObject().SetActive(false);
        if (GameObject* hud = engine().FindByPath("HUD")) hud->SetActive(false);
        Frames(1);
    }
    Image Picture() {
        Image img;
        std::string error;
        EXPECT_TRUE(RenderOffscreen(engine(), kWidth, kHeight, img, error)) << error;
        img.Ready();
        return img;
    }
};

TEST(Foes, EveryKindStandsOutFromEveryRealmItFightsIn) {
    const char* dir = std::getenv("RW_FOES_DIR");
    if (dir) std::filesystem::create_directories(dir);
    std::string faults;
    for (int realm = 0; realm < kRealms; ++realm) {
        FoeWorld w(realm);
        const Image place = w.Picture();
        const std::vector<std::string> kinds = KindsOf(realm);
        ASSERT_FALSE(kinds.empty()) << "realm " << realm;
        const float groundY = -2.5f;
        std::vector<GameObject*> lineUp;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const float x =
                -7.0f + 14.0f * static_cast<float>(k) / std::max<std::size_t>(1, kinds.size() - 1);
            GameObject* foe = w.engine().Instantiate(kinds[k], glm::vec3(x, groundY, 0.0f));
            ASSERT_NE(foe, nullptr) << kinds[k];
            w.Frames(1);
            // Judged one at a time, in the middle of the field, where the fight is.
            foe->transform.SetPosition(glm::vec3(0.0f, groundY, 0.0f));
            w.Frames(1);
            const Image alone = w.Picture();
            const float readable = EdgeReadability(alone, place, kWidth / 2 - 200, kWidth / 2 + 200);
            if (dir) std::printf("realm %d %-24s %3.0f %%\n", realm, kinds[k].c_str(), readable * 100.0f);
            if (readable < 0.6f) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "realm %d: %s: %.0f %% of its edge reads against the place (60 %% wanted)\n",
                              realm, kinds[k].c_str(), readable * 100.0f);
                faults += line;
            }
            foe->transform.SetPosition(glm::vec3(x, groundY, 0.0f));
            lineUp.push_back(foe);
        }
        w.Frames(1);
        if (dir) {
            const Image sheet = w.Picture();
            std::string error;
            const std::string base = std::string(dir) + "/realm" + std::to_string(realm);
            EXPECT_TRUE(WritePng(base + ".png", sheet, error)) << error;
            EXPECT_TRUE(WritePng(base + "_grey.png", Grey(sheet), error)) << error;
        }
    }
    EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace rw::test
