// The player's keys: a key given to an action stands for it, the action's old key for nothing,
// and the bindings come back from the stored settings.
#include <gtest/gtest.h>

#include "platform/key_bindings.h"
#include "platform/settings.h"

namespace rw {
namespace {

TEST(KeyBindingsTest, AMovedActionAnswersItsNewKeyOnly) {
    KeyBindings b;
    EXPECT_TRUE(b.IsDefault());
    EXPECT_EQ(b.Logical(Key::Z), Key::Z);
    b.Bind(Key::Z, Key::J);  // the sword on J
    EXPECT_EQ(b.Logical(Key::J), Key::Z);
    EXPECT_EQ(b.Logical(Key::Z), Key::None) << "the old key no longer swings";
    EXPECT_EQ(b.PhysicalOf(Key::Z), Key::J);
    b.Bind(Key::Z, Key::K);  // moved again: J is free
    EXPECT_EQ(b.Logical(Key::J), Key::None);
    EXPECT_EQ(b.PhysicalOf(Key::Z), Key::K);

    KeyBindings::KeyStates held{};
    held[static_cast<std::size_t>(Key::K)] = true;
    held[static_cast<std::size_t>(Key::X)] = true;
    const KeyBindings::KeyStates game = b.Held(held);
    EXPECT_TRUE(game[static_cast<std::size_t>(Key::Z)]);
    EXPECT_TRUE(game[static_cast<std::size_t>(Key::X)]) << "a key nobody moved stays itself";
    EXPECT_FALSE(game[static_cast<std::size_t>(Key::K)]);

    b.Reset();
    EXPECT_TRUE(b.IsDefault());
}

TEST(KeyBindingsTest, TheStoredKeysComeBackAndABadValueIsLeftOut) {
    MemorySettings store;
    store.Set(KeyBindings::SettingKey(Key::Z), "J");
    store.Set(KeyBindings::SettingKey(Key::LeftArrow), "Q");
    store.Set(KeyBindings::SettingKey(Key::X), "NoSuchKey");
    store.Set("bindings", "not one of ours");
    KeyBindings b;
    b.Load(store);
    EXPECT_EQ(b.PhysicalOf(Key::Z), Key::J);
    EXPECT_EQ(b.PhysicalOf(Key::LeftArrow), Key::Q);
    EXPECT_EQ(b.PhysicalOf(Key::X), Key::X);
    EXPECT_EQ(store.GetString("bind.Z"), "J");
}

}  // namespace
}  // namespace rw
