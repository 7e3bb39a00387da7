#include "dialogue/story_handlers.h"

#include "platform/engine.h"
#include "platform/ui/graphics.h"

namespace rw {

void TimeEventHandler::Start() {
    if (ui::Image* image = darkScreen.get()) image->gameObject().SetActive(true);
}

void TimeEventHandler::StartFade(ui::Image* image, float alpha, float rate) {
    if (!image) return;
    StartRoutine(FadeScreen(Ref<ui::Image>(image), alpha, rate));
}

Routine TimeEventHandler::FadeScreen(Ref<ui::Image> image, float /*alpha*/, float /*rate*/) {
    float f = 1.0f;
    if (ui::Image* img = image.get()) img->SetAlpha(f);
    for (;;) {
        co_await NextFrame{};
        f -= engine().time.deltaTime / kFadeSeconds;
        ui::Image* img = image.get();
        if (!img) co_return;
        // The fade ends fully transparent: left at its last step (a frame's worth of darkness, too
        // faint to see), the screen would still be blended over the whole window every frame.
        img->SetAlpha(f < 0.0f ? 0.0f : f);
        if (f < 0.0f) co_return;
    }
}

void PunctuationsHandler::Show(const TemplateRef& mark, const glm::vec3& position) {
    if (!mark) return;
    GameObject* copy = engine().Instantiate(mark, position, transform().rotation());
    if (copy) engine().Destroy(copy, kMarkSeconds);
}

RW_COMPONENT(TimeEventHandler) {
    RW_FIELD(darkScreen);
}

RW_COMPONENT(PunctuationsHandler) {
    RW_FIELD(exclamation);
    RW_FIELD(interrogation);
    RW_FIELD(ellipsis);
    RW_FIELD(exclamationPos);
    RW_FIELD(interrogationPos);
    RW_FIELD(ellipsisPos);
    RW_OP(ShowExclamation);
    RW_OP(ShowInterrogation);
    RW_OP(ShowEllipsis);
}

}  // namespace rw
