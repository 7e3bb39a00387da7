// The shipped realms 1 to 9 as the battle scene holds them: ten waves each, growing in count and
// mix, and a tenth wave that is the realm's boss alone.
#include <gtest/gtest.h>

#include <set>

#include "battle/level_manager.h"
#include "core/general_game_manager.h"
#include "enemies/enemy.h"
#include "test_support.h"

namespace rw {
namespace {

// Loads the shipped data set, runs the battle scene for one frame and then walks the object tree
// held by the level manager: realm, wave, holder, and the holder's first child as the foe's body.
// Nothing is fought; only the layout is checked. Bosses are told by the enemy type, while the mix
// of a wave is the number of different holder names, so renaming holders in the data changes what
// the mix check sees.
constexpr int kBossType = 3;

// Gives null both when there is no body and when the body has no Enemy, so callers assert on the
// result before reading the type.
const Enemy* FoeOf(const GameObject& holder) {
    const GameObject* body = holder.Child(0);
    return body ? body->GetComponent<Enemy>() : nullptr;
}

TEST(RealmContent, RealmsOneToNineHaveTenWavesGrowingInCountAndMixThenOneBoss) {
    DataErrors errors;
    auto data = std::make_shared<DataSet>();
    ASSERT_TRUE(data->Load(test::GameDataDir(), errors)) << errors.Joined();
    test::TestGame game(data);
    ASSERT_TRUE(game.engine->StartScene(scenes::kBattle));
    game.Frames(1);
    const LevelManager* lm = game.engine->FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    // Realm 0 is counted here but not walked: the loop starts at 1.
    ASSERT_EQ(lm->realms.size(), 10u);
    for (int r = 1; r <= 9; ++r) {
        SCOPED_TRACE(testing::Message() << "realm " << r);
        const GameObject* realm = lm->realms[r].get();
        ASSERT_NE(realm, nullptr);
        const auto& waves = realm->children();
        ASSERT_EQ(waves.size(), 10u);
        std::size_t lastCount = 0, firstKinds = 0, lastKinds = 0;
        for (int k = 0; k < 9; ++k) {
            SCOPED_TRACE(testing::Message() << "wave " << k + 1);
            const auto& holders = waves[k]->children();
            EXPECT_GE(holders.size(), lastCount) << "a wave holds no fewer foes than the one before";
            lastCount = holders.size();
            std::set<std::string> kinds;
            for (const GameObject* h : holders) {
                const Enemy* e = FoeOf(*h);
                ASSERT_NE(e, nullptr) << h->name;
                EXPECT_NE(e->type, kBossType) << h->name << ": a boss before the tenth wave";
                kinds.insert(h->name);
            }
            (k == 0 ? firstKinds : lastKinds) = kinds.size();
        }
        // lastCount is the ninth wave's here. Neighbouring waves may tie, but the ninth must hold
        // more than the first.
        EXPECT_GT(lastCount, waves[0]->children().size());
        EXPECT_GT(lastKinds, firstKinds) << "the mix grows";
        EXPECT_GE(lastKinds, 4u);
        const auto& boss = waves[9]->children();
        ASSERT_EQ(boss.size(), 1u);
        const Enemy* e = FoeOf(*boss[0]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, kBossType);
    }
}

}  // namespace
}  // namespace rw
