// The save record: everything the player keeps between sessions, in the order its fields are
// written to the stored text. A new record carries the defaults of RW_SAVE_RECORD.
#pragma once

#include <optional>
#include <string>

#include "platform/reflect.h"

namespace rw {

// Every value of the save record, once, in the order its fields are written to the stored text:
// X(type, name, default, kept), where `kept` says how the game state holds it:
//   Shared  under the same name in GeneralGameManager, copied as it stands by Save and Load
//   Own     copied by Save and Load in a way of their own (the name may be absent, the potion bag
//           has a least size, the skill slots are a list there, the language selects the locale)
//   Never   never written by the game
// The record's members, its field list (the writer, the reader, the tools and the reflection all
// walk it) and the values the game state shares with it are all made from this one list.
#define RW_SAVE_RECORD(X)                                                            \
    X(std::optional<std::string>, name, std::nullopt, Own)                           \
    X(int, totalGold, 0, Shared)                                                     \
    X(int, potions, 0, Shared)                                                       \
    X(int, mpPotions, 0, Shared)                                                     \
    X(int, swordLevel, 0, Shared)                                                    \
    X(int, healthLevel, 0, Shared)                                                   \
    X(int, bowLevel, 0, Shared)                                                      \
    X(int, atk, 1, Shared)                                                           \
    X(int, mag, 1, Shared)                                                           \
    X(int, end, 1, Shared)                                                           \
    X(int, dex, 1, Shared)                                                           \
    X(int, spe, 1, Shared)                                                           \
    X(int, maxPotions, 5, Own)                                                       \
    X(int, highestWave, 0, Shared)                                                   \
    X(int, highestAbyssWave, 0, Shared)                                              \
    X(int, portalLevel, 0, Shared)                                                   \
    X(int, circles, 0, Shared)                                                       \
    X(int, enterWave, 0, Shared)                                                     \
    X(int, bagLevel, 1, Shared) /* as the game state starts it; Load reads 0 as 1 */ \
    X(bool, buyedTeleport, false, Shared)                                            \
    X(int, equippedSkill1, 10, Own) /* 10 = empty slot */                            \
    X(int, equippedSkill2, 10, Own)                                                  \
    X(int, equippedSkill3, 10, Own)                                                  \
    X(bool, s2unlocked, false, Shared)                                               \
    X(bool, s3unlocked, false, Shared)                                               \
    X(bool, firstTime, true, Shared)                                                 \
    X(bool, enteredPortal, false, Shared)                                            \
    X(bool, diedOnce, false, Shared)                                                 \
    X(bool, talkWithSmith, false, Shared)                                            \
    X(bool, talkWithSage, false, Shared)                                             \
    X(bool, talkWithShop, false, Shared)                                             \
    X(bool, diedTo1Boss, false, Shared)                                              \
    X(bool, defeated1Boss, false, Shared)                                            \
    X(bool, defeated10Boss, false, Shared)                                           \
    X(int, nBossesDefeated, 0, Shared)                                               \
    X(int, systemLanguage, 0, Own)                                                   \
    X(int, controlType, 0, Shared)                                                   \
    X(bool, bgmMuted, false, Shared)                                                 \
    X(bool, sfxMuted, false, Shared)                                                 \
    X(bool, isDevBuild, false, Never)                                                \
    X(bool, paused, false, Never)

struct SaveState {
#define RW_SAVE_MEMBER(type, field, value, kept) type field = value;
    RW_SAVE_RECORD(RW_SAVE_MEMBER)
#undef RW_SAVE_MEMBER

    bool operator==(const SaveState&) const = default;
};

// Visits every field of the record in stored order as (element name, member pointer).
template <class Visitor>
void ForEachSaveField(Visitor&& v) {
#define RW_SAVE_VISIT(type, field, value, kept) v(#field, &SaveState::field);
    RW_SAVE_RECORD(RW_SAVE_VISIT)
#undef RW_SAVE_VISIT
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
