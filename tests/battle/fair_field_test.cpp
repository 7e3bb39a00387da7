// A fair field: two foes striking together hurt the hero but never hold him in the air, a revive
// gives him a moment among the foes that felled him, and he stays where the camera shows him
// whatever pushes him.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/field_bounds.h"
#include "battle_world.h"
#include "platform/physics/physics.h"

namespace rw {
namespace {

using test::BattleOptions;
using test::BattleWorld;
using test::Foe;
using test::Realm;
using test::Wave;

// The longest stretch the hero spends in the air over `seconds`, kept alive throughout; counts
// the blows that reached him.
struct AirLog {
    float longest = 0.0f;
    int blows = 0;
};
AirLog StandStill(test::GameWorld& w, float seconds) {
    AirLog log;
    float air = 0.0f;
    Player& h = w.hero();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        const float before = h.curHealth;
        w.Frames(1);
        if (h.curHealth < before) ++log.blows;
        h.curHealth = h.maxHealth;
        air = h.onAir ? air + test::GameWorld::kDt : 0.0f;
        log.longest = std::max(log.longest, air);
    }
    return log;
}

TEST(FairField, TwoFoesStrikingTogetherHurtTheHeroButNeverHoldHimInTheAir) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        BattleOptions o;
        o.touch = touch;
        o.diedOnce = true;  // the touch build's instructions are told until a first death
        o.realms = {Realm{Wave{Foe{0, 0.5f}, Foe{1, 4.0f}}}};  // as the first wave brings them
        BattleWorld w(o);
        const AirLog log = StandStill(w, 40.0f);
        EXPECT_GE(log.blows, 4);
        EXPECT_LE(log.longest, 1.0f);
    }
}

// Three casters and two archers on both sides, as a late wave brings them: every missile that
// reaches him hurts, but one that lands while a lift still holds does not lift him again, so he
// comes down within a second, whatever the bolts hatch around his feet.
TEST(FairField, MissilesFromACrowdHurtTheHeroButNeverHoldHimInTheAir) {
    BattleOptions o;
    o.diedOnce = true;
    o.realms = {Realm{Wave{Foe{0, 0.0f, "caster"}, Foe{1, 0.3f, "caster"}, Foe{0, 0.6f, "caster"},
                           Foe{1, 0.0f, "skeleton_archer"}, Foe{0, 0.4f, "skeleton_archer"}}}};
    BattleWorld w(o);
    const AirLog log = StandStill(w, 40.0f);
    EXPECT_GE(log.blows, 10);
    EXPECT_LE(log.longest, 1.0f);
}

TEST(FairField, ARevivedHeroHasAMomentBeforeTheFoesAroundHimStrikeAgain) {
    BattleOptions o;
    o.touch = true;
    o.diedOnce = true;
    o.realms = {Realm{Wave{Foe{0, 0.5f}, Foe{1, 0.5f}}}};
    BattleWorld w(o);
    w.Seconds(11.0f);
    ASSERT_FALSE(w.Shown("DialogueCanvas/DialogueBox"));
    Player& h = w.hero();
    h.curHealth = 0.0f;
    w.Frames(2);
    ASSERT_TRUE(w.ui().dead);
    ASSERT_TRUE(w.Shown("HUD/DeathPanel"));
    w.ui().WatchAdToRevive();
    EXPECT_TRUE(h.InGrace());
    for (int i = 0; i < static_cast<int>((Player::kReviveGrace - 0.1f) * 60.0f); ++i) {
        w.Frames(1);
        ASSERT_EQ(h.curHealth, h.maxHealth) << "struck " << i << " frames after the revive";
    }
    EXPECT_LE(StandStill(w, 15.0f).longest, 1.0f);
}

// The arena: the practice field for foes, with its own ground.
struct Arena : test::GameWorld {
    Arena() : GameWorld(GameData()) { EXPECT_TRUE(engine().StartScene(engine().data().SceneIndex("arena"))); }
};

// Whatever moves him, the hero stays inside the camera's view and on the ground line.
TEST(FairField, TheHeroStaysInTheViewWhateverMovesHim) {
    struct Case {
        const char* name;
        bool arena;
        Key walk;         // held for the whole time (Key::None: none)
        glm::vec2 shove;  // a velocity given to him at the start
    } cases[] = {
        {"walking left to the end", false, Key::LeftArrow, {0, 0}},
        {"walking right to the end", false, Key::RightArrow, {0, 0}},
        {"thrown far left", false, Key::None, {-60, 4}},
        {"thrown up and right", false, Key::None, {40, 30}},
        {"walking left in the arena", true, Key::LeftArrow, {0, 0}},
        {"thrown right in the arena", true, Key::None, {60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<test::GameWorld> owner;
        if (c.arena) {
            owner = std::make_unique<Arena>();
        } else {
            BattleOptions o;
            o.realms = {Realm{Wave{Foe{0, 100.0f}}}};  // a foe that never comes keeps the wave on
            owner = std::make_unique<BattleWorld>(o);
        }
        test::GameWorld& w = *owner;
        w.Frames(2);
        Player& h = w.hero();
        h.rb->velocity = c.shove;
        if (c.walk != Key::None) w.Down(c.walk);
        const FieldBounds f = MeasureField(w.engine(), w.engine().FindWithTag("Ground"));
        ASSERT_TRUE(f.hasView && f.hasGround);
        for (int i = 0; i < 60 * 12; ++i) {
            w.Frames(1);
            const glm::vec3 p = h.transform().position();
            ASSERT_GE(p.x - 0.4f, f.viewLeft) << "frame " << i;
            ASSERT_LE(p.x + 0.4f, f.viewRight) << "frame " << i;
            ASSERT_LE(p.y + 1.8f, f.viewTop) << "frame " << i;
            ASSERT_GT(p.y, f.groundY - 0.2f) << "frame " << i;
        }
        EXPECT_FALSE(h.onAir);
    }
}

}  // namespace
}  // namespace rw
