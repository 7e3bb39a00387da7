// The renderer switch of the options: auto, GPU or software. The choice goes to the stored
// settings and is used from the next start, since the window is made once, before any scene, with
// the flags of the renderer that draws it; the panel says so under the buttons.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/controls.h"

namespace rw {

class RendererOption : public Component {
  public:
    // In the order of the renderer names: auto, gpu, software.
    Ref<ui::Button> autoButton, gpuButton, softwareButton;
    // The tint of the chosen button: the village's own selection colour when it has one.
    glm::vec4 selectedColor{1.0f, 0.85f, 0.35f, 1.0f};

    void Start() override;
    void Update() override;
    // Stores `name` ("auto", "gpu" or "software") for the next start; anything else does nothing.
    void SetRenderer(const std::string& name);
    // What the next start will use.
    const std::string& chosen() const { return chosen_; }

  private:
    std::string chosen_;
};

}  // namespace rw
