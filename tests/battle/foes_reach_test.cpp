// No foe stays unable to reach the hero while the hero is reachable. Each realm's ten waves are
// played from the portal's start against a hero who holds his ground on the field (kept alive):
// he strikes the foe that stands at him and shoots at the ones that keep their distance, pushing
// them away as his sword and arrows do. Every foe let in must come within its reach of him and
// come back to it, within a bound, until it falls; nobody may rest on another's head; and every
// wave must end.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "battle/field_bounds.h"
#include "enemies/enemy.h"
#include "game_world.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"

namespace rw {
namespace {

constexpr float kBound = 12.0f;        // seconds a foe may go without coming nearer or into reach
constexpr float kNearer = 0.25f;       // this much nearer counts as coming on
constexpr float kSwordReach = 2.0f;    // the hero strikes foes this near
constexpr float kSwordEvery = 0.4f;    // seconds between his blows
constexpr float kArrowEvery = 0.7f;    // and between his arrows at the far ones
constexpr float kRangedEdge = 7.5f;    // a ranged foe fires from inside this
constexpr float kWaveLongest = 90.0f;  // seconds a wave may take
constexpr float kViewEdge = 8.8f;      // the camera shows the field to here on either side
constexpr float kAbove = 0.3f;         // feet this far over the ground line stand on something
constexpr float kStill = 0.3f;         // and at rest there, not rising or falling
constexpr float kLongestAloft = 2.0f;  // seconds anyone may rest so

struct Run : test::GameWorld {
    Run(int realm, float heroX) : GameWorld(GameData()) {
        ComeFromTheVillage();
        gm->lastScene = scenes::kVillage;
        gm->enterWave = realm * LevelManager::kWavesPerRealm;
        gm->highestWave = realm * LevelManager::kWavesPerRealm;
        gm->potions = 3;
        EXPECT_TRUE(engine().StartScene(scenes::kBattle));
        Frames(2);
        hero().transform().SetPosition(glm::vec3(heroX, hero().transform().position().y, 0.0f));
        Frames(1);
    }
};

struct Track {
    float best = 1e9f;  // nearest it has come since it last came on
    float lastOnward = 0.0f;
    float aloft = 0.0f;  // seconds resting above the ground line
};

// Within its reach of the hero; a ranged foe waiting in line fires from where it stands, so in the
// view it reaches him too.
bool InReach(const Enemy& e, float d) {
    if (e.type == Enemy::kRanged) {
        const float x = std::fabs(e.transform().position().x);
        const bool waiting = e.touchingEnemy && !e.otherEnemyInverseToPlayer;
        return (d <= e.atkDist + kNearer && x <= kRangedEdge) || (waiting && x <= kViewEdge);
    }
    return d <= std::max(e.atkDist, kSwordReach) + kNearer;
}

std::string Describe(const Enemy& e, float d) {
    std::ostringstream s;
    const glm::vec3 p = e.transform().position();
    const Body* b = const_cast<Enemy&>(e).GetRigidbody();
    s << e.gameObject().Path() << " at (" << p.x << ", " << p.y << ") distance " << d << " reach "
      << e.atkDist << " type " << e.type << " state " << (e.anim ? e.anim->state : "-") << " moving "
      << e.moving << " canMove " << e.canMove << " attacking " << e.attacking << " touchingEnemy "
      << e.touchingEnemy << " listed " << e.collidingEnemies.size() << " inverse "
      << e.otherEnemyInverseToPlayer << " kinematic " << (b && b->isKinematic) << " frozen " << e.frozen;
    return s.str();
}

// Plays the realm; returns what went wrong, or "" when every wave ended with every foe coming on.
std::string PlayRealm(int realm, float heroX) {
    Run w(realm, heroX);
    std::map<const Enemy*, Track> tracks;
    float now = 0.0f, nextSword = 0.0f, nextArrow = 0.0f, waveStart = 0.0f, heroAloft = 0.0f;
    const float ground = MeasureField(w.engine(), w.engine().FindWithTag("Ground")).groundY;
    int wave = w.level().AbsoluteWave();
    const int lastWave = (realm + 1) * LevelManager::kWavesPerRealm;
    while (w.engine().time.timeScale > 0.0f) {
        w.Frames(1);
        now += test::GameWorld::kDt;
        Player& h = w.hero();
        h.curHealth = h.maxHealth = 1e9f;  // no blow of any realm fells him
        if (w.level().countingDown) w.level().skipWait = true;
        if (w.level().AbsoluteWave() != wave) {
            wave = w.level().AbsoluteWave();
            waveStart = now;
            if (wave > lastWave) break;
        }
        if (now - waveStart > kWaveLongest) return "wave " + std::to_string(wave) + " never ended";
        const glm::vec3 hp = h.transform().position();
        heroAloft = hp.y - ground > kAbove && std::fabs(h.rb->velocity.y) < kStill
                        ? heroAloft + test::GameWorld::kDt
                        : 0.0f;
        if (heroAloft > kLongestAloft)
            return "wave " + std::to_string(wave) + ": the hero rests above the ground line at x " +
                   std::to_string(hp.x);
        Enemy* nearest = nullptr;
        Enemy* farthest = nullptr;
        float nd = 1e9f, fd = 0.0f;
        for (Enemy* e : w.engine().FindObjectsOfType<Enemy>()) {
            const Body* b = e->GetRigidbody();
            if (e->dead || (!e->created && e->createdNormaly) || !b || b->isKinematic) continue;
            const glm::vec3 p = e->transform().position();
            const float d = glm::length(glm::vec2(p.x - hp.x, p.y - hp.y));
            Track& t = tracks[e];
            // Nobody rests on a head for long: foes keep to the ground line.
            t.aloft = p.y - ground > kAbove && std::fabs(b->velocity.y) < kStill
                          ? t.aloft + test::GameWorld::kDt
                          : 0.0f;
            if (t.aloft > kLongestAloft)
                return "wave " + std::to_string(wave) + ": " + Describe(*e, d) +
                       " rests above the ground line";
            if (t.best > 1e8f) t.lastOnward = now;
            if (InReach(*e, d) || d < t.best - kNearer || e->attacking) {
                t.best = d;
                t.lastOnward = now;
            }
            if (now - t.lastOnward > kBound)
                return "wave " + std::to_string(wave) + ": " + Describe(*e, d) + " came no nearer for " +
                       std::to_string(kBound) + " s";
            if (d <= kSwordReach && d < nd) nearest = e, nd = d;
            // He shoots at what he sees, as a player does.
            if (d > kSwordReach && d > fd && std::fabs(p.x) < kViewEdge) farthest = e, fd = d;
        }
        // His blows and arrows: each takes a part of the foe's health and pushes it away from him.
        auto strike = [&](Enemy& e, float push) {
            const float away = e.transform().position().x > hp.x ? push : -push;
            e.TakeDamage(std::max(1, e.totalHealth / 4), glm::vec2(away, 0.0f));
        };
        if (nearest && now >= nextSword) {
            strike(*nearest, 0.25f);
            nextSword = now + kSwordEvery;
        }
        if (farthest && now >= nextArrow) {
            strike(*farthest, 0.5f);
            nextArrow = now + kArrowEvery;
        }
    }
    if (wave <= lastWave)
        return "the run stopped at wave " + std::to_string(wave) + " after " + std::to_string(now) + " s";
    return "";
}

class FoesReach : public testing::TestWithParam<int> {};

TEST_P(FoesReach, EveryFoeOfTheRealmComesToTheHeroAndEveryWaveEnds) {
    const std::string fault = PlayRealm(GetParam(), 0.0f);
    EXPECT_EQ(fault, "") << "realm " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Realms, FoesReach, testing::Range(0, 10));

// The hero near an edge: the foes from his side come in past him, the others the whole way.
TEST(FoesReachAtTheEdge, EveryFoeOfTheFirstRealmComesToAHeroNearTheLeftEdge) {
    EXPECT_EQ(PlayRealm(0, -7.5f), "");
}

}  // namespace
}  // namespace rw
