// Keeps exactly one realm background shown: the current realm's (entry r of `Scenaries` for realm
// r), or the abyss background (entry 11) in abyss mode, and switches when the run moves on. One
// object may serve several entries.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class GeneralGameManager;
class LevelManager;

struct SpriteList {
    std::vector<std::string> sprites;
};

class ScenaryManager : public Component {
  public:
    static constexpr int kAbyssScenary = 11;

    Ref<GeneralGameManager> gameManager;
    Ref<LevelManager> levelManager;
    std::vector<Ref<GameObject>> elements;
    std::vector<SpriteList> SpriteSets;
    std::vector<Ref<GameObject>> Forests;
    std::vector<Ref<GameObject>> Scenaries;
    int m = 0;
    int n = 0;
    int lastN = 0;

    void Start() override;
    void Update() override;
    void SetSprites();

  private:
    int Index();
};

// The abyss background (the abyss entry of `Scenaries`): an abyss realm is made from the waves of
// an authored realm, so it shows that realm's place, darkened and re-hued by `tint`, with the
// abyss's own drifting motes over it. `looks` holds one look per authored realm (entry k: realm
// k's); `shown` is the entry on show, -1 before the first frame.
class AbyssScenery : public Component {
  public:
    Ref<LevelManager> levelManager;
    std::vector<Ref<GameObject>> looks;
    glm::vec4 tint{1.0f};  // multiplied into every sprite of the looks once, on the first frame
    int shown = -1;

    void Start() override;
    void Update() override;

  private:
    int Wanted() const;
    void Show(int look);
};

// A layer of a realm background. The battle camera stands still, so depth comes from the hero:
// a layer slides against the hero's walk by a share of it (farther layers less), and may drift
// on its own (clouds), wrapping round.
class RealmLayer : public Component {
  public:
    float follow = 0.0f;  // share of the hero's x offset the layer moves against it (0: fixed)
    float drift = 0.0f;   // units per second of its own, wrapping within `wrapWidth`
    float wrapWidth = 0.0f;

    void Start() override;
    void LateUpdate() override;

  private:
    glm::vec3 home_{0.0f};
    float drifted_ = 0.0f;
    Ref<GameObject> hero_;
};

}  // namespace rw
