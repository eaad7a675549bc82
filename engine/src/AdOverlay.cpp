// The full-screen ad overlay and the banner strip the networks share, and the frame step that
// delivers every network's callbacks.
#include <algorithm>

#include "AdState.h"
#include "AdSystem.h"
#include "engine/Runtime.h"

namespace engine {

namespace ad_state {

State& S() {
    static State s = [] {
        State st;
        st.unit.Restore();
        st.placement.Restore();
        return st;
    }();
    return s;
}

double Now() { return Runtime::Current().unscaledTime; }

// The frame number stored with the entry keeps Step from delivering it in the frame that posted
// it, even at delay 0. A negative delay counts as 0, and seq settles the order of entries due at
// the same moment.
void Post(double delay, std::function<void()> fn, const void* owner) {
    State& s = S();
    s.queue.push_back({Now() + std::max(delay, 0.0), Runtime::Current().frameCount, s.seq++, owner, std::move(fn)});
}

void ScheduleLoad(Network& net, std::function<void()> fn, std::function<void()> notInitialised, const void* owner) {
    if (net.init == InitState::None) {
        Post(0.0, std::move(notInitialised), owner);
        return;
    }
    double delay = net.settings.loadLatency;
    // While the network is still coming up, the load waits for whichever is later: with a latency
    // of 0.5 s and 1.5 s left until readyAt it is delivered after 1.5 s.
    if (net.init == InitState::Pending) delay = std::max(delay, net.readyAt - Now());
    Post(delay, std::move(fn), owner);
}

// A call that finds the state None sets readyAt; later ones join the same wait, and once it has
// passed their delay is 0. The state change is posted before onDone with the same delay, so its
// lower seq makes onDone find the network Done.
void Initialise(Network& net, std::function<void()> onDone, const void* owner) {
    if (net.init == InitState::None) {
        net.init = InitState::Pending;
        net.readyAt = Now() + std::max(net.settings.loadLatency, 0.f);
    }
    const double delay = std::max(net.readyAt - Now(), 0.0);
    // The network comes up even if the caller is forgotten before hearing of it.
    Post(delay, [&net] { net.init = InitState::Done; });
    if (onDone) Post(delay, std::move(onDone), owner);
}

bool OpenOverlay(Showing show) {
    State& s = S();
    if (s.show.active) return false;
    show.active = true;
    show.openedAt = Now();
    show.rewardEarned = false;
    s.show = std::move(show);
    return true;
}

std::string Describe(const char* kind, const std::string& id, const std::string& extra) {
    return std::string(kind) + "(" + id + (extra.empty() ? "" : ", " + extra) + ")";
}

} // namespace ad_state

using namespace ad_state;

// ---- overlay --------------------------------------------------------------------------------

void AdOverlay::Configure(const AdOverlaySettings& settings) { S().overlay = settings; }
const AdOverlaySettings& AdOverlay::Settings() { return S().overlay; }
bool AdOverlay::IsShowing() { return S().show.active; }
AdNetworkId AdOverlay::Network() { return S().show.network; }
AdKind AdOverlay::Kind() { return S().show.kind; }
const std::string& AdOverlay::AdId() { return S().show.adId; }
float AdOverlay::SecondsShown() {
    const Showing& sh = S().show;
    return sh.active ? static_cast<float>(Now() - sh.openedAt) : 0.f;
}
bool AdOverlay::RewardEarned() { return S().show.active && S().show.rewardEarned; }

// The overlay is free as soon as this returns, while onClosed waits for a later frame and gets the
// reward flag as it stood at closing.
void AdOverlay::Close() {
    State& s = S();
    if (!s.show.active) return;
    Showing closed = std::move(s.show);
    s.show = {};
    if (closed.onClosed)
        Post(
            0.0, [fn = std::move(closed.onClosed), done = closed.rewardEarned] { fn(done); }, closed.owner);
}

void AdOverlay::Click() {
    const Showing& sh = S().show;
    if (sh.active && sh.onClicked) Post(0.0, sh.onClicked, sh.owner);
}

// Asked every frame by the banner strip: no copy of the id is made.
bool AdOverlay::BannerShowing() {
    // The view is followed only after weak has shown that the banner still exists, so the expired
    // test has to stay first.
    for (const auto& banner : S().banners)
        if (!banner.weak.expired() && banner.view->loaded() && banner.view->visible() && !banner.view->destroyed())
            return true;
    return false;
}

std::string AdOverlay::BannerAdId() {
    for (const auto& banner : S().banners)
        if (auto b = banner.weak.lock(); b && b->loaded() && b->visible() && !b->destroyed()) return b->adUnitId();
    return {};
}

void AdOverlay::ClickBanner() {
    for (const auto& banner : S().banners) {
        auto b = banner.weak.lock();
        if (!b || !b->loaded() || !b->visible() || b->destroyed()) continue;
        // The captured handle keeps the banner alive until delivery, and destroyed() is asked
        // again there because the answer may change in between.
        Post(0.0, [b] {
            if (!b->destroyed()) Call(b->onClicked);
        });
        return;
    }
}

// ---- frame step ---------------------------------------------------------------------------

namespace ad_system {

void Step() {
    State& s = S();
    const double now = Now();
    const int32_t frame = Runtime::Current().frameCount;
    // Swap the due callbacks out first: callbacks queue more, which wait for a later frame.
    s.ready.clear();
    for (Pending& p : s.queue)
        if (p.frame < frame && p.due <= now + kTimeEpsilon) {
            s.ready.push_back(std::move(p));
            p.fn = nullptr; // NOLINT(bugprone-use-after-move): marks the moved-out entry for removal
        }
    if (!s.ready.empty()) {
        std::erase_if(s.queue, [](const Pending& p) { return !p.fn; });
        std::stable_sort(s.ready.begin(), s.ready.end(), [](const Pending& a, const Pending& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        // The size is read anew on each turn and the function is moved out before it runs, because
        // a callback may call Reset, which empties this list.
        for (size_t i = 0; i < s.ready.size(); ++i) {
            std::function<void()> fn = std::move(s.ready[i].fn);
            if (fn) fn();
        }
        s.ready.clear();
    }

    if (!s.show.active) return;
    const double shown = now - s.show.openedAt;
    // The reward comes before the automatic close, so with videoLength and autoCloseAfter both 5
    // the close at 5 s still reports a completed view. The flag is set first, so the handler runs
    // once per show.
    if (!s.show.rewardEarned && shown + kTimeEpsilon >= s.overlay.videoLength) {
        s.show.rewardEarned = true;
        Call(s.show.onReward);
    }
    // onReward may have closed the overlay, hence the second look at active; a negative
    // autoCloseAfter leaves closing to the caller.
    if (s.show.active && s.overlay.autoCloseAfter >= 0.f && shown + kTimeEpsilon >= s.overlay.autoCloseAfter)
        AdOverlay::Close();
}

void Reset() {
    State& s = S();
    s.queue.clear();
    s.ready.clear();
    s.seq = 0;
    s.overlay = {};
    s.show = {};
    s.unit.Restore();
    s.placement.Restore();
    s.banners.clear();
    s.loadedPlacements.clear();
}

} // namespace ad_system

} // namespace engine
