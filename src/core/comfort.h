// The player's comfort settings, kept in the stored settings (not in the save record): gentle
// flashes and larger text. And the two pieces of the screen that follow them and the player's
// keys: the HUD's key hints and the texts that grow.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/input.h"

namespace rw {

class Engine;

inline constexpr const char* kReduceFlashesSetting = "reduceFlashes";  // 1: flashes become gentle
inline constexpr const char* kLargeTextSetting = "largeText";          // 1: dialogue and HUD text larger

bool ReduceFlashes(Engine& engine);
bool LargeText(Engine& engine);
// A flash's colour as the player wants it: `flash` itself, or with reduced flashes a tint that
// only leans toward it from `base`.
glm::vec4 FlashColour(Engine& engine, const glm::vec4& base, const glm::vec4& flash);
// How strong a glow or a flash of light is drawn: 1, or less with reduced flashes.
float FlashStrength(Engine& engine);

// A short name of a keyboard key for a small hint ("J", "←", "Esc").
std::string ShortKeyName(Key k);

// A HUD label that names the key of an action: it shows its own text while the action has its
// default key, and the key the player gave it otherwise.
class KeyHint : public Component {
  public:
    std::string key;  // the game's key of the action ("Z" for the sword)

    void Start() override;
    void Update() override;

  private:
    Key logical_ = Key::None;
    Key shown_ = Key::None;
    std::string own_;  // the label's text from the data
};

// A text that grows by `scale` while the larger-text setting is on.
class ComfortText : public Component {
  public:
    float scale = 1.25f;

    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }
    // Sets the size from the setting (the options call it on every text when it changes).
    void Apply();

  private:
    float base_ = 0.0f;
};

// Applies the larger-text setting to every text that follows it.
void ApplyComfortTexts(Engine& engine);

}  // namespace rw
