// The hero's animation controller: parameters written each frame, triggers of the combo and the
// charged slash, and the state tests of the combo and the skills.
#include "hero/player.h"
#include "platform/anim/animator.h"

namespace rw {

void Player::FindAnimator() {
    if (!anim) anim = gameObject().GetComponent<Animator>();
}

void Player::AnimBool(const char* name, bool v) {
    if (anim) anim->SetBool(name, v);
}

void Player::AnimFloat(const char* name, float v) {
    if (anim) anim->SetFloat(name, v);
}

void Player::AnimTrigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void Player::AnimPlay(const char* state) {
    if (anim) anim->Play(state);
}

bool Player::AnimInState(const char* state) const {
    return anim && anim->IsState(state);
}

}  // namespace rw
