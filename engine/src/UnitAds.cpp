// The first simulated network: banners, interstitials and rewarded videos by ad-unit id.
#include "AdState.h"

namespace engine {

using namespace ad_state;

// ---- first network: ad units ----------------------------------------------------------------

namespace unit_ads {

// Reaches the private parts of the ad objects from this file's helpers.
struct AdAccess {
    static void SetResponse(FullScreenAd& ad, ResponseInfo r) { ad.m_response = std::move(r); }
    static void MarkShown(FullScreenAd& ad) {
        ad.m_shown = true;
        ad.m_onDisplay = true;
    }
    // A release requested through m_releaseAfterClose takes effect here, so the ad turns destroyed
    // only once its overlay has closed.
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

std::string AdError::ToString() const { return "AdError(code=" + std::to_string(code) + ", message=" + message + ")"; }

std::string ResponseInfo::ToString() const { return Describe("ResponseInfo", adUnitId, "responseId=" + responseId); }

namespace {

const AdValue& PaidValue() {
    static const AdValue value{1000, "USD"};
    return value;
}

AdError NoFill() { return {3, "No fill."}; }
AdError NotInitialised() { return {0, "The ad network is not initialised."}; }
AdError EmptyUnit() { return {1, "The ad unit id is empty."}; }

// The counter belongs to the network and is raised before use: if it stands at 4, the next
// response is unit-5, whichever ad format asked.
ResponseInfo NewResponse(const std::string& adUnitId) {
    Network& net = S().unit;
    return {adUnitId, "unit-" + std::to_string(++net.responses)};
}

// Reports through cb either an ad with a null error or a null ad with an error. The error pointer
// refers to an object local to the job, so a callback that wants to keep the error must copy it.
template <class Ad>
void LoadFullScreen(const std::string& adUnitId, std::function<void(std::shared_ptr<Ad>, const AdError*)> cb) {
    // Builds a job without arguments from an error. The job holds its own copy of e, so the
    // pointer passed to cb is valid while cb runs.
    auto fail = [cb](AdError e) { return [cb, e] { Call(cb, nullptr, &e); }; };
    if (adUnitId.empty()) {
        Post(0.0, fail(EmptyUnit()));
        return;
    }
    ScheduleLoad(
        S().unit,
        [adUnitId, cb] {
            // Fill is asked when the scheduled job runs, not when the load is requested.
            if (!S().unit.Fill()) {
                const AdError e = NoFill();
                Call(cb, nullptr, &e);
                return;
            }
            auto ad = std::make_shared<Ad>();
            AdAccess::SetResponse(*ad, NewResponse(adUnitId));
            Call(cb, ad, nullptr);
        },
        fail(NotInitialised()));
}

// Opens the overlay for `ad` and queues its opening handlers; a refused show queues the failure.
template <class Ad>
void ShowFullScreen(const std::shared_ptr<Ad>& ad, AdKind kind, std::function<void()> onReward) {
    // A destroyed ad is dropped without calling any handler, unlike the two refusals below.
    if (ad->destroyed()) return;
    // The captured shared pointer keeps the ad alive until the queued job has run. Its destroyed
    // state is tested again there because it can change in between.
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
    // The handler runs before MarkClosed, so the ad still counts as on display inside
    // onFullScreenClosed, and a postponed release cannot suppress that call.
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
    // Reached only after the overlay has opened, so an ad refused because of another overlay is
    // not marked as shown.
    AdAccess::MarkShown(*ad);
    // Any of these handlers may destroy the ad, so the state is tested before each call and the
    // remaining ones are skipped.
    Post(0.0, [ad] {
        if (!ad->destroyed()) Call(ad->onFullScreenOpened);
        if (!ad->destroyed()) Call(ad->onImpressionRecorded);
        if (!ad->destroyed()) Call(ad->onPaid, PaidValue());
    });
}

} // namespace

void Initialize(std::function<void()> onComplete) { Initialise(S().unit, std::move(onComplete)); }
bool IsInitialized() { return S().unit.init == InitState::Done; }
// Also reseeds the generator, so applying the same settings again restarts the same random
// sequence.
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
    // An ad that no shared_ptr owns has no handle to lock, and Show then returns without calling a
    // handler.
    if (!owner) return;
    // The aliasing constructor shares ownership with owner but points at the derived type, which
    // ShowFullScreen needs as its template argument.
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
    // The overlay takes a reward job without arguments, so the Reward is built here. Capturing
    // self keeps the ad alive for that job, and an ad destroyed meanwhile grants nothing.
    ShowFullScreen(self, AdKind::Rewarded, [self, onEarned = std::move(onEarned)] {
        if (!self->destroyed()) Call(onEarned, Reward{"reward", 1.0});
    });
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize, AdPosition position) {
    auto view = std::make_shared<BannerView>();
    AdAccess::InitBanner(*view, adUnitId, position);
    auto& list = S().banners;
    // The list holds weak pointers and so does not keep banners alive; entries of dead ones are
    // cleared out whenever a new banner is made.
    std::erase_if(list, [](const State::Banner& b) { return b.weak.expired(); });
    list.push_back({view, view.get()});
    return view;
}

void BannerView::LoadAd(const AdRequest&) {
    if (m_destroyed) return;
    // Searches the list by address for a shared handle to this banner, because the queued jobs
    // outlive this call and must own what they touch.
    std::shared_ptr<BannerView> self;
    for (const auto& banner : S().banners)
        if (auto b = banner.weak.lock(); b.get() == this) self = b;
    if (!self) return; // not made by Create: nothing could keep it alive
    auto fail = [self](AdError e) {
        return [self, e] {
            if (!self->destroyed()) Call(self->onLoadFailed, e);
        };
    };
    if (m_adUnitId.empty()) {
        Post(0.0, fail(EmptyUnit()));
        return;
    }
    ScheduleLoad(
        S().unit,
        [self] {
            // Destroying the banner while it loads ends the request silently, with neither
            // onLoaded nor onLoadFailed.
            if (self->destroyed()) return;
            if (!S().unit.Fill()) {
                Call(self->onLoadFailed, NoFill());
                return;
            }
            AdAccess::MarkLoaded(*self);
            Call(self->onLoaded, NewResponse(self->adUnitId()));
            // Visibility is read after onLoaded, so a handler that hides or destroys the banner
            // also prevents the impression and the paid event.
            if (self->visible() && !self->destroyed()) {
                Call(self->onImpressionRecorded);
                if (!self->destroyed()) Call(self->onPaid, PaidValue());
            }
        },
        fail(NotInitialised()));
}

} // namespace unit_ads

} // namespace engine
