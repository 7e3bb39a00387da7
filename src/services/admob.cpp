/*
 * Keeps advertisements in a cycle: a request method creates one, subscribes its listeners and
 * starts the load, and the closed listener calls that same method again to line up a replacement.
 * Awake starts the cycles, and the display methods show what the cycles have loaded. Banners stay
 * outside this, loaded once per request with no listeners.
 */
#include "services/admob.h"

#include "battle/ui_manager.h"
#include "build_config.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(Admob) {
    RW_FIELD(uiManager);
    RW_FIELD(displayRevive);
    RW_FIELD(reviveShown);
    RW_FIELD(displayGold);
    RW_FIELD(goldShown);
    RW_OP(DisplayRewardedAd);
    RW_OP(DisplayReviveAd);
    RW_OP(DisplayInterstitialAd);
    RW_OP(RequestInterstitialAd);
    RW_OP(ShowInterstitial);
    RW_OP(RequestBanner);
}

// The UIManager lookup comes first because it decides whether an interstitial is preloaded; the
// two rewarded advertisements load either way.
void Admob::Awake() {
    displayRevive = reviveShown = displayGold = goldShown = false;
    uiManager = engine().FindObjectOfType<UIManager>();
    service_ = AdsOf(engine());
    if (!service_) return;
    service_->Initialize({});  // its completion is not needed
    if (uiManager) RequestInterstitialAd();
    RequestRewardedAd();
    RequestReviveAd();
}

void Admob::OnDestroy() {
    if (rewardedAd) {
        rewardedAd->rewardEarned.Unsubscribe(goldRewardSub_);
        rewardedAd->closed.Unsubscribe(goldClosedSub_);
    }
}

void Admob::RequestInterstitialAd() {
    if (!service_) return;
    interstitialAd = service_->CreateInterstitial(build::kAdInterstitialId);
    Ref<Admob> self(this);
    // Captures a Ref instead of this, so a close that arrives after the component is gone finds
    // null and requests nothing.
    interstitialAd->closed.Subscribe([self] {
        if (Admob* a = self.get()) {
            // Must precede the request, which overwrites the pointer.
            if (a->interstitialAd) a->interstitialAd->Destroy();
            a->RequestInterstitialAd();
        }
    });
    interstitialAd->Load();
}

void Admob::RequestRewardedAd() {
    if (!service_) return;
    rewardedAd = service_->CreateRewarded(build::kAdRewardedId);
    Ref<Admob> self(this);
    // Both ids belong to the current rewardedAd and are replaced together with it, so OnDestroy
    // unsubscribes from the matching object.
    goldRewardSub_ = rewardedAd->rewardEarned.Subscribe([self] {
        Admob* a = self.get();
        if (a && a->uiManager) a->uiManager->WatchAdForReward();
    });
    goldClosedSub_ = rewardedAd->closed.Subscribe([self] {
        if (Admob* a = self.get()) a->RequestRewardedAd();
    });
    rewardedAd->Load();
}

void Admob::RequestReviveAd() {
    if (!service_) return;
    // Shares the gold advertisement's unit id; only the listener below makes its reward a revival.
    revivalAd = service_->CreateRewarded(build::kAdRewardedId);
    Ref<Admob> self(this);
    revivalAd->rewardEarned.Subscribe([self] {
        Admob* a = self.get();
        if (a && a->uiManager) a->uiManager->WatchAdToRevive();
    });
    revivalAd->closed.Subscribe([self] {
        if (Admob* a = self.get()) a->RequestReviveAd();
    });
    revivalAd->Load();
}

void Admob::RequestBanner() {
    if (!service_) return;
    bannerView = service_->CreateBanner(build::kAdBannerId, BannerPosition::Top);
    bannerView->Load();
}

// Does nothing while a replacement is still loading, such as right after the previous one closed.
void Admob::DisplayRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void Admob::DisplayReviveAd() {
    if (revivalAd && revivalAd->IsLoaded()) revivalAd->Show();
}

void Admob::DisplayInterstitialAd() {
    RequestInterstitialAd();
    if (IntersLoaded()) ShowInterstitial();
}

void Admob::ShowInterstitial() {
    if (interstitialAd) interstitialAd->Show();
}

bool Admob::IntersLoaded() const {
    return interstitialAd && interstitialAd->IsLoaded();
}

}  // namespace rw
