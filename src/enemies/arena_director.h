// The arena: a field where any foe can be put in front of the hero at a chosen wave number, to
// play-test and to test the enemies without the waves. Each entry of `foes` has its key in
// `foeKeys` (a key name: "1", "F2", "Q"; foes without one get 1, 2, ... by position) and is brought in
// by it (placed as the battle's spawner places enemies: at its entry point, then handed
// to the physics); "." and "," step the wave number up and down, 0 clears the field. The panel
// shows the wave, the foes on the keys and the gold of the run.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/reflect.h"

namespace rw {

class LevelManager;
class Player;
namespace ui {
class Text;
}
class UIManager;

class ArenaDirector : public Component {
  public:
    std::vector<TemplateRef> foes;      // enemy holders, one per key from 1
    std::vector<std::string> foeNames;  // shown on the panel
    std::vector<float> heights;         // above the ground, per foe (flyers)
    std::vector<std::string> foeKeys;   // key names, per foe
    Ref<GameObject> wave;               // the holders' parent, as a wave object is in battle
    Ref<ui::Text> panel;
    Ref<ui::Text> goldLabel;  // beside the gold counter
    int waveNumber = 1;
    int maxWave = 200;
    float distance = 5.0f;   // in front of the hero
    float fieldEdge = 8.5f;  // foes enter no further out than this
    float groundY = -3.5f;

    void Start() override;
    void Update() override;

    // Brings in foe `index` (from 0) in front of the hero; returns its enemy's object.
    GameObject* Summon(int index);
    void Clear();
    void SetWave(int n);

    // The key that brings in foe `index`: its `foeKeys` entry, else the digit of its position.
    Key FoeKey(std::size_t index) const;

  private:
    void ShowPanel();
    Ref<LevelManager> level_;
    Ref<Player> hero_;
    Ref<UIManager> ui_;
    // Foes brought in since the last frame: their set-up makes their bodies kinematic, so they are
    // handed to the physics after it, as a wave hands its foes when it lets them in (and those put
    // above their entry point, skeletons climbing out, drop onto the ground as in battle).
    std::vector<Ref<GameObject>> entering_;
    // The foes' keys, resolved from their names once rather than looked up every frame; made
    // again when a script or test adds foes to the list.
    std::vector<Key> keys_;
    void ResolveKeys();
    int shownWave_ = -1;
    int shownGold_ = -1;
};

}  // namespace rw
