#include "village/renderer_option.h"

#include "platform/engine.h"
#include "platform/renderer_setting.h"
#include "platform/settings.h"
#include "platform/ui/graphics.h"
#include "village/start_ui.h"

namespace rw {

RW_COMPONENT(RendererOption) {
    RW_FIELD(autoButton);
    RW_FIELD(gpuButton);
    RW_FIELD(softwareButton);
    RW_FIELD(selectedColor);
    RW_OP(SetRenderer);
}

void RendererOption::Start() {
    if (const StartUI* village = engine().FindObjectOfType<StartUI>()) selectedColor = village->selecColor;
    std::string ignored;  // a bad stored value is the start-up's to report; the switch shows auto
    chosen_ = StoredRenderer(&engine().settings(), ignored);
}

void RendererOption::SetRenderer(const std::string& name) {
    if (!IsRendererName(name)) return;
    // The shown choice follows the store: a write that failed leaves the old one standing.
    if (engine().settings().Set(kRendererSetting, name)) chosen_ = name;
}

void RendererOption::Update() {
    const Ref<ui::Button>* buttons[] = {&autoButton, &gpuButton, &softwareButton};
    for (std::size_t i = 0; i < kRendererNames.size(); ++i) {
        if (!*buttons[i]) continue;
        if (auto* image = (*buttons[i])->gameObject().GetComponent<ui::Graphic>())
            image->SetColor(chosen_ == kRendererNames[i] ? selectedColor : glm::vec4(1.0f));
    }
}

}  // namespace rw
