/*
 * Moves the hero along the road, has the camera follow, offers the place he stands by, and
 * animates sprites and markers. VillageWalker::Update runs in a fixed order: it decides whether
 * walking is allowed, moves and animates the hero, places the camera, then updates the offers and
 * handles the E key. The offers use the position just set, so they match what is seen in that
 * frame. SpriteCycle, FloatUp and Blink work independently on their own object.
 */
#include "village/village_world.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "village/name_transfer.h"
#include "village/start_ui.h"

namespace rw {

RW_COMPONENT(SpriteCycle) {
    RW_FIELD(frames);
    RW_FIELD(frameTime);
    RW_FIELD(phase);
}

RW_COMPONENT(VillageSpot) {
    RW_FIELD(radius);
    RW_FIELD(offer);
    RW_FIELD(standsFor);
}

RW_COMPONENT(VillageWalker) {
    RW_FIELD(speed);
    RW_FIELD(minX);
    RW_FIELD(maxX);
    RW_FIELD(cameraMinX);
    RW_FIELD(cameraMaxX);
    RW_FIELD(idleFrames);
    RW_FIELD(walkFrames);
    RW_FIELD(frameTime);
    RW_FIELD(startUI);
}

RW_COMPONENT(FloatUp) {
    RW_FIELD(speed);
    RW_FIELD(life);
}

RW_COMPONENT(Blink) {
    RW_FIELD(period);
    RW_FIELD(lowest);
}

namespace {

// Serves scene sprites and interface images alike; a component that is absent is skipped.
void SetFrame(GameObject& o, const std::string& frame) {
    if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->sprite = frame;
    if (auto* image = o.GetComponent<ui::Image>()) image->SetSprite(frame);
}

// Needs a list that isn't empty, since the index is taken modulo its size, and a clock that isn't
// negative. With three frames of 0.5 seconds, a clock of 1.3 gives frame 2 and 1.7 wraps round to
// frame 0. A frame time of zero holds the first frame.
const std::string& FrameAt(const std::vector<std::string>& frames, float clock, float frameTime) {
    const auto n = static_cast<long>(frames.size());
    const long i = frameTime > 0.0f ? static_cast<long>(clock / frameTime) % n : 0;
    return frames[static_cast<std::size_t>(i)];
}

}  // namespace

void SpriteCycle::Update() {
    if (frames.empty()) return;
    clock_ += engine().time.deltaTime;
    SetFrame(gameObject(), FrameAt(frames, clock_ + phase, frameTime));
}

// ---- the walk ----------------------------------------------------------------------------------

void VillageWalker::Start() {
    // A reference already set is kept; the search is just the fallback.
    if (!startUI) startUI = engine().FindObjectOfType<StartUI>();
}

bool VillageWalker::FreeToWalk() const {
    const StartUI* ui = startUI.get();
    // Without a StartUI there are no panels to wait for, so the hero may walk.
    if (!ui) return true;
    const auto shown = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    if (!shown(ui->basePanel)) return false;
    // The naming panels belong to their NameTransfer objects rather than to StartUI, so they are
    // looked up separately.
    for (const NameTransfer* naming : engine().FindObjectsOfType<NameTransfer>())
        if (shown(naming->inputPanel)) return false;
    return !shown(ui->dialogueBox) && !shown(ui->blackPanel) && !shown(ui->skillUnlockPanel) &&
           !shown(ui->desktopMenu) && !shown(ui->deleteSavePanel);
}

// Distance is measured along x alone, and a spot exactly at its radius counts. Where two ranges
// overlap the nearer spot wins; at equal distance the first one found stays.
VillageSpot* VillageWalker::NearestSpot() const {
    VillageSpot* best = nullptr;
    float bestDistance = 0.0f;
    const float x = transform().position().x;
    for (VillageSpot* spot : engine().FindObjectsOfType<VillageSpot>()) {
        const float d = std::abs(spot->transform().position().x - x);
        if (d <= spot->radius && (!best || d < bestDistance)) {
            best = spot;
            bestDistance = d;
        }
    }
    return best;
}

void VillageWalker::Update() {
    const Input& in = engine().input;
    const bool free = FreeToWalk();
    float dir = 0.0f;
    if (free) {
        // Opposite keys add up to zero, so holding both leaves the hero standing and idle.
        if (in.GetKey(Key::LeftArrow) || in.GetKey(Key::A)) dir -= 1.0f;
        if (in.GetKey(Key::RightArrow) || in.GetKey(Key::D)) dir += 1.0f;
    }
    glm::vec3 p = transform().position();
    // The clamp also applies while he stands still. It requires `minX` not to exceed `maxX`, as
    // the camera limits below must also be ordered.
    p.x = std::clamp(p.x + dir * speed * engine().time.deltaTime, minX, maxX);
    transform().SetPosition(p);
    if (dir != 0.0f) {
        glm::vec3 s = transform().localScale;
        // The absolute value comes first, so the sprite faces the walking direction without
        // flipping back each frame, and its size is kept.
        s.x = std::abs(s.x) * (dir < 0.0f ? -1.0f : 1.0f);
        transform().SetLocalScale(s);
    }
    const bool walking = dir != 0.0f;
    // Restarting the clock makes the new animation begin at its first frame.
    if (walking != walking_) clock_ = 0.0f;
    walking_ = walking;
    clock_ += engine().time.deltaTime;
    const auto& frames = walking ? walkFrames : idleFrames;
    // Idle frames last four times as long: 0.6 seconds with the default 0.15.
    if (!frames.empty())
        SetFrame(gameObject(), FrameAt(frames, clock_, walking ? frameTime : frameTime * 4.0f));

    if (Camera* camera = Camera::Main(engine())) {
        glm::vec3 c = camera->transform().position();
        // The camera has its own, narrower default range: with the hero at 12 it stops at 7, and
        // he walks on toward the edge of the view.
        c.x = std::clamp(p.x, cameraMinX, cameraMaxX);
        camera->transform().SetPosition(c);
    }

    // The offer of the place the hero stands by; E takes it.
    VillageSpot* near = free ? NearestSpot() : nullptr;
    // Goes through the whole list, not just the near spot, so an offer he has left is hidden
    // again. When walking is blocked `near` is null and the offers disappear.
    for (VillageSpot* spot : engine().FindObjectsOfType<VillageSpot>()) {
        if (!spot->offer) continue;
        spot->offer->gameObject().SetActive(spot == near);
        // Copied before the E key is handled, so the press below is judged by the menu button's
        // current state.
        if (spot->standsFor) spot->offer->SetInteractable(spot->standsFor->interactable);
    }
    if (near && near->offer && in.GetKeyDown(Key::E)) {
        if (near->offer->IsInteractable()) {
            near->offer->Press();
        } else if (StartUI* ui = startUI.get()) {
            // Only the story holds the places shut (the first visit leads to the portal): say so.
            ui->RefuseTutorialPlace();
        }
    }
}

// ---- markers -----------------------------------------------------------------------------------

void FloatUp::Update() {
    age_ += engine().time.deltaTime;
    if (auto* rect = gameObject().GetComponent<ui::RectTransform>())
        rect->anchoredPosition.y += speed * engine().time.deltaTime;
    // With a life of 0.5 an age of 0.2 leaves 0.6 of the opacity. A life of zero or less means no
    // fading. Nothing here destroys the object, so its creator has to remove it.
    const float left = life > 0.0f ? std::clamp(1.0f - age_ / life, 0.0f, 1.0f) : 1.0f;
    for (auto* g : gameObject().GetComponents<ui::Graphic>()) g->fade = left;
}

void Blink::Update() {
    // Unscaled time keeps the blinking going when game time is slowed or stopped.
    const float t = static_cast<float>(engine().time.unscaledTime);
    // The cosine is mapped to the range 0 to 1. With the default period of 1.2 the wave is 1 at
    // time 0 and 0 at 0.6, where the fade reaches `lowest`. The minimum period avoids a division
    // by zero.
    const float wave = 0.5f + 0.5f * std::cos(t * 6.2831853f / std::max(period, 0.01f));
    for (auto* g : gameObject().GetComponents<ui::Graphic>()) g->fade = lowest + (1.0f - lowest) * wave;
}

}  // namespace rw
