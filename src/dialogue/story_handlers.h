// The story scene's two helpers: the fade from black and the punctuation marks above the hero.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/reflect.h"

namespace rw {

namespace ui {
class Image;
}

// Fades an image from opaque to transparent over kFadeSeconds of game time.
class TimeEventHandler : public Component {
  public:
    static constexpr float kFadeSeconds = 2.5f;

    Ref<ui::Image> darkScreen;  // a full-screen black image, shown on the first frame when set

    void Start() override;
    // Starts FadeScreen on `image`; `alpha` and `rate` are kept for the bindings and not used.
    void StartFade(ui::Image* image, float alpha, float rate);
    Routine FadeScreen(Ref<ui::Image> image, float alpha, float rate);
};

// Shows "!", "?" and "..." marks: a copy of the matching template at its place, for one second.
class PunctuationsHandler : public Component {
  public:
    static constexpr float kMarkSeconds = 1.0f;

    TemplateRef exclamation, interrogation, ellipsis;
    glm::vec3 exclamationPos{0.0f}, interrogationPos{0.0f}, ellipsisPos{0.0f};

    void ShowExclamation() { Show(exclamation, exclamationPos); }
    void ShowInterrogation() { Show(interrogation, interrogationPos); }
    void ShowEllipsis() { Show(ellipsis, ellipsisPos); }

  private:
    void Show(const TemplateRef& mark, const glm::vec3& position);
};

}  // namespace rw
