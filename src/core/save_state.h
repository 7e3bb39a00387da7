// The save record: everything the player keeps between sessions, in the order its fields are
// written to the stored text. A new record carries the defaults below.
#pragma once

#include <optional>
#include <string>

#include "platform/reflect.h"

namespace rw {

struct SaveState {
    std::optional<std::string> name;  // absent: no element in the stored text
    int totalGold = 0;
    int potions = 0;
    int mpPotions = 0;
    int swordLevel = 0;
    int healthLevel = 0;
    int bowLevel = 0;
    int atk = 1;
    int mag = 1;
    int end = 1;
    int dex = 1;
    int spe = 1;
    int maxPotions = 5;
    int highestWave = 0;
    int highestAbyssWave = 0;
    int portalLevel = 0;
    int circles = 0;
    int enterWave = 0;
    int bagLevel = 1;  // as the game state starts it: the first bigger bag is paid for
    bool buyedTeleport = false;
    int equippedSkill1 = 10;  // 10 = empty slot
    int equippedSkill2 = 10;
    int equippedSkill3 = 10;
    bool s2unlocked = false;
    bool s3unlocked = false;
    bool firstTime = true;
    bool enteredPortal = false;
    bool diedOnce = false;
    bool talkWithSmith = false;
    bool talkWithSage = false;
    bool talkWithShop = false;
    bool diedTo1Boss = false;
    bool defeated1Boss = false;
    bool defeated10Boss = false;
    int nBossesDefeated = 0;
    int systemLanguage = 0;
    int controlType = 0;
    bool bgmMuted = false;
    bool sfxMuted = false;
    bool isDevBuild = false;  // never written by the game
    bool paused = false;      // never written by the game

    bool operator==(const SaveState&) const = default;
};

// Visits every field of the record in stored order as (element name, member pointer). The one list
// the writer, the reader, the tools and the reflection all walk, so they cannot drift apart.
template <class Visitor>
void ForEachSaveField(Visitor&& v) {
    v("name", &SaveState::name);
    v("totalGold", &SaveState::totalGold);
    v("potions", &SaveState::potions);
    v("mpPotions", &SaveState::mpPotions);
    v("swordLevel", &SaveState::swordLevel);
    v("healthLevel", &SaveState::healthLevel);
    v("bowLevel", &SaveState::bowLevel);
    v("atk", &SaveState::atk);
    v("mag", &SaveState::mag);
    v("end", &SaveState::end);
    v("dex", &SaveState::dex);
    v("spe", &SaveState::spe);
    v("maxPotions", &SaveState::maxPotions);
    v("highestWave", &SaveState::highestWave);
    v("highestAbyssWave", &SaveState::highestAbyssWave);
    v("portalLevel", &SaveState::portalLevel);
    v("circles", &SaveState::circles);
    v("enterWave", &SaveState::enterWave);
    v("bagLevel", &SaveState::bagLevel);
    v("buyedTeleport", &SaveState::buyedTeleport);
    v("equippedSkill1", &SaveState::equippedSkill1);
    v("equippedSkill2", &SaveState::equippedSkill2);
    v("equippedSkill3", &SaveState::equippedSkill3);
    v("s2unlocked", &SaveState::s2unlocked);
    v("s3unlocked", &SaveState::s3unlocked);
    v("firstTime", &SaveState::firstTime);
    v("enteredPortal", &SaveState::enteredPortal);
    v("diedOnce", &SaveState::diedOnce);
    v("talkWithSmith", &SaveState::talkWithSmith);
    v("talkWithSage", &SaveState::talkWithSage);
    v("talkWithShop", &SaveState::talkWithShop);
    v("diedTo1Boss", &SaveState::diedTo1Boss);
    v("defeated1Boss", &SaveState::defeated1Boss);
    v("defeated10Boss", &SaveState::defeated10Boss);
    v("nBossesDefeated", &SaveState::nBossesDefeated);
    v("systemLanguage", &SaveState::systemLanguage);
    v("controlType", &SaveState::controlType);
    v("bgmMuted", &SaveState::bgmMuted);
    v("sfxMuted", &SaveState::sfxMuted);
    v("isDevBuild", &SaveState::isDevBuild);
    v("paused", &SaveState::paused);
}

// An absent name reads and writes as JSON null in dumps and data.
template <>
struct Codec<std::optional<std::string>> {
    static bool Read(const Json& j, std::optional<std::string>& out, DecodeContext& ctx,
                     const std::string& path) {
        if (IsNull(j)) {
            out.reset();
            return true;
        }
        std::string s;
        if (!Codec<std::string>::Read(j, s, ctx, path)) return false;
        out = std::move(s);
        return true;
    }
    static void Write(const std::optional<std::string>& v, Json& out) {
        if (v) {
            Codec<std::string>::Write(*v, out);
        } else {
            WriteNull(out);
        }
    }
    static std::string Name() { return "a string or null"; }
};

}  // namespace rw
