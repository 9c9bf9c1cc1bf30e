// AdsManager: the game's rewarded videos. There is no ad network on this platform, so the
// service plays its own stand-in: a full-screen overlay with a short simulated video, a
// countdown and a close button, answering the way an ad network's callbacks arrive.
//
// Rules:
// - ShowRewardedVideo(placement, finished, dismissed) answers a ticket, or 0 when no video
//   can be shown now (nothing is called back then). With a ticket exactly one callback
//   follows, always on a later frame, never inside the request: finished(true) once the
//   video was watched to the end, finished(false) when it could not be played, or
//   dismissed when the player closed it early (or the scene changed under it).
// - RemoveListeners(ticket) drops a request's callbacks (its screen went away); the video
//   still runs to its end, and whatever it answers then reaches nobody.
// - What the stand-in answers comes from Answer() (the --ads choice of the run): OK plays and
//   rewards, NONE has no video, FAIL fails to display, DISMISS closes itself half-way.
// - Notifications for the analytics relay: available (on every request, with "available" or
//   "not_available"), started, shown (closed, with "watched" or "canceled"), display error.
#pragma once
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "services/AnalyticsManager.h"

namespace Kordan {

enum class EAdsAnswer { OK = 0, NONE = 1, FAIL = 2, DISMISS = 3 };

// "ok", "none", "fail", "dismiss" (any case); false for anything else.
bool ParseAdsAnswer(const std::string& Text, EAdsAnswer& Out);

class AdsManager : public Engine::Component {
public:
    static constexpr float VideoSeconds = 5.f;  // length of the simulated video (real time)
    static constexpr float FailSeconds = 1.f;   // how long a failed video shows its message
    static constexpr const char* OverlayName = "RewardedVideoOverlay";
    static constexpr const char* CloseButtonName = "RewardedVideoClose";

    using FinishedCallback = std::function<void(bool bSuccess)>;
    using DismissedCallback = std::function<void()>;

    // The one service, made on first use and kept across scene loads.
    static AdsManager* Get();
    static AdsManager* I() { return Get(); }

    // How the stand-in answers this run (OK unless set).
    static void SetAnswer(EAdsAnswer Answer);
    static EAdsAnswer Answer();

    Engine::Event<const FAdInfo&> EventOnVideoAvailable;
    Engine::Event<const FAdInfo&> EventOnVideoStarted;
    Engine::Event<const FAdInfo&> EventOnVideoShown;
    Engine::Event<const FAdDisplayError&> EventOnDisplayError;

    // Whether a video could be shown now.
    bool IsRewardedVideoAvailable() const;
    // Starts a video for Placement; 0 when none can be shown (see the rules above).
    int ShowRewardedVideo(const std::string& Placement, FinishedCallback OnFinished, DismissedCallback OnDismissed);
    void RemoveListeners(int Ticket);
    // Whether the overlay is up.
    bool IsShowing() const { return ticket_ != 0; }
    // The player's close button: dismisses a running video, or collects a watched one.
    void OnCloseClick();

    void OnDestroy() override;

private:
    void BuildOverlay();
    Engine::Routine Play(EAdsAnswer Answer);
    void Finish(int Outcome);  // 1 success, 0 failure, -1 dismissed
    void OnSceneChanged(Engine::Scene OldScene, Engine::Scene NewScene);
    FAdInfo Info(const std::string& Result) const;

    int ticket_ = 0;
    int nextTicket_ = 1;
    bool bWatched_ = false;
    bool bSceneSubscribed_ = false;
    std::string placement_;
    FinishedCallback onFinished_;
    DismissedCallback onDismissed_;
    Engine::RoutineHandle video_;
    Engine::Ref<Engine::GameObject> overlay_;
    Engine::Ref<Engine::Text> countdown_;
    Engine::Ref<Engine::Text> caption_;
    Engine::Ref<Engine::Image> progress_;
};

}  // namespace Kordan
