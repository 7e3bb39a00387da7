// The advertising service of this build, played out on the machine itself: a request "loads" in
// `loadSeconds` of real time; showing puts the overlay template "services/ad_overlay" on screen
// (an AdOverlay: a countdown and a close button, running in real time, so it plays while the
// battle's time stands still). A rewarded advertisement earns its reward only when the countdown
// has run out before the player closes it; closing always reports closed.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "services/ad_service.h"

namespace rw {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class LocalAdProvider final : public System, public AdService {
  public:
    static constexpr const char* kOverlayTemplate = "services/ad_overlay";
    explicit LocalAdProvider(Engine& engine) : engine_(engine) {}

    float loadSeconds = 1.0f;
    int initializations = 0;

    void Initialize(std::function<void()> done) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerPosition position) override;

    Engine& engine() const { return engine_; }
    // Whether an advertisement overlay is on screen.
    bool Showing() const;

  private:
    Engine& engine_;
};

// The full-screen overlay of a shown advertisement. Scene data: the countdown text, the fill
// image of its progress, and the close button (bound to Close).
class AdOverlay : public Component {
  public:
    float duration = 5.0f;  // seconds to watch to the end
    Ref<ui::Text> countdownText;
    Ref<ui::Image> progress;
    Ref<ui::Text> titleText;
    bool rewarded = false;  // this advertisement carries a reward
    float watched = 0.0f;   // seconds watched (real time)
    bool finished = false;

    void Update() override;
    void Close();

    // Set by the provider: what happens when the player closes the overlay.
    std::function<void(bool watchedToTheEnd)> onClose;

  private:
    void Refresh();
    bool closed_ = false;
};

}  // namespace rw
