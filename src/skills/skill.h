// The skill record: one on every skill template, and one per skill id in the game state's list of
// every skill, where the village reads names, texts, prices and locks. A cast copy (a copy of a
// template made under the hero) also finds the hero and plays the cast sound on its first frame;
// its animation locks and frees the hero through the hooks below.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace rw {

class AudioManager;
class Player;

class Skill : public Component {
  public:
    // How the village estimates a skill's damage from its values.
    enum DamageFormula {
        kMagicPerHit = 0,
        kVolley = 1,
        kSwordBased = 2,
        kMagicPerHitUnbounded = 3,
        kMagicPerHitPlus20 = 4,
    };
    enum Type { kOffensive = 0, kDefensive = 1, kBuffAura = 2 };

    Ref<Player> player;  // the hero, found on a cast copy's first frame
    glm::vec3 offset{0.0f};
    Ref<AudioManager> am;
    glm::vec3 iOffset{0.0f};     // copy of offset taken on the first frame
    glm::vec4 lightColor{1.0f};  // the hero's cast flash
    float duration = 0.0f;       // seconds; shown, not used
    float cd = 0.0f;             // cooldown in seconds
    int cost = 0;                // mana
    int minHits = 1;             // hits on one enemy, for the damage estimate
    int maxHits = 1;
    float multiplier = 1.0f;         // the skill's power factor
    bool playerFacingRight = false;  // the hero's facing when the copy started
    int type = kOffensive;
    std::string sName, description;      // English
    std::string sNamePt, descriptionPt;  // Portuguese
    int damageFormula = kMagicPerHit;
    bool locked = false;  // locked in the village; the game state recomputes it

    void Start() override;

    // Animation events of skill animations.
    void SetPlayerCanMove();
    void SetPlayerCanNotMove();
    void SetPlayerUndamageableTrue();
    void SetPlayerUndamageableFalse();

    // True for a copy cast by the hero (made under it), false for a record kept as data.
    bool IsCastCopy() const;
};

}  // namespace rw
