/*
 * Runs advertisements without a network: loading is only a deadline on the unscaled clock, and a
 * full-screen show becomes an AdOverlay in the scene. An advertisement must have been given Load,
 * and its deadline must have passed, before Show does anything. The overlay then counts in Update,
 * and its Close hands the finished flag to the onClose callback, which turns it into the
 * advertisement's events. AdEvent keeps the listeners of those events in a list, each under the
 * number that Subscribe returned.
 */
#include "services/local_ad_provider.h"

#include <algorithm>
#include <type_traits>

#include "core/general_game_manager.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace rw {

RW_COMPONENT(AdOverlay) {
    RW_FIELD(duration);
    RW_FIELD(countdownText);
    RW_FIELD(progress);
    RW_FIELD(titleText);
    RW_FIELD(rewarded);
    RW_FIELD(watched);
    RW_FIELD(finished);
    RW_OP(Close);
}

// ---- notifications ------------------------------------------------------------------------------

int AdEvent::Subscribe(std::function<void()> fn) {
    // The number stored here is the one returned below; the counter moves on only afterwards.
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
}

void AdEvent::Unsubscribe(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
}

void AdEvent::Fire() const {
    // A listener may subscribe or unsubscribe while it runs; the ones of this moment all run.
    const auto now = listeners_;
    for (const auto& l : now) l.second();
}

AdService* AdsOf(Engine& engine) {
    return engine.GetSystem<LocalAdProvider>();
}

// ---- the local advertisements -------------------------------------------------------------------

namespace {

enum class AdState { New, Loading, Shown, Destroyed };

// What every local advertisement shares: a load that completes after the provider's load time,
// and a show that puts the overlay up.
template <class Base>
class LocalAd final : public Base {
  public:
    LocalAd(LocalAdProvider& provider, bool rewarded, bool fullScreen)
        : provider_(provider), rewarded_(rewarded), fullScreen_(fullScreen) {}

    void Load() override {
        // An advertisement is good for one show: once shown or destroyed it cannot be loaded
        // again. A repeated Load while loading starts the wait afresh.
        if (state_ == AdState::Destroyed || state_ == AdState::Shown) return;
        state_ = AdState::Loading;
        // With loadSeconds at 1, a Load at 12.0 is ready at 13.0. Later changes to loadSeconds do
        // not move a deadline already set.
        readyAt_ = provider_.engine().time.unscaledTime + provider_.loadSeconds;
    }
    bool IsLoaded() const override {
        // There is no separate loaded state; Loading with its deadline passed means loaded.
        return state_ == AdState::Loading && provider_.engine().time.unscaledTime >= readyAt_;
    }
    void Show() override {
        if (!IsLoaded()) return;
        state_ = AdState::Shown;
        if (!fullScreen_) return;  // a banner has no overlay of its own
        Engine& e = provider_.engine();
        GameObject* go = e.Instantiate(LocalAdProvider::kOverlayTemplate, glm::vec3(0.0f));
        AdOverlay* overlay = go ? go->GetComponent<AdOverlay>() : nullptr;
        if (!overlay) {
            // Without its overlay the advertisement cannot be watched: it closes at once.
            this->closed.Fire();
            return;
        }
        overlay->rewarded = rewarded_;
        // The advertisement object may be dropped by its owner while it shows; the overlay keeps
        // it alive until it has reported.
        std::shared_ptr<LocalAd> self = std::static_pointer_cast<LocalAd>(this->shared_from_this());
        // The overlay holds the advertisement through this callback, but the advertisement holds
        // no overlay, so the two form no ownership cycle.
        overlay->onClose = [self](bool watchedToTheEnd) {
            // Only RewardedAd has rewardEarned, so the branch must vanish at compile time for the
            // other kinds. The reward fires before closed, so a closed listener already knows the
            // outcome.
            if constexpr (std::is_base_of_v<RewardedAd, Base>) {
                if (watchedToTheEnd && self->rewarded_) self->rewardEarned.Fire();
            }
            self->closed.Fire();
        };
    }
    void Destroy() override { state_ = AdState::Destroyed; }

  private:
    // A plain reference: the provider must outlive its advertisements.
    LocalAdProvider& provider_;
    bool rewarded_;
    bool fullScreen_;
    AdState state_ = AdState::New;
    double readyAt_ = 0.0;
};

}  // namespace

void LocalAdProvider::Initialize(std::function<void()> done) {
    ++initializations;
    // Completion is reported before Initialize returns, so the caller must be ready for it by
    // then.
    if (done) done();
}

std::shared_ptr<InterstitialAd> LocalAdProvider::CreateInterstitial(const std::string&) {
    return std::make_shared<LocalAd<InterstitialAd>>(*this, false, true);
}

std::shared_ptr<RewardedAd> LocalAdProvider::CreateRewarded(const std::string&) {
    return std::make_shared<LocalAd<RewardedAd>>(*this, true, true);
}

std::shared_ptr<BannerView> LocalAdProvider::CreateBanner(const std::string&, BannerPosition) {
    return std::make_shared<LocalAd<BannerView>>(*this, false, false);
}

bool LocalAdProvider::Showing() const {
    return engine_.FindObjectOfType<AdOverlay>() != nullptr;
}

// ---- the overlay --------------------------------------------------------------------------------

void AdOverlay::Update() {
    // Once finished, the count stops at exactly duration, which keeps the bar full and the outcome
    // settled.
    if (!finished) {
        watched += engine().time.unscaledDeltaTime;
        if (watched >= duration) {
            watched = duration;
            finished = true;
        }
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // A duration of zero shows a full bar instead of dividing by zero.
    if (ui::Image* p = progress.get()) p->fillAmount = duration > 0.0f ? watched / duration : 1.0f;
    if (ui::Text* t = countdownText.get()) {
        // Part seconds count as whole ones: 5 s with 1.5 watched leaves 3.5, cut to 3 and shown as
        // 4. The last part second thus reads 1, not 0.
        const int left = static_cast<int>(duration - watched) + (finished ? 0 : 1);
        const bool pt = GeneralGameManager::TextLanguage(engine()) == 1;
        if (finished)
            t->text = rewarded ? (pt ? "Recompensa ganha" : "Reward earned")
                               : (pt ? "Obrigado por assistir" : "Thanks for watching");
        else
            t->text =
                (rewarded ? (pt ? "Recompensa em " : "Reward in ") : (pt ? "Fecha em " : "Closes in ")) +
                std::to_string(left);
    }
}

void AdOverlay::Close() {
    // A second press does nothing, so the close is reported once.
    if (closed_) return;
    closed_ = true;
    // Callback and result are moved to locals first, so the report after Destroy does not depend
    // on this component's members.
    auto report = std::move(onClose);
    const bool whole = finished;
    engine().Destroy(&gameObject());
    if (report) report(whole);
}

}  // namespace rw
