// The advertising service the game talks to: banners, interstitials and rewarded advertisements,
// each created for a unit id, loaded, asked whether it is loaded, shown and thrown away, with
// closed and reward-earned notifications delivered on the game thread.
//
// The build ships a local provider (local_ad_provider.h): an advertisement "loads" in about a
// second of real time and shows as a full-screen overlay with a countdown and a close button; a
// rewarded one reports its reward only when it was watched to the end, and every one reports
// closed when the player closes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw {

class Engine;

// A notification with listeners that can be taken off again (by the id Subscribe returns).
class AdEvent {
  public:
    int Subscribe(std::function<void()> fn);
    void Unsubscribe(int id);
    void Fire() const;
    std::size_t count() const { return listeners_.size(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 1;
};

class Advertisement : public std::enable_shared_from_this<Advertisement> {
  public:
    virtual ~Advertisement() = default;
    virtual void Load() = 0;  // with a default request
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;     // nothing unless loaded
    virtual void Destroy() = 0;  // an advertisement shown or dropped is not used again
    AdEvent closed;
};

class RewardedAd : public Advertisement {
  public:
    AdEvent rewardEarned;
};

class InterstitialAd : public Advertisement {};

enum class BannerPosition { Top, Bottom };

class BannerView : public Advertisement {};

class AdService {
  public:
    virtual ~AdService() = default;
    // Once per component that uses the service; `done` runs when the service is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    // The standard banner size at `position`.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerPosition position) = 0;
};

// The engine's advertising service (the local provider); null in an engine without one.
AdService* AdsOf(Engine& engine);

}  // namespace rw
