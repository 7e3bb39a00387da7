// The bot that plays: a player made of code that starts from a fresh save and plays whole careers
// (the story, the village, run after run) through the same keys, buttons and pointer a player
// uses, seeing only what a player sees (positions, health, cooldowns, what the panels show) and
// reacting after a reaction time. It writes what the career came to, and every dead end it met.
//
//   realmwave --headless --bot [--bot-minutes M] [--bot-reaction S] [--bot-report FILE] [--touch]
//
// scripts/bot runs many careers side by side and sums them up (docs/bot.md).
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace rw {

class Game;

struct BotConfig {
    double minutes = 30.0;  // game time the career lasts
    float reaction = 0.3f;  // seconds between seeing something and acting on it
    std::string report;     // the career's figures as JSON; empty: none written
    bool progress = true;   // a progress line on stderr every few minutes of game time
    bool trace = false;     // a line a second: what the bot sees and holds
    std::string name = "Bot";
    std::uint64_t seed = 0;  // the game's seed, written into the report to play the career again
};

// Plays one career on a game whose first scene is built and returns its figures: build, seed,
// minutes, runs, deaths, kills, villageVisits, wavesReached, goldEarned, gold, highestWave, realm,
// firstBossKills [{realm, minute}], softLocks [{kind, run, minute, scene, realm, wave, what}], levels,
// sceneMinutes.
nlohmann::json PlayCareer(Game& game, const BotConfig& config);

// PlayCareer, with the figures printed on stdout (and written to config.report). Returns 0 when the career
// ran its time without a dead end, 3 when it met one (each is in the report), 1 when the report cannot be
// written.
int RunBot(Game& game, const BotConfig& config);

}  // namespace rw
