// The game's side of the advertising service: it keeps an interstitial and two rewarded
// advertisements loaded (one doubles the gold of a run, one revives the hero) and hands a reward
// to the battle screen when the service reports it earned. The revive and double-gold buttons of
// the battle screen call DisplayReviveAd and DisplayRewardedAd; the reward is granted only by the
// reward-earned notification, never by the button.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/reflect.h"
#include "services/ad_service.h"

namespace rw {

class UIManager;

class Admob : public Component {
  public:
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;  // doubles the gold
    std::shared_ptr<RewardedAd> revivalAd;   // revives the hero
    Ref<UIManager> uiManager;                // none in the village
    bool displayRevive = false, reviveShown = false, displayGold = false, goldShown = false;

    void Awake() override;
    void OnDestroy() override;

    void DisplayRewardedAd();
    void DisplayReviveAd();
    void DisplayInterstitialAd();
    void RequestInterstitialAd();
    void ShowInterstitial();
    bool IntersLoaded() const;
    void RequestBanner();

  private:
    void RequestRewardedAd();
    void RequestReviveAd();
    AdService* service_ = nullptr;
    int goldRewardSub_ = 0, goldClosedSub_ = 0;
};

}  // namespace rw
