// Stand-ins for the two ad networks the game talks to, and the full-screen ad overlay they share.
//
// `unit_ads` serves banners, interstitials and rewarded videos by ad-unit id; its callbacks are
// handlers attached to the ad objects. `placement_ads` serves interstitials and rewarded videos
// by placement id and reports to a listener.
//
// Guarantees shared by both:
// - No callback runs inside the call that caused it. Every callback is delivered from the frame
//   loop (the "ads" system, PreUpdate), at the earliest on the frame after the call, and in the
//   order the callbacks were queued when they fall due together.
// - Times are seconds of unscaled (real) frame time: a paused battle does not hold ads back.
// - A fill rate between 0 and 1 draws from the network's own seeded generator, never from
//   engine::Random, so serving ads never changes a battle's random sequence.
// - Runtime::Reset drops every pending callback, closes the overlay and restores the defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AdNetworkId : int32_t { Unit = 0, Placement = 1 };
enum class AdKind : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

struct AdNetworkSettings {
    float loadLatency = 0.5f; // seconds from a load (or initialise) request to its callback
    float fillRate = 1.f;     // share of loads that bring an ad: <= 0 never, >= 1 always
    uint32_t seed = 1;        // of the generator drawn for fill rates strictly between 0 and 1
};

struct AdOverlaySettings {
    // Seconds after opening at which a full-screen ad closes by itself; < 0 waits for Close()
    // (a window shows a close button, a headless run has nobody to press it).
    float autoCloseAfter = 1.f;
    // Seconds a rewarded video must stay open to earn its reward.
    float videoLength = 0.5f;
};

// The one full-screen ad on display, if any, and the visible banner. A window back end draws
// the card and calls Close() or Click() for the player.
class AdOverlay {
public:
    static void Configure(const AdOverlaySettings& settings);
    static const AdOverlaySettings& Settings();

    static bool IsShowing();
    static AdNetworkId Network();     // meaningful while IsShowing()
    static AdKind Kind();             // Interstitial or Rewarded, while IsShowing()
    static const std::string& AdId(); // ad-unit or placement id of the ad on display
    static float SecondsShown();      // real time since it opened; 0 when nothing shows
    static bool RewardEarned();       // the video ran long enough to earn its reward
    // Closes the ad on display; its closed callbacks follow on a later frame. No-op when idle.
    static void Close();
    // A tap on the ad on display; its clicked callback follows on a later frame.
    static void Click();

    // True while a loaded, visible, not destroyed banner exists.
    static bool BannerShowing();
    static std::string BannerAdId(); // "" when no banner shows
    static void ClickBanner();
};

namespace unit_ads {

struct AdRequest {}; // an empty request: the stand-in takes no targeting

struct AdError {
    int32_t code = 0;
    std::string message;
    std::string ToString() const; // printable text for logs
};

struct ResponseInfo {
    std::string adUnitId;
    std::string responseId;
    std::string ToString() const;
};

struct AdValue {
    int64_t value = 0; // in micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Initialises the network; `onComplete` runs on a later frame. Loads requested before that
// are held until it is done; loads without any Initialize fail.
void Initialize(std::function<void()> onComplete);
bool IsInitialized();
void Configure(const AdNetworkSettings& settings);
const AdNetworkSettings& Settings();

// What interstitial and rewarded ads have in common. Handlers may be attached at any time; an
// empty handler is skipped.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;

    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onClicked;
    std::function<void()> onFullScreenOpened;
    std::function<void()> onFullScreenClosed;
    std::function<void(const AdError&)> onFullScreenFailed;

    // True until the ad has been shown once or destroyed.
    bool CanShowAd() const { return !m_shown && !m_destroyed; }
    // Releases the ad: no handler of it runs after this. An ad on display is released once it
    // has closed, so its closed handler still runs (the screen it covers must learn of it).
    void Destroy() {
        if (m_onDisplay)
            m_releaseAfterClose = true;
        else
            m_destroyed = true;
    }
    bool destroyed() const { return m_destroyed; }
    const ResponseInfo& GetResponseInfo() const { return m_response; }
    const std::string& adUnitId() const { return m_response.adUnitId; }

private:
    friend struct AdAccess;
    ResponseInfo m_response;
    bool m_shown = false;
    bool m_destroyed = false;
    bool m_onDisplay = false;
    bool m_releaseAfterClose = false;
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const AdError* error)>;
    // `callback` runs on a later frame with the ad, or with no ad and an error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // Goes full screen; a second show, or one while another ad is on display, fails through
    // onFullScreenFailed. Only ads handed over by Load can be shown.
    void Show();
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `onEarned` runs once the video has stayed open for the overlay's video length.
    void Show(std::function<void(const Reward&)> onEarned);
};

enum class AdSize : int32_t { Banner = 0 }; // 320 x 50 points
enum class AdPosition : int32_t { Top = 0, Bottom = 1 };

class BannerView {
public:
    // A view exists at once, so handlers can be attached before it loads.
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);

    std::function<void(const ResponseInfo&)> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onClicked;
    std::function<void()> onFullScreenOpened;
    std::function<void()> onFullScreenClosed;

    // Loads an ad and displays it once loaded (unless hidden meanwhile).
    void LoadAd(const AdRequest& request);
    void Hide() { m_visible = false; }
    void Show() { m_visible = true; }
    void Destroy() { m_destroyed = true; }

    const std::string& adUnitId() const { return m_adUnitId; }
    AdPosition position() const { return m_position; }
    bool loaded() const { return m_loaded; }
    bool visible() const { return m_visible; }
    bool destroyed() const { return m_destroyed; }

private:
    friend struct AdAccess;
    std::string m_adUnitId;
    AdPosition m_position = AdPosition::Top;
    bool m_loaded = false;
    bool m_visible = true;
    bool m_destroyed = false;
};

} // namespace unit_ads

namespace placement_ads {

enum class InitializationError : int32_t { Unknown = 0, InvalidArgument = 1 };
enum class LoadError : int32_t { Unknown = 0, NotInitialized = 1, NoFill = 2 };
enum class ShowError : int32_t { Unknown = 0, NotReady = 1, AlreadyShowing = 2 };
enum class ShowCompletionState : int32_t { Skipped = 0, Completed = 1 };

// Receives every callback of the network. A listener must stay alive while it has requests
// outstanding, or call Forget first.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

void Configure(const AdNetworkSettings& settings);
const AdNetworkSettings& Settings();

struct InitOptions {
    std::string gameId;    // an empty one fails
    bool testMode = false; // the stand-in serves the same ads either way
    Listener* listener = nullptr;
};
// Loads requested before initialisation completes wait for it.
void Initialize(const InitOptions& options);
bool IsInitialized();
// A loaded placement stays loaded until it is shown.
void Load(const std::string& placementId, Listener* listener);
bool IsLoaded(const std::string& placementId);
// The video counts as completed when it stayed open for the overlay's video length.
void Show(const std::string& placementId, Listener* listener);
// Drops every pending callback to `listener` (call it before the listener dies).
void Forget(Listener* listener);

} // namespace placement_ads

} // namespace engine
