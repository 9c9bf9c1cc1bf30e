// AdsManager: the game's rewarded videos. It asks the platform for a video for a placement
// and hands the platform's answer to the screen that asked. A platform without an ad network
// plays a simulated video (Engine::SimulatedRewardedVideo) that has no picture of its own;
// the service draws it as a full-screen overlay with a countdown and a close button.
//
// Rules:
// - ShowRewardedVideo(placement, finished, dismissed) answers a ticket, or 0 when no video
//   can be shown now (nothing is called back then). With a ticket exactly one callback
//   follows, on the frame the platform's answer arrives, never inside the request:
//   finished(true) once the video was watched to the end, finished(false) when it could not
//   be played, or dismissed when the player closed it early or the scene changed under it.
// - RemoveListeners(ticket) drops a request's callbacks (its screen went away); the video
//   still runs to its end, and whatever it answers then reaches nobody.
// - How the platform answers is the run's choice (--ads); SetAnswer changes it on the
//   installed platform: OK plays and rewards, NONE has no video, FAIL fails to display,
//   DISMISS closes itself half-way.
// - Notifications for the analytics relay: available (on every request, with "available" or
//   "not_available"), started, shown (closed, with "watched" or "canceled"), display error.
#pragma once
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "services/AnalyticsManager.h"

namespace Kordan {

enum class EAdsAnswer { OK = 0, NONE = 1, FAIL = 2, DISMISS = 3 };

// "ok", "none", "fail", "dismiss" (any case); false for anything else.
bool ParseAdsAnswer(const std::string& Text, EAdsAnswer& Out);

class AdsManager : public Engine::Component {
public:
    static constexpr float VideoSeconds = 5.f;  // length of the simulated video (real time)
    static constexpr const char* OverlayName = "RewardedVideoOverlay";
    static constexpr const char* CloseButtonName = "RewardedVideoClose";

    using FinishedCallback = std::function<void(bool bSuccess)>;
    using DismissedCallback = std::function<void()>;

    // The one service, made on first use and kept across scene loads.
    static AdsManager* Get();
    static AdsManager* I() { return Get(); }

    // How the installed platform's simulated videos answer from now on, each playing for
    // VideoSeconds; Answer() reads it back (OK where a real network answers).
    static void SetAnswer(EAdsAnswer Answer);
    static EAdsAnswer Answer();

    Engine::Event<const FAdInfo&> EventOnVideoAvailable;
    Engine::Event<const FAdInfo&> EventOnVideoStarted;
    Engine::Event<const FAdInfo&> EventOnVideoShown;
    Engine::Event<const FAdDisplayError&> EventOnDisplayError;

    // Whether a video could be shown now.
    bool IsRewardedVideoAvailable(const std::string& Placement = "speed_up") const;
    // Starts a video for Placement; 0 when none can be shown (see the rules above).
    int ShowRewardedVideo(const std::string& Placement, FinishedCallback OnFinished, DismissedCallback OnDismissed);
    void RemoveListeners(int Ticket);
    // Whether the overlay is up.
    bool IsShowing() const { return ticket_ != 0; }
    // The player's close button: dismisses a running video, or collects a watched one (the
    // platform answers on a later frame).
    void OnCloseClick();

    void Update() override;
    void OnDestroy() override;

private:
    void BuildOverlay();
    // Shows the platform's simulated video as it stands now (hidden when there is none).
    void Draw();
    void OnPlatformDone(int Ticket, Engine::RewardedVideoResult Result);
    void Finish(int Outcome);  // 1 success, 0 failure, -1 dismissed
    void OnSceneChanged(Engine::Scene OldScene, Engine::Scene NewScene);
    FAdInfo Info(const std::string& Result) const;

    int ticket_ = 0;
    int nextTicket_ = 1;
    bool bStarted_ = false;         // "started" was told for this video
    bool bSceneDismissed_ = false;  // the scene changed under it: whatever comes is a dismissal
    bool bSceneSubscribed_ = false;
    std::string placement_;
    FinishedCallback onFinished_;
    DismissedCallback onDismissed_;
    Engine::Ref<Engine::GameObject> overlay_;
    Engine::Ref<Engine::Text> countdown_;
    Engine::Ref<Engine::Text> caption_;
    Engine::Ref<Engine::Image> progress_;
};

}  // namespace Kordan
