// The naming panel of the village: the player names the hero, which opens the portal.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class GeneralGameManager;

class NameTransfer : public Component {
  public:
    static constexpr int kLongestName = 20;  // characters

    Ref<GeneralGameManager> gm;
    Ref<GameObject> inputPanel;
    std::string name_;
    Ref<GameObject> inputField;  // an object inside the text input (its grandparent)
    Ref<ui::Text> textDisplay;
    Ref<ui::Text> hintText;  // says why a name was refused

    void Start() override;
    void Update() override;
    void ShowInputPanel();
    void StoreName();

    // The name as it is kept: trimmed of surrounding white space. Empty when it cannot be a name
    // (nothing but white space, longer than kLongestName, control characters, broken text).
    static std::string CleanName(const std::string& typed);

  private:
    ui::InputField* TextInput() const;
    void SetPortalUsable(bool usable);
};

}  // namespace rw
