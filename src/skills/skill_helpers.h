// Small pieces every skill behaviour uses: the hero's blessing, the enemy a contact is with, the
// blessed factor, restarting an object's contacts and flattened positions.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/contact.h"

namespace rw {

class Enemy;
class GameObject;
class Player;

// On a part of a skill that carries its own contact shape (a beam head): hands the part's trigger
// contacts to the components of its parent, the skill itself.
class SkillContactRelay : public Component {
  public:
    void OnTriggerEnter(const Contact& c) override;
};

namespace skills {

inline constexpr float kBlessedFactor = 1.5f;

bool Blessed(const Player* hero);
// The enemy carried by the object a contact is with (not by its parent or its parts).
Enemy* EnemyOf(const Contact& c);
// Whether `o` is part of the hero's own magic: it, or an object it hangs from, is tagged
// "PlayerSkill" (missiles, blasts, beams and clouds of the skills).
bool PartOfPlayerSkill(const GameObject& o);
// Switches every contact shape of `go` off and on again, so whatever is inside is touched anew.
void RestartContacts(GameObject& go);
// The squared distance in x and y only.
float FlatDistance2(glm::vec3 a, glm::vec3 b);

}  // namespace skills
}  // namespace rw
