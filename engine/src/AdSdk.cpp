/*
 * Simulates two ad networks inside the program, one addressed by ad units and one by placements,
 * with random fills, a single full-screen overlay and banners. Both share one State: loads, shows,
 * clicks and initialisation put callbacks into its queue, and Step delivers those that are due,
 * then grants the reward and closes the overlay when their times come. Queued callbacks wait for a
 * later frame than the call that posted them. A network has to be initialised before its loads can
 * succeed, and a full-screen ad has to be loaded before it can be shown.
 */
#include "engine/AdSdk.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "AdSystem.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

// Slack for rounding: a due time is a sum of doubles, and without it a callback could miss its
// frame by the last bit.
constexpr double kTimeEpsilon = 1e-9;

// One callback waiting for delivery. An empty fn marks an entry as moved out or forgotten, and the
// next sweep of the queue removes it.
struct Pending {
    double due;
    int32_t frame;  // queued during this frame: never delivered in it
    uint64_t seq;
    const void* owner;  // the placement listener it calls, or null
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
    // The top 24 bits of a draw fit a float exactly and are scaled by 1/2^24 into [0, 1): 8388608
    // gives 0.5, which fills at a rate of 0.6 but not at 0.5. Rates of 1 and above or 0 and below
    // answer without using up a draw.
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
    // The listener by which Forget finds this show; null for the first network's ads.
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
    // Weak, so the list does not keep a banner alive; expired entries stay until the next Create
    // or Reset.
    std::vector<std::weak_ptr<unit_ads::BannerView>> banners;
    std::set<std::string> loadedPlacements;
};

State& S() {
    static State s = [] {
        State st;
        st.unit.Restore();
        st.placement.Restore();
        return st;
    }();
    return s;
}

// Unscaled time, so latencies and the overlay's clock keep running while the game's time scale is
// 0.
double Now() { return Runtime::Current().unscaledTime; }

void Post(double delay, std::function<void()> fn, const void* owner = nullptr) {
    State& s = S();
    s.queue.push_back({Now() + std::max(delay, 0.0), Runtime::Current().frameCount, s.seq++, owner, std::move(fn)});
}

// Runs `fn` once the network is initialised and its latency has passed; `notInitialised` at
// once (next frame) when nobody asked to initialise it.
void ScheduleLoad(Network& net, std::function<void()> fn, std::function<void()> notInitialised,
                  const void* owner = nullptr) {
    if (net.init == InitState::None) {
        Post(0.0, std::move(notInitialised), owner);
        return;
    }
    double delay = net.settings.loadLatency;
    // A load asked for during start-up must not overtake it: with a latency of 0.2 s and 1 s left
    // until readyAt, the load waits 1 s.
    if (net.init == InitState::Pending) delay = std::max(delay, net.readyAt - Now());
    Post(delay, std::move(fn), owner);
}

void Initialise(Network& net, std::function<void()> onDone, const void* owner = nullptr) {
    if (net.init == InitState::None) {
        net.init = InitState::Pending;
        net.readyAt = Now() + std::max(net.settings.loadLatency, 0.f);
    }
    const double delay = std::max(net.readyAt - Now(), 0.0);
    // The network comes up even if the caller is forgotten before hearing of it.
    Post(delay, [&net] { net.init = InitState::Done; });
    if (onDone) Post(delay, std::move(onDone), owner);
}

// The overlay opens at once, so a second show in the same frame finds it busy.
bool OpenOverlay(Showing show) {
    State& s = S();
    if (s.show.active) return false;
    show.active = true;
    show.openedAt = Now();
    show.rewardEarned = false;
    s.show = std::move(show);
    return true;
}

template <class F, class... A>
void Call(const F& handler, A&&... args) {
    F copy = handler;  // a handler may replace itself while it runs
    if (copy) copy(std::forward<A>(args)...);
}

std::string Describe(const char* kind, const std::string& id, const std::string& extra) {
    return std::string(kind) + "(" + id + (extra.empty() ? "" : ", " + extra) + ")";
}

}  // namespace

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

// Clears the overlay before onClosed is queued, so another ad can open at once. The show's owner
// goes along with the queued call so that Forget can still drop it.
void AdOverlay::Close() {
    State& s = S();
    if (!s.show.active) return;
    Showing closed = std::move(s.show);
    s.show = {};
    if (closed.onClosed)
        Post(0.0, [fn = std::move(closed.onClosed), done = closed.rewardEarned] { fn(done); }, closed.owner);
}

void AdOverlay::Click() {
    const Showing& sh = S().show;
    if (sh.active && sh.onClicked) Post(0.0, sh.onClicked, sh.owner);
}

// Asked every frame by the banner strip: no copy of the id is made.
bool AdOverlay::BannerShowing() {
    for (const auto& weak : S().banners)
        if (auto b = weak.lock(); b && b->loaded() && b->visible() && !b->destroyed()) return true;
    return false;
}

std::string AdOverlay::BannerAdId() {
    for (const auto& weak : S().banners)
        if (auto b = weak.lock(); b && b->loaded() && b->visible() && !b->destroyed()) return b->adUnitId();
    return {};
}

void AdOverlay::ClickBanner() {
    for (const auto& weak : S().banners) {
        auto b = weak.lock();
        if (!b || !b->loaded() || !b->visible() || b->destroyed()) continue;
        Post(0.0, [b] {
            if (!b->destroyed()) Call(b->onClicked);
        });
        return;
    }
}

// ---- frame step ---------------------------------------------------------------------------

namespace ad_system {

// Delivers in order of due time, then of posting: callbacks posted together with delays of 0.3 and
// 0.1 s run the shorter one first, even when one long frame makes both due.
void Step() {
    State& s = S();
    const double now = Now();
    const int32_t frame = Runtime::Current().frameCount;
    // Swap the due callbacks out first: callbacks queue more, which wait for a later frame.
    s.ready.clear();
    for (Pending& p : s.queue)
        if (p.frame < frame && p.due <= now + kTimeEpsilon) {
            s.ready.push_back(std::move(p));
            p.fn = nullptr;
        }
    if (!s.ready.empty()) {
        std::erase_if(s.queue, [](const Pending& p) { return !p.fn; });
        std::stable_sort(s.ready.begin(), s.ready.end(), [](const Pending& a, const Pending& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        // Callbacks may call Forget or Reset, which blank or empty this list. The index and the
        // size read on each turn allow for that, and fn runs from a local that outlives its entry.
        for (size_t i = 0; i < s.ready.size(); ++i) {
            std::function<void()> fn = std::move(s.ready[i].fn);
            if (fn) fn();
        }
        s.ready.clear();
    }

    if (!s.show.active) return;
    const double shown = now - s.show.openedAt;
    // The flag is set before the handler runs, so the reward is granted once per show. Doing this
    // before the close below lets a show that reaches both limits in one frame end as completed.
    if (!s.show.rewardEarned && shown + kTimeEpsilon >= s.overlay.videoLength) {
        s.show.rewardEarned = true;
        Call(s.show.onReward);
    }
    if (s.show.active && s.overlay.autoCloseAfter >= 0.f && shown + kTimeEpsilon >= s.overlay.autoCloseAfter)
        AdOverlay::Close();
}

// Queued callbacks are dropped without being run, the networks' own change to Done among them;
// Restore puts both networks back to None, so neither stays Pending.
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

}  // namespace ad_system

// ---- first network: ad units ----------------------------------------------------------------

namespace unit_ads {

// Reaches the private parts of the ad objects from this file's helpers.
struct AdAccess {
    static void SetResponse(FullScreenAd& ad, ResponseInfo r) { ad.m_response = std::move(r); }
    static void MarkShown(FullScreenAd& ad) {
        ad.m_shown = true;
        ad.m_onDisplay = true;
    }
    // A release put off while the ad was on display takes effect here; m_shown stays set.
    static void MarkClosed(FullScreenAd& ad) {
        ad.m_onDisplay = false;
        if (ad.m_releaseAfterClose) ad.m_destroyed = true;
    }
    static void InitBanner(BannerView& b, std::string id, AdPosition pos) {
        b.m_adUnitId = std::move(id);
        b.m_position = pos;
    }
    static void MarkLoaded(BannerView& b) { b.m_loaded = true; }
};

std::string AdError::ToString() const {
    return "AdError(code=" + std::to_string(code) + ", message=" + message + ")";
}

std::string ResponseInfo::ToString() const {
    return Describe("ResponseInfo", adUnitId, "responseId=" + responseId);
}

namespace {

const AdValue& PaidValue() {
    static const AdValue value{1000, "USD"};
    return value;
}

AdError NoFill() { return {3, "No fill."}; }
AdError NotInitialised() { return {0, "The ad network is not initialised."}; }
AdError EmptyUnit() { return {1, "The ad unit id is empty."}; }

ResponseInfo NewResponse(const std::string& adUnitId) {
    Network& net = S().unit;
    return {adUnitId, "unit-" + std::to_string(++net.responses)};
}

template <class Ad>
void LoadFullScreen(const std::string& adUnitId, std::function<void(std::shared_ptr<Ad>, const AdError*)> cb) {
    // The handler gets a pointer to the error, so the queued callback carries its own copy; the
    // pointer holds only during the call.
    auto fail = [cb](AdError e) {
        return [cb, e] { Call(cb, nullptr, &e); };
    };
    if (adUnitId.empty()) {
        Post(0.0, fail(EmptyUnit()));
        return;
    }
    ScheduleLoad(S().unit, [adUnitId, cb] {
        // Drawn at delivery, so the fill rate in force at that moment counts and not the one at
        // the time of the call.
        if (!S().unit.Fill()) {
            const AdError e = NoFill();
            Call(cb, nullptr, &e);
            return;
        }
        // The callback receives the only lasting handle: unless it keeps a copy, the ad ends with
        // this delivery.
        auto ad = std::make_shared<Ad>();
        AdAccess::SetResponse(*ad, NewResponse(adUnitId));
        Call(cb, ad, nullptr);
    }, fail(NotInitialised()));
}

// Opens the overlay for `ad` and queues its opening handlers; a refused show queues the failure.
template <class Ad>
void ShowFullScreen(const std::shared_ptr<Ad>& ad, AdKind kind, std::function<void()> onReward) {
    if (ad->destroyed()) return;
    auto failed = [ad](AdError e) {
        Post(0.0, [ad, e] {
            if (!ad->destroyed()) Call(ad->onFullScreenFailed, e);
        });
    };
    if (!ad->CanShowAd()) {
        failed({4, "The ad has already been shown."});
        return;
    }
    Showing show;
    show.network = AdNetworkId::Unit;
    show.kind = kind;
    show.adId = ad->adUnitId();
    show.onReward = std::move(onReward);
    // These handlers hold the ad, so it lives while it is on the overlay even if the caller lets
    // go of it. MarkClosed comes last because it may mark the ad destroyed, which would silence
    // onFullScreenClosed.
    show.onClosed = [ad](bool) {
        if (!ad->destroyed()) Call(ad->onFullScreenClosed);
        AdAccess::MarkClosed(*ad);
    };
    show.onClicked = [ad] {
        if (!ad->destroyed()) Call(ad->onClicked);
    };
    if (!OpenOverlay(std::move(show))) {
        failed({5, "Another full-screen ad is showing."});
        return;
    }
    // Marked only after the overlay has accepted it, so an ad refused because another was showing
    // does not count as shown.
    AdAccess::MarkShown(*ad);
    Post(0.0, [ad] {
        if (!ad->destroyed()) Call(ad->onFullScreenOpened);
        if (!ad->destroyed()) Call(ad->onImpressionRecorded);
        if (!ad->destroyed()) Call(ad->onPaid, PaidValue());
    });
}

}  // namespace

void Initialize(std::function<void()> onComplete) { Initialise(S().unit, std::move(onComplete)); }
bool IsInitialized() { return S().unit.init == InitState::Done; }
// Reseeding starts the fill draws over, so equal settings give the same sequence. A start-up
// already under way keeps its readyAt.
void Configure(const AdNetworkSettings& settings) {
    S().unit.settings = settings;
    S().unit.generator.seed(settings.seed);
}
const AdNetworkSettings& Settings() { return S().unit.settings; }

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>(adUnitId, std::move(callback));
}

void InterstitialAd::Show() {
    // The stand-in needs an owning handle to keep the ad alive until its callbacks ran.
    std::shared_ptr<FullScreenAd> owner = weak_from_this().lock();
    if (!owner) return;
    std::shared_ptr<InterstitialAd> self(owner, this);
    ShowFullScreen(self, AdKind::Interstitial, nullptr);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    LoadFullScreen<RewardedAd>(adUnitId, std::move(callback));
}

void RewardedAd::Show(std::function<void(const Reward&)> onEarned) {
    std::shared_ptr<FullScreenAd> owner = weak_from_this().lock();
    if (!owner) return;
    std::shared_ptr<RewardedAd> self(owner, this);
    // Step calls this directly while the overlay is still open, not through the queue; a show
    // closed before videoLength is reached gives no reward.
    ShowFullScreen(self, AdKind::Rewarded, [self, onEarned = std::move(onEarned)] {
        if (!self->destroyed()) Call(onEarned, Reward{"reward", 1.0});
    });
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize, AdPosition position) {
    auto view = std::make_shared<BannerView>();
    AdAccess::InitBanner(*view, adUnitId, position);
    auto& list = S().banners;
    std::erase_if(list, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    list.push_back(view);
    return view;
}

void BannerView::LoadAd(const AdRequest&) {
    if (m_destroyed) return;
    std::shared_ptr<BannerView> self;
    for (const auto& weak : S().banners)
        if (auto b = weak.lock(); b.get() == this) self = b;
    if (!self) return;  // not made by Create: nothing could keep it alive
    auto fail = [self](AdError e) {
        return [self, e] {
            if (!self->destroyed()) Call(self->onLoadFailed, e);
        };
    };
    if (m_adUnitId.empty()) {
        Post(0.0, fail(EmptyUnit()));
        return;
    }
    ScheduleLoad(S().unit, [self] {
        // Comes before Fill, so a destroyed banner does not use up a draw and its load ends
        // without a callback.
        if (self->destroyed()) return;
        if (!S().unit.Fill()) {
            Call(self->onLoadFailed, NoFill());
            return;
        }
        AdAccess::MarkLoaded(*self);
        Call(self->onLoaded, NewResponse(self->adUnitId()));
        // onLoaded may hide or destroy the banner, so both are asked after it; a hidden banner
        // records no impression and no payment here.
        if (self->visible() && !self->destroyed()) {
            Call(self->onImpressionRecorded);
            if (!self->destroyed()) Call(self->onPaid, PaidValue());
        }
    }, fail(NotInitialised()));
}

}  // namespace unit_ads

// ---- second network: placements ---------------------------------------------------------------

namespace placement_ads {

namespace {
// Placements named for rewarded videos show as such on the overlay.
AdKind KindOf(const std::string& placementId) {
    // The search is case-sensitive and matches anywhere in the id: "Level_Rewarded" is Rewarded,
    // "level_rewarded" is Interstitial.
    return placementId.find("Rewarded") != std::string::npos ? AdKind::Rewarded : AdKind::Interstitial;
}
}  // namespace

void Configure(const AdNetworkSettings& settings) {
    S().placement.settings = settings;
    S().placement.generator.seed(settings.seed);
}
const AdNetworkSettings& Settings() { return S().placement.settings; }

// The listener is kept as a plain pointer in the queued callbacks, so it has to outlive them or be
// passed to Forget first. An empty game id reports the failure and leaves the network's state
// unchanged.
void Initialize(const std::string& gameId, bool /*testMode*/, Listener* listener) {
    if (!listener) return;
    if (gameId.empty()) {
        Post(0.0, [listener] {
            listener->OnInitializationFailed(InitializationError::InvalidArgument, "The game id is empty.");
        }, listener);
        return;
    }
    Initialise(S().placement, [listener] { listener->OnInitializationComplete(); }, listener);
}

bool IsInitialized() { return S().placement.init == InitState::Done; }

void Load(const std::string& placementId, Listener* listener) {
    if (!listener) return;
    auto fail = [listener, placementId](LoadError error, std::string message) {
        return [listener, placementId, error, message] { listener->OnAdFailedToLoad(placementId, error, message); };
    };
    if (placementId.empty()) {
        Post(0.0, fail(LoadError::Unknown, "The placement id is empty."), listener);
        return;
    }
    ScheduleLoad(S().placement, [listener, placementId] {
        if (!S().placement.Fill()) {
            listener->OnAdFailedToLoad(placementId, LoadError::NoFill, "No fill for placement " + placementId + ".");
            return;
        }
        // Entered before the listener hears of it, so OnAdLoaded can call Show straight away. If
        // the listener is forgotten before delivery, this does not run and the placement is not
        // marked loaded.
        S().loadedPlacements.insert(placementId);
        listener->OnAdLoaded(placementId);
    }, fail(LoadError::NotInitialized, "The ad network is not initialised."), listener);
}

bool IsLoaded(const std::string& placementId) { return S().loadedPlacements.count(placementId) > 0; }

void Show(const std::string& placementId, Listener* listener) {
    if (!listener) return;
    auto fail = [listener, placementId](ShowError error, std::string message) {
        Post(0.0, [listener, placementId, error, message] { listener->OnShowFailure(placementId, error, message); },
             listener);
    };
    if (!IsLoaded(placementId)) {
        fail(ShowError::NotReady, "Placement " + placementId + " is not ready.");
        return;
    }
    Showing show;
    show.network = AdNetworkId::Placement;
    show.kind = KindOf(placementId);
    show.adId = placementId;
    show.owner = listener;
    // completed is the show's rewardEarned: with a videoLength of 5, closing at 3 s reports
    // Skipped and at 6 s Completed.
    show.onClosed = [listener, placementId](bool completed) {
        listener->OnShowComplete(placementId, completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    };
    show.onClicked = [listener, placementId] { listener->OnShowClick(placementId); };
    if (!OpenOverlay(std::move(show))) {
        fail(ShowError::AlreadyShowing, "Another full-screen ad is showing.");
        return;
    }
    // One load pays for one show. The placement is taken out only after the overlay has opened, so
    // a refused show leaves it loaded.
    S().loadedPlacements.erase(placementId);
    Post(0.0, [listener, placementId] { listener->OnShowStart(placementId); }, listener);
}

// Has to be called before a listener is destroyed while callbacks or a show still refer to it. The
// overlay stays open, but its end is reported to nobody.
void Forget(Listener* listener) {
    State& s = S();
    for (Pending& p : s.queue)
        if (p.owner == listener) p.fn = nullptr;
    // Blanked and not erased: Step may be walking this list by index, and it skips empty
    // functions.
    for (Pending& p : s.ready)
        if (p.owner == listener) p.fn = nullptr;
    std::erase_if(s.queue, [](const Pending& p) { return !p.fn; });
    if (s.show.active && s.show.owner == listener) {
        s.show.onClosed = nullptr;
        s.show.onClicked = nullptr;
        s.show.onReward = nullptr;
    }
}

}  // namespace placement_ads

}  // namespace engine
