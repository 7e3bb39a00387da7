/*
 * Drops a short series of swords and handles the flight and impact of each. SwordRain::Update
 * counts time, has MakeSword create a sword at the spawn point numbered swordNum, and destroys the
 * rain once the limit is reached. MakeSword hands the new sword its power, delay and speed; from
 * then on SwordProjectile runs by itself. It ends either in Update, by age or position, or in
 * OnTriggerEnter, and done_ keeps those two endings from both happening.
 */
#include "skills/sword_rain.h"

#include <cmath>

#include "enemies/blasts.h"
#include "enemies/enemy.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "skills/skill.h"
#include "skills/skill_helpers.h"

namespace rw {

RW_COMPONENT(SwordRain) {
    RW_FIELD(skill);
    RW_FIELD(swordProjectile);
    RW_FIELD(blessedSwordProjectile);
    RW_FIELD(spawns);
    RW_FIELD(sTimers);
    RW_FIELD(timer);
    RW_FIELD(swordNum);
    RW_FIELD(sword);
}

RW_COMPONENT(SwordProjectile) {
    RW_FIELD(player);
    RW_FIELD(sr);
    RW_FIELD(sprites);
    RW_FIELD(explosion);
    RW_FIELD(trail);
    RW_FIELD(speed);
    RW_FIELD(waitTime);
    RW_FIELD(waitTimer);
    RW_FIELD(tip);
    RW_FIELD(multiplier);
    RW_FIELD(spriteNum);
    RW_FIELD(life);
    RW_FIELD(maxLife);
    RW_FIELD(fieldHalfWidth);
    RW_FIELD(fieldFloor);
}

namespace {
// The tilt of the first six swords, facing right and facing left; later swords keep their own.
constexpr float kTiltRight[] = {-40.0f, -35.0f, -30.0f};
constexpr float kTiltLeft[] = {-140.0f, -145.0f, -150.0f};
constexpr int kTilted = 6;
constexpr float kPlusDamage = 20.0f;
}  // namespace

void SwordRain::Awake() {
    skill = Ref<Skill>(gameObject().GetComponent<Skill>());
}

void SwordRain::Start() {
    timer = 0.0f;
    swordNum = 0;
}

void SwordRain::Update() {
    timer += engine().time.deltaTime;
    if (timer >= kEvery) {
        MakeSword();
        // Restarts from zero and drops the excess, so a long frame makes one sword, not several,
        // and the first appears after kEvery rather than at once.
        timer = 0.0f;
        swordNum += 1;
    }
    const bool blessed = skills::Blessed(skill ? skill->player.get() : nullptr);
    // The blessing is looked up anew here, so a change during the cast moves the limit. With five
    // spawn points a plain rain stops at 3 and a blessed one at 5; an empty list ends it on the
    // first update.
    if ((!blessed && swordNum >= kPlainSwords) || swordNum >= static_cast<int>(spawns.size()))
        engine().Destroy(&gameObject());
}

void SwordRain::MakeSword() {
    const auto i = static_cast<std::size_t>(swordNum);
    // A null spawn point yields no sword, but Update still counts it, so the rain is one sword
    // shorter.
    if (i >= spawns.size() || !spawns[i]) return;
    const bool blessed = skills::Blessed(skill ? skill->player.get() : nullptr);
    const float m = skill ? skill->multiplier : 1.0f;
    GameObject* s = engine().Instantiate(blessed ? blessedSwordProjectile : swordProjectile,
                                         spawns[i]->transform.position(), transform().rotation());
    sword = Ref<GameObject>(s);
    if (!s) return;
    if (auto* p = s->GetComponent<SwordProjectile>()) {
        // SwordProjectile::Start leaves these three fields alone, so the values hold whether it
        // runs before or after this.
        p->multiplier = blessed ? m * skills::kBlessedFactor : m;
        p->waitTime = kWait;
        p->speed = kSpeed;
    }
    if (swordNum < kTilted) {
        const bool right = skill && skill->playerFacingRight;
        // The three angles are used twice: sword 4 takes index 1, so -35 facing right or its
        // mirror image -145 facing left.
        s->transform.SetEulerZ(right ? kTiltRight[swordNum % 3] : kTiltLeft[swordNum % 3]);
    }
}

void SwordProjectile::Start() {
    if (!sr) sr = Ref<SpriteRenderer>(gameObject().GetComponent<SpriteRenderer>());
    if (!sprites.empty()) {
        spriteNum = engine().random.Range(0, static_cast<int>(sprites.size()));
        if (sr) sr->sprite = sprites[static_cast<std::size_t>(spriteNum)];
    }
    player = engine().FindObjectOfType<Player>();
    waitTimer = 0.0f;
    life = 0.0f;
}

void SwordProjectile::Update() {
    const float dt = engine().time.deltaTime;
    waitTimer += dt;
    if (waitTimer >= waitTime) transform().Translate(glm::vec3(speed * dt, 0.0f, 0.0f));
    life += dt;
    const glm::vec3 at = transform().position();
    // life includes the hover: with a wait of 0.3 and maxLife 3, about 2.7 seconds of dive remain.
    if (!done_ && (life >= maxLife || std::abs(at.x) > fieldHalfWidth || at.y < fieldFloor)) {
        done_ = true;
        engine().Destroy(&gameObject());
    }
}

void SwordProjectile::OnTriggerEnter(const Contact& c) {
    if (done_ || !c.other) return;
    // The hero's own magic is no target: a sword bursting on another sword, or on a blast (its
    // own among them, made right at its tip), would burst again on the blast it just made.
    if (skills::PartOfPlayerSkill(*c.other)) return;
    const glm::vec3 at = tip ? tip->transform.position() : transform().position();
    GameObject* blast = explosion ? engine().Instantiate(explosion, at, transform().rotation()) : nullptr;
    Explosion* e = blast ? blast->GetComponent<Explosion>() : nullptr;
    const float magic = player ? static_cast<float>(player->magicDamage) : 0.0f;
    if (Enemy* enemy = skills::EnemyOf(c)) {
        // With multiplier 1.5 and magic 40 the enemy takes 60 + 20 = 80 and the blast carries 40.
        // Without a hero, magic is 0 and the flat 20 remains.
        const int d = static_cast<int>(multiplier * magic + kPlusDamage);
        enemy->TakeDamage(d, glm::vec2(0.0f));
        if (e) e->dmg = d / 2;
    } else if (c.other->CompareTag("Ground")) {
        if (explosion) engine().Instantiate(explosion, at, transform().rotation());
        if (e) e->dmg = static_cast<int>(multiplier * magic) / 2;
    } else {
        return;
    }
    done_ = true;
    // Has to come before the sword is destroyed, while the trail is still its child, so that the
    // trail can outlast it.
    DetachTrail();
    engine().Destroy(&gameObject());
}

void SwordProjectile::DetachTrail() {
    // The trail stays behind and fades where the sword ended.
    if (!trail || trail->parent() != &gameObject()) return;
    GameObject* t = trail.get();
    engine().Destroy(t, kTrailFade);
    t->SetParent(nullptr);
}

}  // namespace rw
