#include "hero/player.h"

namespace rw {

void Player::FindAnimator() {}
void Player::AnimBool(const char*, bool) {}
void Player::AnimFloat(const char*, float) {}
void Player::AnimTrigger(const char*) {}
void Player::AnimPlay(const char*) {}
bool Player::AnimInState(const char*) const {
    return false;
}

}  // namespace rw
