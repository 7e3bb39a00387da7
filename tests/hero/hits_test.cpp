// What reaches the hero and what its attacks reach, through real contacts on the practice field:
// blows from a part of an enemy, deaths and barriers from real blows, knock-back from missiles,
// a blocked blow that leaves the hero's own effects running, and attacks that meet two foes.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "battle/ui_manager.h"
#include "enemies/damage_text.h"
#include "enemies/missiles.h"
#include "hero/arrow.h"
#include "hero/attack.h"
#include "hero_world.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "skills/energy_shield.h"

namespace rw {
namespace {

using test::HeroWorld;

constexpr float kGroundY = -3.5f;

BoxShape* TriggerBox(GameObject* go, glm::vec2 size, glm::vec2 offset) {
    auto* shape = go->AddComponent<BoxShape>();
    shape->isTrigger = true;
    shape->size = size;
    shape->offset = offset;
    return shape;
}

// A second foe standing where the practice target stands (a still one, like the target).
Enemy& ExtraFoe(HeroWorld& w, float x) {
    GameObject* go = w.engine().CreateObject("Extra");
    go->transform.SetPosition(glm::vec3(x, kGroundY, 0.0f));
    TriggerBox(go, {1.0f, 2.0f}, {0.0f, 1.0f});
    auto* e = go->AddComponent<Enemy>();
    e->type = -1;
    e->health = e->totalHealth = 1000;
    return *e;
}

Attack& TargetBlow(HeroWorld& w) {
    return *w.target().FindChild("Weapon")->GetComponent<Attack>();
}

void Strike(HeroWorld& w) {
    w.target().GetComponent<PracticeTarget>()->Strike();
}

bool Playing(const char* sound) {
    Sound* s = AudioManager::instance ? AudioManager::instance->FindSound(sound) : nullptr;
    return s && s->source && s->source->isPlaying();
}

TEST(HeroHits, ABlowFromAPartOfAnEnemyFindsTheWeaponUnderTheSameParentOnlyWhileItIsOut) {
    for (bool weaponOut : {false, true}) {
        SCOPED_TRACE(weaponOut ? "weapon out" : "weapon put away");
        HeroWorld w;
        w.target().SetActive(false);
        Player& p = w.hero();
        const float x = p.transform().position().x;
        // An enemy whose body shape and weapon are separate children.
        GameObject* foe = w.engine().CreateObject("Foe");
        foe->transform.SetPosition(glm::vec3(x + 0.6f, kGroundY, 0.0f));
        GameObject* body = w.engine().CreateObject("Body", foe);
        TriggerBox(body, {1.0f, 2.0f}, {0.0f, 1.0f});
        GameObject* arm = w.engine().CreateObject("Arm", foe);
        auto* blow = arm->AddComponent<Attack>();
        blow->atkType = Attack::kEnemyMelee;
        blow->dmg = 5;
        blow->creator = foe;
        arm->SetActive(weaponOut);
        w.Frames(2);
        EXPECT_FLOAT_EQ(p.curHealth, weaponOut ? 15.0f : 20.0f);
    }
}

TEST(HeroHits, ABlowOfNoDamageStillTakesOneHealthFromAFoe) {
    HeroWorld w;
    for (const auto& [dmg, lost] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{7, 7}}) {
        Enemy& foe = ExtraFoe(w, 6.0f);
        foe.TakeDamage(dmg, glm::vec2(0.0f));
        EXPECT_EQ(foe.health, 1000 - lost) << "a blow of " << dmg;
    }
}

TEST(HeroHits, AKillingBlowLeavesZeroHealthLosesTheDrawAndDeathFollowsNextFrame) {
    HeroWorld w;
    Player& p = w.hero();
    w.PlaceHero(1.0f);
    TargetBlow(w).dmg = 1000;
    w.Seconds(0.3f);
    w.Down(Key::X);
    w.Frames(5);
    ASSERT_GT(p.holdTimer, 0.0f);
    Strike(w);
    // The blow's contact comes in the next frame's physics step, before the hero's own work.
    w.Frames(1);
    EXPECT_FLOAT_EQ(p.curHealth, 0.0f);
    EXPECT_FLOAT_EQ(p.holdTimer, 0.0f);
    EXPECT_TRUE(p.dead);
    EXPECT_EQ(w.Count<DamageText>(), 1);
    EXPECT_EQ(w.Count<Arrow>(), 0);  // the lost draw fires nothing
    // A dead hero ignores input once the blow's push has died away.
    w.Up(Key::X);
    w.Seconds(2.0f);
    const float x = p.transform().position().x;
    w.Hold(Key::LeftArrow, 10);
    EXPECT_NEAR(p.transform().position().x, x, 1e-3);
    EXPECT_TRUE(p.facingRight);
}

// A lethal blow throws the hero up like any other; the dead hero still lies in the idle pose,
// not held in the hurt pose by the throw it no longer reports to its animation.
TEST(HeroHits, AHeroKilledByABlowPlaysIdleLikeOneWhoseHealthRanOut) {
    for (const bool byBlow : {true, false}) {
        HeroWorld w;
        Player& p = w.hero();
        w.PlaceHero(1.0f);
        if (byBlow) {
            p.TakeDamage(1000, glm::vec2(1.0f, 0.0f));
        } else {
            p.curHealth = 0.0f;
        }
        w.Seconds(2.6f);
        EXPECT_TRUE(p.dead);
        EXPECT_EQ(w.heroState(), "Idle") << (byBlow ? "killed by a blow" : "health set to 0");
    }
}

TEST(HeroHits, WithTheBarrierUpABlowOnlyWearsDownTheEnergyShield) {
    HeroWorld w;
    Player& p = w.hero();
    w.PlaceHero(1.0f);
    GameObject* shieldObj = w.engine().CreateObject("EnergyShield", &p.gameObject());
    auto* shield = shieldObj->AddComponent<EnergyShield>();
    shield->health = 100.0f;
    p.energyShield = shieldObj;
    p.barrier = true;
    UIManager& ui = *w.engine().FindObjectOfType<UIManager>();
    ui.AddToCombo();
    TargetBlow(w).dmg = 30;
    const glm::vec2 v0 = p.rb->velocity;
    Strike(w);
    w.Frames(2);
    EXPECT_FLOAT_EQ(shield->health, 70.0f);
    EXPECT_FLOAT_EQ(p.curHealth, 20.0f);
    EXPECT_FALSE(p.onAir);
    EXPECT_NEAR(p.rb->velocity.x, v0.x, 1e-3);  // no knock-back
    EXPECT_EQ(ui.combo, 1);
    EXPECT_EQ(w.Count<DamageText>(), 0);
    EXPECT_FALSE(Playing("pdmg"));
    EXPECT_EQ(p.sr->color, p.spriteColor);  // no red flash
}

TEST(HeroHits, AimedMissilesPushTheHeroWithTheClampedKnockBackAndTheLift) {
    struct Row {
        glm::vec2 dir;
        glm::vec2 push;  // before the lift of 150 straight up
    };
    for (const Row r : {Row{{3, 0}, {100, 0}}, Row{{-3, 0.5f}, {-100, 0}}, Row{{0.5f, 1}, {50, 100}}}) {
        SCOPED_TRACE(r.dir.x);
        HeroWorld w;
        Player& p = w.hero();
        Body& rb = *p.rb;
        rb.gravityScale = 0.0f;
        rb.drag = 0.0f;
        rb.velocity = glm::vec2(0.0f);
        w.Frames(5);  // standing on the ground, so no landing comes after the hit
        // A missile aimed at the hero (notDir) hits with its own direction.
        GameObject* m = w.engine().CreateObject("Missile");
        m->transform.SetPosition(p.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        m->AddComponent<Body>()->isKinematic = true;
        TriggerBox(m, {0.3f, 0.3f}, {0.0f, 0.0f});
        auto* missile = m->AddComponent<Projectile>();
        missile->speed = 0.0f;
        missile->dir = r.dir;
        missile->notDir = true;
        missile->dmg = 1;
        // The missile's shape joins the world, then meets the hero; the forces act over the
        // step after the contact.
        for (int i = 0; i < 3 && p.curHealth == 20.0f; ++i) w.Frames(1);
        ASSERT_FLOAT_EQ(p.curHealth, 19.0f);
        EXPECT_TRUE(p.onAir);
        w.Frames(1);
        const float step = w.engine().time.fixedDeltaTime;
        EXPECT_NEAR(rb.velocity.x, r.push.x * step, 0.05f);
        EXPECT_NEAR(rb.velocity.y, (r.push.y + 150.0f) * step, 0.05f);
    }
}

TEST(HeroHits, ABlockedBlowPushesTheHeroBackAndLeavesItsOwnEffectsRunning) {
    HeroWorld w;
    Player& p = w.hero();
    w.PlaceHero(1.0f);
    w.Down(Key::C);
    w.Frames(20);
    p.ShowLightEffect(glm::vec4(0.2f, 0.4f, 1.0f, 1.0f));  // as a skill cast starts it
    const float x = p.transform().position().x;
    Strike(w);
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.curHealth, 20.0f);
    EXPECT_TRUE(Playing("block"));
    EXPECT_TRUE(p.gameObject().activeSelf());
    w.Seconds(0.35f);
    EXPECT_LT(p.transform().position().x, x);  // pushed away from the blow
    // The cast flash ran its course: lights hidden again, its parent back at its size.
    for (const auto& light : p.lightEffects) EXPECT_FALSE(light->gameObject().activeSelf());
    EXPECT_EQ(p.effectsParent->transform.localScale, p.eParentInicialSize);
}

TEST(HeroHits, OneSwingThroughTwoFoesGainsManaOnce) {
    HeroWorld w;
    Player& p = w.hero();
    Enemy& extra = ExtraFoe(w, w.target().transform.position().x);
    w.PlaceHero(0.6f);
    p.curMana = 50.0f;
    w.Seconds(0.3f);
    w.Hold(Key::Z, 3);
    w.Frames(20);
    EXPECT_LT(w.targetEnemy().health, 1000);
    EXPECT_LT(extra.health, 1000);
    EXPECT_FLOAT_EQ(p.curMana, 55.0f);
}

TEST(HeroHits, AnArrowHitsTheFirstFoeItReachesOnly) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "weak");
        HeroWorld w;
        Enemy& extra = ExtraFoe(w, w.target().transform.position().x);
        w.PlaceHero(-1.0f);
        w.hero().blessingActive = full;  // every blessed shot is a full arrow
        w.Seconds(0.3f);
        w.Hold(Key::X, 20);
        w.Seconds(full ? 0.25f : 0.6f);  // the arrow reaches both; a blast lasts 0.4 s
        const int lost = (1000 - w.targetEnemy().health) + (1000 - extra.health);
        if (full) {
            // One blast, left by the first foe; it reaches the second.
            EXPECT_EQ(w.Count<Explosion>(), 1);
            EXPECT_EQ(lost, 2 * 18);
        } else {
            EXPECT_EQ(lost, 1);
        }
        EXPECT_EQ(w.Count<Arrow>(), 0);
    }
}

TEST(HeroHits, AMissileMetByTheHeroAndTheGroundInOneStepBurstsOnce) {
    HeroWorld w;
    Player& p = w.hero();
    GameObject* m = w.engine().CreateObject("Missile");
    m->transform.SetPosition(glm::vec3(p.transform().position().x, kGroundY + 0.1f, 0.0f));
    m->AddComponent<Body>()->isKinematic = true;
    TriggerBox(m, {0.4f, 0.4f}, {0.0f, 0.0f});
    auto* missile = m->AddComponent<Projectile>();
    missile->speed = 0.0f;
    missile->dmg = 3;
    missile->explosion = TemplateRef{"hero/arrow_blast", w.engine().data().FindTemplate("hero/arrow_blast")};
    ASSERT_TRUE(missile->explosion);
    w.Frames(2);
    EXPECT_FLOAT_EQ(p.curHealth, 17.0f);
    EXPECT_EQ(w.Count<Explosion>(), 1);
    EXPECT_EQ(w.engine().Find("Missile"), nullptr);
}

}  // namespace
}  // namespace rw
