// The second simulated network: interstitials and rewarded videos by placement id, reported to a
// listener.
#include <algorithm>

#include "AdState.h"

namespace engine {

using namespace ad_state;

// ---- second network: placements ---------------------------------------------------------------

namespace placement_ads {

namespace {
// Placements named for rewarded videos show as such on the overlay.
AdKind KindOf(const std::string& placementId) {
    // The search is case-sensitive and matches anywhere in the id: "Level_Rewarded" is a rewarded
    // video, "level_rewarded" an interstitial.
    return placementId.find("Rewarded") != std::string::npos ? AdKind::Rewarded : AdKind::Interstitial;
}
} // namespace

void Configure(const AdNetworkSettings& settings) {
    S().placement.settings = settings;
    // Each Configure starts the generator's sequence over from the given seed.
    S().placement.generator.seed(settings.seed);
}
const AdNetworkSettings& Settings() { return S().placement.settings; }

void Initialize(const InitOptions& options) {
    Listener* listener = options.listener;
    if (!listener) return;
    if (options.gameId.empty()) {
        // The failure is handed to Post, as the other failures here are, rather than called from
        // inside Initialize.
        Post(
            0.0,
            [listener] {
                listener->OnInitializationFailed(InitializationError::InvalidArgument, "The game id is empty.");
            },
            listener);
        return;
    }
    Initialise(
        S().placement, [listener] { listener->OnInitializationComplete(); }, listener);
}

bool IsInitialized() { return S().placement.init == InitState::Done; }

void Load(const std::string& placementId, Listener* listener) {
    if (!listener) return;
    // Builds the callback without running it, so one helper serves both Post and ScheduleLoad. It
    // captures copies of the id and message, because the caller's string may be gone when it runs.
    auto fail = [listener, placementId](LoadError error, std::string message) {
        return [listener, placementId, error, message] { listener->OnAdFailedToLoad(placementId, error, message); };
    };
    if (placementId.empty()) {
        Post(0.0, fail(LoadError::Unknown, "The placement id is empty."), listener);
        return;
    }
    ScheduleLoad(
        S().placement,
        [listener, placementId] {
            // Fill is asked when the callback runs, not when the load is requested.
            if (!S().placement.Fill()) {
                listener->OnAdFailedToLoad(placementId, LoadError::NoFill,
                                           "No fill for placement " + placementId + ".");
                return;
            }
            // Recorded before the listener is told, so that OnAdLoaded may call Show at once.
            // Loading the same id twice still leaves one entry, good for one show.
            S().loadedPlacements.insert(placementId);
            listener->OnAdLoaded(placementId);
        },
        fail(LoadError::NotInitialized, "The ad network is not initialised."), listener);
}

bool IsLoaded(const std::string& placementId) { return S().loadedPlacements.count(placementId) > 0; }

void Show(const std::string& placementId, Listener* listener) {
    if (!listener) return;
    auto fail = [listener, placementId](ShowError error, std::string message) {
        Post(
            0.0, [listener, placementId, error, message] { listener->OnShowFailure(placementId, error, message); },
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
    show.onClosed = [listener, placementId](bool completed) {
        listener->OnShowComplete(placementId,
                                 completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
    };
    show.onClicked = [listener, placementId] { listener->OnShowClick(placementId); };
    // If the overlay is refused, the function returns before the erase below, so the placement
    // stays loaded and can be shown later.
    if (!OpenOverlay(std::move(show))) {
        fail(ShowError::AlreadyShowing, "Another full-screen ad is showing.");
        return;
    }
    // A load is used up by one show; the next one needs a new Load.
    S().loadedPlacements.erase(placementId);
    Post(
        0.0, [listener, placementId] { listener->OnShowStart(placementId); }, listener);
}

// Cuts the ways in which waiting work could still reach the listener: queued calls, calls already
// in the ready list and the callbacks of the open overlay. The captured pointer would dangle if
// the listener were deleted without this.
void Forget(Listener* listener) {
    State& s = S();
    for (Pending& p : s.queue)
        if (p.owner == listener) p.fn = nullptr;
    // These entries are emptied but not erased, so the positions of the others in the ready list
    // do not change.
    for (Pending& p : s.ready)
        if (p.owner == listener) p.fn = nullptr;
    std::erase_if(s.queue, [](const Pending& p) { return !p.fn; });
    // The overlay itself stays open and merely has nobody left to report to.
    if (s.show.active && s.show.owner == listener) {
        s.show.onClosed = nullptr;
        s.show.onClicked = nullptr;
        s.show.onReward = nullptr;
    }
}

} // namespace placement_ads

} // namespace engine
