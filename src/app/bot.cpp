// One career of the bot: the frame loop that feeds its hands into the game, the scene-by-scene
// choice of brain, the watch over scenes that never end, and the career's report.
#include "app/bot.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/bot_parts.h"
#include "app/game.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"

namespace rw {

namespace bot {

// One entry per kind and run is the rule: the scan ignores scene, minute and text, so the same
// kind met again in the same run counts as already noted.
bool Career::Noted(const std::string& kind, int run) const {
    for (const SoftLock& s : softLocks)
        if (s.kind == kind && s.run == run) return true;
    return false;
}

// Callers may report the same trouble frame after frame; only the first report of a kind in a run
// is stored and printed. The figures come from the newest remembered sight, without the reaction
// delay. A dead end met before the first battle carries run 0.
void Senses::SoftLockMet(const std::string& kind, const std::string& what) {
    if (career.Noted(kind, career.runs)) return;
    const Sight& c = memory.Recall(now, 0.0);
    SoftLock lock;
    lock.minute = now / 60.0;
    lock.scene = engine.activeSceneName();
    // Waves are numbered on through the realms, ten to each: wave 10 is realm 0, wave 10, while
    // wave 23 gives wave (22 % 10) + 1 = 3 of realm 22 / 10 = 2.
    lock.wave = c.wave > 0 ? (c.wave - 1) % 10 + 1 : 0;
    lock.realm = c.wave > 0 ? (c.wave - 1) / 10 : 0;
    lock.what = what;
    lock.kind = kind;
    lock.run = career.runs;
    career.softLocks.push_back(lock);
    std::fprintf(stderr, "bot: soft-lock at %.1f min: %s\n", lock.minute, what.c_str());
}

}  // namespace bot

namespace {

using namespace bot;

constexpr double kProgressEvery = 5.0 * 60.0;  // seconds of game time between progress lines

// How long a scene may last before it is a dead end (seconds of game time).
double SceneLimit(int scene) {
    switch (scene) {
        case scenes::kStart:
            return 30.0;
        case scenes::kLoading:
            return 30.0;
        case scenes::kStory:
            return 600.0;
        case scenes::kVillage:
            return 300.0;
        default:
            return 1e9;  // a battle has its own watch
    }
}

// Joins two sources: what the career counted frame by frame, and what the game's own manager holds
// at the end. Without a manager the gold, wave and realm read 0 and the levels are left out.
nlohmann::json Report(const Career& c, const BotConfig& config, bool touch, double minutes) {
    nlohmann::json j;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    j["build"] = touch ? "touch" : "desktop";
    j["seed"] = config.seed;
    j["minutes"] = minutes;
    j["reaction"] = config.reaction;
    j["runs"] = c.runs;
    j["deaths"] = c.deaths;
    j["kills"] = c.kills;
    j["villageVisits"] = c.villageVisits;
    j["wavesReached"] = c.wavesReached;
    j["goldEarned"] = c.goldEarned;
    j["gold"] = gm ? gm->totalGold : 0;
    j["highestWave"] = gm ? gm->highestWave : 0;
    j["realm"] = gm ? gm->circles : 0;
    // Starting from array() writes a career without boss kills as [], where a default json value
    // would come out as null.
    nlohmann::json bosses = nlohmann::json::array();
    for (const auto& [realm, at] : c.firstBossKills) bosses.push_back({{"realm", realm}, {"minute", at}});
    j["firstBossKills"] = bosses;
    nlohmann::json locks = nlohmann::json::array();
    for (const SoftLock& s : c.softLocks)
        locks.push_back({{"kind", s.kind},
                         {"run", s.run},
                         {"minute", s.minute},
                         {"scene", s.scene},
                         {"realm", s.realm},
                         {"wave", s.wave},
                         {"what", s.what}});
    j["softLocks"] = locks;
    j["bought"] = {{"healthPotions", c.healthBought},
                   {"manaPotions", c.manaBought},
                   {"bags", c.bagsBought},
                   {"slots", c.slotsBought}};
    j["drunk"] = {{"healthPotions", c.healthDrunk}, {"manaPotions", c.manaDrunk}};
    j["found"] = {{"healthPotions", c.healthFound}};  // dropped by foes, or the revive's
    j["casts"] = c.casts;
    // These two lists run in step, one entry per battle in the order played, so equal positions
    // mean the same run.
    nlohmann::json entered = nlohmann::json::array();
    nlohmann::json runGold = nlohmann::json::array();
    for (const RunSeen& r : c.runsSeen) {
        entered.push_back(r.realm);
        runGold.push_back(r.gold);
    }
    j["realmsEntered"] = entered;
    j["runGold"] = runGold;
    j["feeShort"] = c.feeShort;
    j["longestAirSeconds"] = c.longestAir;
    if (touch) j["movement"] = gm && gm->controlType == 1 ? "stick" : "buttons";
    const auto& t = c.sceneSeconds;
    j["sceneMinutes"] = {{"start", t[scenes::kStart] / 60.0},
                         {"village", t[scenes::kVillage] / 60.0},
                         {"battle", t[scenes::kBattle] / 60.0},
                         {"loading", t[scenes::kLoading] / 60.0},
                         {"story", t[scenes::kStory] / 60.0}};
    if (gm)
        j["levels"] = {{"str", gm->atk},
                       {"int", gm->mag},
                       {"vit", gm->end},
                       {"dex", gm->dex},
                       {"agi", gm->spe},
                       {"sword", gm->swordLevel},
                       {"bow", gm->bowLevel},
                       {"armour", gm->healthLevel},
                       {"potions", gm->potions},
                       {"manaPotions", gm->mpPotions},
                       {"bag", gm->maxPotions},
                       {"slots", 1 + int(gm->s2unlocked) + int(gm->s3unlocked)},
                       {"skills", gm->equippedSkillsID}};
    return j;
}

}  // namespace

// The order within a frame matters: look at the game, close or open the books on a scene change,
// count what differs from the last frame, remember the sight, let the scene's brain set the hands,
// and only then run the game's frame, which takes those hands as input.
nlohmann::json PlayCareer(Game& game, const BotConfig& config) {
    Engine& engine = game.engine();
    const bool touch = engine.touchBuild;
    Hands hands(engine, touch);
    Memory memory;
    Career career;
    // The unsigned arithmetic wraps and the cast keeps the low 32 bits, so any seed will do: seed
    // 0 starts the generator at 7919. The same seed gives the same sequence of draws.
    std::mt19937 random(static_cast<std::uint32_t>(config.seed * 2654435761u + 7919u));
    Senses senses{engine, hands, memory, career, random, 0.0, 0.3, false, false, {}};
    senses.reaction = config.reaction;
    senses.touch = touch;
    // Half the touch players walk with the stick (odd seeds), half with the arrow buttons.
    senses.stick = touch && config.seed % 2 == 1;
    senses.name = config.name;
    BattleBrain battle;
    VillageBrain village;

    const double limit = config.minutes * 60.0;
    const double start = engine.time.unscaledTime;
    // The -1 values mean "nothing yet": the first known scene counts as a change, no boss count
    // has been taken as a base, and no wave matches the first one seen.
    int scene = -1, bosses = -1, runWave = 0, runGold = 0, lastWave = -1, lastFoes = 0, runRealm = -1;
    // What the shop's counters showed last frame, to count what was bought; and the hero's bag
    // and slots in battle, to count what was drunk and cast.
    struct Counts {
        bool read = false;  // the record is loaded: before that the counters are not the player's
        int potions = 0, mpPotions = 0, bag = 0, slots = 0;
    } shop;
    // The slots here leave out the one the hero starts with, which is harmless because only
    // differences between two readings are used.
    const auto shopNow = [] {
        Counts c;
        if (const GeneralGameManager* gm = GeneralGameManager::gmmInstance; gm && gm->hasLoaded) {
            c = {true, gm->potions, gm->mpPotions, gm->bagLevel, int(gm->s2unlocked) + int(gm->s3unlocked)};
        }
        return c;
    };
    Sight last;
    bool deathShown = false;
    double runSince = 0.0, sceneSince = 0.0, nextProgress = kProgressEvery, nextTap = 0.5, nextTrace = 0.0;
    bool quit = false;
    while (!quit) {
        const double now = engine.time.unscaledTime - start;
        if (now >= limit) break;
        senses.now = now;
        Sight sight = Look(engine, now);
        const int here = sight.scene;
        if (here != scene) {
            // Closing the old run comes before opening the new one, since the opening block sets
            // the wave and gold back to zero.
            if (scene == scenes::kBattle) {
                career.wavesReached.push_back(runWave);
                career.goldEarned += runGold;
                career.runsSeen.push_back({std::max(0, runRealm), runWave, runGold, (now - runSince) / 60.0});
            }
            if (here == scenes::kBattle) {
                // Counted on entry, so every dead end met in this battle carries its run number,
                // starting from 1.
                ++career.runs;
                battle.NewRun();
                runWave = 0;
                runGold = 0;
                // The realm chosen at the portal: the first wave the run starts at.
                const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
                // An entry wave of 21 gives realm 2. With no manager or no entry wave set, the run
                // counts as realm 0.
                runRealm = gm && gm->enterWave > 0 ? (gm->enterWave - 1) / 10 : 0;
                runSince = now;
                deathShown = false;
                // Drops the last frame of the previous run; otherwise a bag refilled in the
                // village would look like potions found in battle.
                last = Sight();
            }
            if (here == scenes::kVillage) {
                village.NewVisit();
                ++career.villageVisits;
            }
            // A fresh base on each scene change keeps potions drunk or found in battle out of the
            // shop's figures.
            shop = shopNow();
            // Sights of the old scene must not reach the new scene's brain as its delayed view.
            // This frame's sight is remembered further down, before anything recalls one.
            memory.Forget();
            scene = here;
            sceneSince = now;
        }
        if (here == scenes::kBattle) {
            // A foe fewer in the same wave is a foe killed.
            if (sight.wave == lastWave && sight.foesLeft < lastFoes)
                career.kills += lastFoes - sight.foesLeft;
            // Updated on every battle frame, so a new wave only sets a new base: 7 foes falling to
            // 3 in one wave adds 4 kills, while a different wave number adds none.
            lastWave = sight.wave;
            lastFoes = sight.foesLeft;
            // The wave fought: between waves the number is the next one's, not yet reached.
            if (!sight.countingDown) runWave = std::max(runWave, sight.wave);
            // The highest figure seen stands, even if the displayed gold later drops back.
            runGold = std::max(runGold, sight.runGold);
            // Only the change from alive to dead counts, so a death shown for many frames is one
            // death, and dying again after a revive is another.
            if (sight.dead && !deathShown) ++career.deaths;
            deathShown = sight.dead;
            // Both frames need a hero, or a missing one could make the bag seem emptied or filled.
            // The sign of the change tells the cause: 5 to 4 is one drunk, 4 to 5 one found. Both
            // within a single frame cancel out.
            if (sight.hero && last.hero) {
                career.healthDrunk += std::max(0, last.potions - sight.potions);
                career.manaDrunk += std::max(0, last.mpPotions - sight.mpPotions);
                career.healthFound += std::max(0, sight.potions - last.potions);
                for (std::size_t i = 0; i < 3; ++i) {
                    const int id = sight.skillId[i];
                    // A cast shows as a cooldown going from zero to above zero. Requiring the same
                    // id in the slot keeps a swapped skill from counting, and the range keeps an
                    // empty slot's id from being used as an index.
                    if (id >= 0 && id < 10 && id == last.skillId[i] && last.skillCD[i] <= 0.0f &&
                        sight.skillCD[i] > 0.0f)
                        ++career.casts[static_cast<std::size_t>(id)];
                }
            }
            last = sight;
        }
        if (here == scenes::kVillage) {
            const Counts c = shopNow();
            // If the record loads while the bot stands in the village, the counters jump from 0 to
            // the stored stock; needing both readings keeps that jump from counting as purchases.
            if (c.read && shop.read) {
                career.healthBought += std::max(0, c.potions - shop.potions);
                career.manaBought += std::max(0, c.mpPotions - shop.mpPotions);
                career.bagsBought += std::max(0, c.bag - shop.bag);
                career.slotsBought += std::max(0, c.slots - shop.slots);
            }
            shop = c;
        }
        // Bosses beaten before the career began (a stored save) are not its first kills.
        if (const GeneralGameManager* gm = GeneralGameManager::gmmInstance; gm && gm->hasLoaded && bosses < 0)
            bosses = gm->nBossesDefeated;
        if (const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
            gm && bosses >= 0 && gm->nBossesDefeated > bosses) {
            // A count that jumps from 2 to 4 records bosses 2 and 3 at the same minute. The number
            // written is zero-based, so the first boss is realm 0.
            for (int b = bosses; b < gm->nBossesDefeated; ++b)
                career.firstBossKills.push_back({b, now / 60.0});
            bosses = gm->nBossesDefeated;
        }
        // The sight is moved away here, so code below must use the scene number or recall from
        // memory, never this variable.
        memory.Remember(std::move(sight));
        if (here >= 0 && here < static_cast<int>(career.sceneSeconds.size()))
            career.sceneSeconds[static_cast<std::size_t>(here)] += engine.time.unscaledDeltaTime;

        if (now - sceneSince > SceneLimit(here)) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s: the scene has not moved on in %.0f s",
                          engine.activeSceneName().c_str(), SceneLimit(here));
            senses.SoftLockMet("scene", buf);
            // Restarting the clock delays the next report by a whole limit rather than one frame;
            // the career itself plays on.
            sceneSince = now;
        }
        switch (here) {
            case scenes::kStart:
                if (now >= nextTap) {
                    if (touch)
                        hands.TapScreen();
                    else
                        hands.TapKey(Key::Space);
                    nextTap = now + 2.0;
                }
                break;
            case scenes::kBattle:
                battle.Think(senses);
                break;
            case scenes::kVillage:
                village.Think(senses);
                break;
            case scenes::kStory:
                // The dialogue is seen a reaction time late, so the next click waits just as long,
                // until the effect of this one can be seen. The tap timer is shared with the start
                // scene, whose last tap can hold back the first click here.
                if (const Sight& p = memory.Recall(now, config.reaction); p.dialogue && now >= nextTap) {
                    hands.Click(p.dialogueNav);
                    nextTap = now + config.reaction;
                }
                break;
            default:
                // Loading and unknown scenes have no brain, so everything is released rather than
                // held on into the next scene.
                hands.LetGoAll();
                break;
        }
        if (config.trace && now >= nextTrace) {
            const Sight& c = memory.Recall(now, 0.0);
            std::string held;
            // Each letter stands for the control at the same index, so a new control needs its
            // letter at the matching place in the string.
            for (std::size_t i = 0; i < kControls; ++i)
                if (hands.Held(static_cast<Control>(i))) held += "LRZXCasd"[i];
            std::fprintf(
                stderr, "bot: %7.1f s scene %d wave %d foes %d hero (%.1f, %.1f) hp %.0f/%.0f held [%s]", now,
                here, c.wave, c.foesLeft, c.heroPos.x, c.heroPos.y, c.hp, c.maxHp, held.c_str());
            for (const FoeSeen& f : c.foes)
                std::fprintf(stderr, " %d@(%.1f,%.1f)", f.health, f.pos.x, f.pos.y);
            std::fprintf(stderr, "\n");
            nextTrace = now + 1.0;
        }
        if (config.progress && now >= nextProgress) {
            const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
            std::fprintf(stderr,
                         "bot: %.0f/%.0f min, %d runs, %d deaths, best wave %d, gold %d, %zu soft-locks\n",
                         now / 60.0, config.minutes, career.runs, career.deaths, gm ? gm->highestWave : 0,
                         gm ? gm->totalGold : 0, career.softLocks.size());
            // Stepping from the due time, not from now, keeps the lines on multiples of five
            // minutes without drift.
            nextProgress += kProgressEvery;
        }
        quit = !game.Frame([&](Input& in) { hands.Apply(in, now); });
    }
    // Measured again because the last frame moved the clock after now was taken. It falls short of
    // the configured minutes when the game ended early.
    const double played = (engine.time.unscaledTime - start) / 60.0;
    // A battle still running at the end gets no scene change to close it, so the same three
    // records are made here; keep the two places alike.
    if (scene == scenes::kBattle) {
        career.wavesReached.push_back(runWave);
        career.goldEarned += runGold;
        career.runsSeen.push_back(
            {std::max(0, runRealm), runWave, runGold, (played * 60.0 - runSince) / 60.0});
    }
    return Report(career, config, touch, played);
}

// The report goes to stdout on one line before the file is tried, so the figures survive a file
// that cannot be written. That failure returns 1 even when dead ends were met.
int RunBot(Game& game, const BotConfig& config) {
    const nlohmann::json report = PlayCareer(game, config);
    std::printf("%s\n", report.dump().c_str());
    if (!config.report.empty()) {
        std::ofstream out(config.report, std::ios::binary | std::ios::trunc);
        out << report.dump(1) << "\n";
        // A failed open leaves the stream in a failed state, so this one test after writing covers
        // it too.
        if (!out) {
            std::fprintf(stderr, "realmwave: cannot write %s\n", config.report.c_str());
            return 1;
        }
    }
    return report["softLocks"].empty() ? 0 : 3;
}

}  // namespace rw
