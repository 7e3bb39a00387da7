// The boss name table, one per battle scene: entry r of each list names the boss of realm r, in
// English and in Portuguese, for the HUD's boss panel. The bosses themselves are enemies.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

class UIManager;

class Boss : public Component {
  public:
    Ref<UIManager> ui;
    std::vector<std::string> bossNames;
    std::vector<std::string> bossNamesPT;
    std::vector<glm::vec4> bossColors;

    void Awake() override;
};

}  // namespace rw
