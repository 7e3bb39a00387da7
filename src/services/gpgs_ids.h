// The ids of the game's achievements and of its leaderboard, as the game-services registration
// issued them. The local provider keeps its records in the stored settings under these ids.
#pragma once

namespace rw::GPGSIds {

inline constexpr const char* achievement_one_down = "achievement_one_down";
inline constexpr const char* achievement_well_equipped = "achievement_well_equipped";
inline constexpr const char* achievement_skillful = "achievement_skillful";
inline constexpr const char* achievement_hero_of_the_abyss = "achievement_hero_of_the_abyss";
inline constexpr const char* achievement_tenth_realm = "achievement_tenth_realm";
inline constexpr const char* leaderboard_highest_abyss_wave = "leaderboard_highest_abyss_wave";

// Every achievement, in the order the achievements screen lists them.
inline constexpr const char* kAchievements[] = {achievement_one_down, achievement_well_equipped,
                                                achievement_skillful, achievement_hero_of_the_abyss,
                                                achievement_tenth_realm};

}  // namespace rw::GPGSIds
