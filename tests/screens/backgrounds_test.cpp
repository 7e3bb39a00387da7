// The backgrounds of the village, the title and the story: every layer that spans the place (sky,
// mountains, forest, ground, ...) covers the whole view wherever the camera goes (the village's
// camera follows the hero along the street; the story's zooms out), so no pale band ever shows at
// an edge. The battle's realms have their own check with the hero's parallax (tests/battle).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_helper.h"
#include "core/save_state.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "test_support.h"

namespace rw::test {
namespace {

std::shared_ptr<DataSet> Data() {
    return GameData();
}

struct View {
    float x;     // the camera's x
    float size;  // its orthographic size
};

// The faults of one scene: each spanning layer that leaves part of a view uncovered.
std::string Uncovered(const std::string& scene, const std::vector<View>& views) {
    TestGame game(Data());
    SaveState s;
    s.firstTime = false;
    s.diedOnce = s.enteredPortal = s.talkWithShop = s.talkWithSmith = s.talkWithSage = true;
    game.settings.Set("save", *Helper::WriteStored(s));
    EXPECT_TRUE(game.engine->StartScene(Data()->SceneIndex(scene)));
    game.Frames(2);
    Camera* cam = Camera::Main(*game.engine);
    if (!cam) return scene + ": no camera";
    const float ownSize = cam->orthographicSize;
    const float ownY = cam->transform().position().y;
    std::string faults;
    for (const View& v : views) {
        cam->orthographicSize = v.size;
        glm::vec3 p = cam->transform().position();
        p.x = v.x;
        cam->transform().SetPosition(p);
        // In the village the camera follows the hero: the hero goes there, and the camera with him.
        if (scene == "village")
            if (GameObject* hero = game.engine->Find("Hero")) {
                glm::vec3 h = hero->transform.position();
                h.x = v.x;
                hero->transform.SetPosition(h);
            }
        game.engine->time.timeScale = 0.0f;  // the hero and the villagers stand; layers follow the eye
        game.Frames(1);
        EXPECT_NEAR(cam->transform().position().x, v.x, 1e-3f) << scene << ": the camera went elsewhere";
        const float halfW = v.size * 16.0f / 9.0f, halfH = v.size;
        for (const SpriteRenderer* sr : game.engine->FindObjectsOfType<SpriteRenderer>()) {
            if (sr->sortingLayerName != "Background") continue;
            const SpriteAsset* art = FindSprite(game.engine->data(), sr->sprite);
            if (!art) continue;
            const glm::vec3 scale = sr->transform().lossyScale();
            const glm::vec2 size = art->WorldSize() * glm::abs(glm::vec2(scale));
            // A layer spans the place: at least as wide as the scene's own view.
            if (size.x < 2.0f * ownSize * 16.0f / 9.0f * 0.95f) continue;
            const glm::vec3 at = sr->transform().position();
            const float left = at.x - art->pivot.x * size.x, right = left + size.x;
            char line[200];
            if (left > v.x - halfW || right < v.x + halfW) {
                std::snprintf(
                    line, sizeof line, "%s: %s spans %.1f..%.1f, the view at x %.1f size %.1f %.1f..%.1f\n",
                    scene.c_str(), sr->sprite.c_str(), left, right, v.x, v.size, v.x - halfW, v.x + halfW);
                faults += line;
            }
            // The sky, the farthest layer, also fills the view from top to bottom.
            if (sr->sortingOrder == 0) {
                const float bottom = at.y - art->pivot.y * size.y, top = bottom + size.y;
                if (top < ownY + halfH || bottom > ownY - halfH) {
                    std::snprintf(
                        line, sizeof line, "%s: %s spans y %.1f..%.1f, the view at size %.1f %.1f..%.1f\n",
                        scene.c_str(), sr->sprite.c_str(), bottom, top, v.size, ownY - halfH, ownY + halfH);
                    faults += line;
                }
            }
        }
    }
    return faults;
}

TEST(Backgrounds, EverySpanningLayerCoversTheViewWhereverTheCameraGoes) {
    // The village's camera follows the hero between x -7.5 and 8.5 (the walker's limits).
    EXPECT_EQ(Uncovered("village", {{-7.5f, 6.75f}, {0.0f, 6.75f}, {8.5f, 6.75f}}), "");
    EXPECT_EQ(Uncovered("start", {{2.0f, 6.75f}}), "");
    // The story's camera stands at 0 and zooms out to show the whole valley.
    EXPECT_EQ(Uncovered("story", {{0.0f, 5.0f}, {0.0f, 15.0f}}), "");
}

}  // namespace
}  // namespace rw::test
