// What the ad overlay and the two simulated networks share (see engine/AdSdk.h): the queue of
// callbacks, each network's state, and the ad on display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/AdSdk.h"

namespace engine::ad_state {

inline constexpr double kTimeEpsilon = 1e-9;

struct Pending {
    double due;
    int32_t frame; // queued during this frame: never delivered in it
    uint64_t seq;
    const void* owner; // the placement listener it calls, or null
    std::function<void()> fn;
};

enum class InitState { None, Pending, Done };

struct Network {
    AdNetworkSettings settings;
    std::mt19937 generator{1};
    InitState init = InitState::None;
    double readyAt = 0.0;
    uint64_t responses = 0;

    void Restore() {
        settings = {};
        generator.seed(settings.seed);
        init = InitState::None;
        readyAt = 0.0;
        responses = 0;
    }
    bool Fill() {
        const float rate = settings.fillRate;
        if (rate >= 1.f) return true;
        if (rate <= 0.f) return false;
        const float draw = static_cast<float>(generator() >> 8) * (1.f / 16777216.f);
        return draw < rate;
    }
};

struct Showing {
    bool active = false;
    AdNetworkId network = AdNetworkId::Unit;
    AdKind kind = AdKind::Interstitial;
    std::string adId;
    double openedAt = 0.0;
    bool rewardEarned = false;
    const void* owner = nullptr;
    std::function<void()> onReward;
    std::function<void(bool completed)> onClosed;
    std::function<void()> onClicked;
};

struct State {
    std::vector<Pending> queue;
    std::vector<Pending> ready;
    uint64_t seq = 0;
    AdOverlaySettings overlay;
    Showing show;
    Network unit;
    Network placement;
    // Views made by the first network. The banner strip asks every frame whether one shows: a
    // view still alive (its weak pointer not expired; all of this runs on one thread) is read
    // through its address, without taking and dropping a reference each time.
    struct Banner {
        std::weak_ptr<unit_ads::BannerView> weak;
        const unit_ads::BannerView* view;
    };
    std::vector<Banner> banners;
    std::set<std::string> loadedPlacements;
};

template <class F, class... A>
void Call(const F& handler, A&&... args) {
    F copy = handler; // a handler may replace itself while it runs
    if (copy) copy(std::forward<A>(args)...);
}

State& S();
double Now();
// Queues `fn` to run `delay` seconds from now, at the earliest on the next frame; `owner` is the
// placement listener it calls, so Forget can drop it.
void Post(double delay, std::function<void()> fn, const void* owner = nullptr);
// Runs `fn` once the network is initialised and its latency has passed; `notInitialised` at
// once (next frame) when nobody asked to initialise it.
void ScheduleLoad(Network& net, std::function<void()> fn, std::function<void()> notInitialised,
                  const void* owner = nullptr);
void Initialise(Network& net, std::function<void()> onDone, const void* owner = nullptr);
// The overlay opens at once, so a second show in the same frame finds it busy.
bool OpenOverlay(Showing show);
std::string Describe(const char* kind, const std::string& id, const std::string& extra);

} // namespace engine::ad_state
