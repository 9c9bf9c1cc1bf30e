/*
 * Runs one rewarded video at a time and tracks it by ticket: a nonzero ticket_ means a request is
 * open. ShowRewardedVideo stores the callbacks and asks the platform, Update redraws the simulated
 * video while the ticket is open, and the platform's answer goes through OnPlatformDone to Finish,
 * which closes the request and calls back. Closing by the player or by a scene change doesn't end
 * the request itself; it asks the simulated video to close and waits for that answer. The overlay
 * is built on the first draw that needs it and is then only shown and hidden.
 */
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Locale.h"
#include "engine/platform/SimulatedRewardedVideo.h"

namespace Kordan {
namespace {
using namespace Engine;

// The player's close (or the scene's): the simulated video answers on a later frame; a real
// network's video closes itself.
void CloseVideo() {
    if (auto* video = Platform::SimulatedVideo()) video->Close();
}

// Held as a Ref so that Get can test whether the service is still there and build a new one if it
// is not.
Ref<AdsManager>& Instance() {
    static Ref<AdsManager> instance;
    return instance;
}

GameObject* Box(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = UI::CreateObject(name, parent);
    RectTransform::Of(g)->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    return g;
}

Text* Caption(GameObject* parent, const char* name, int size, Vec2 pos, Vec2 box) {
    auto* t = Box(name, parent, {0.5f, 0.5f}, pos, box)->AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->bestFit = true;
    t->bestFitMinSize = 20;
    t->color = Color::White();
    return t;
}
}  // namespace

bool ParseAdsAnswer(const std::string& Text, EAdsAnswer& Out) {
    std::string t = Text;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "ok")
        Out = EAdsAnswer::OK;
    else if (t == "none")
        Out = EAdsAnswer::NONE;
    else if (t == "fail")
        Out = EAdsAnswer::FAIL;
    else if (t == "dismiss")
        Out = EAdsAnswer::DISMISS;
    else
        return false;
    return true;
}

void AdsManager::SetAnswer(EAdsAnswer Answer) {
    auto* video = Platform::SimulatedVideo();
    if (!video) return;  // a real network answers as it will
    // Starts as an available, successful video; FAIL and DISMISS then replace the outcome. For
    // NONE the outcome stays at success but has no meaning, because available is false.
    RewardedVideoStandIn plan{Answer != EAdsAnswer::NONE, RewardedVideoResult::FinishedSuccess, VideoSeconds};
    if (Answer == EAdsAnswer::FAIL) plan.outcome = RewardedVideoResult::FinishedFailure;
    if (Answer == EAdsAnswer::DISMISS) plan.outcome = RewardedVideoResult::Dismissed;
    video->Set(plan);
}

EAdsAnswer AdsManager::Answer() {
    const auto* video = Platform::SimulatedVideo();
    if (!video) return EAdsAnswer::OK;
    const auto& plan = video->StandIn();
    // Must come before the switch: a NONE plan still carries the success outcome and would
    // otherwise be read back as OK.
    if (!plan.available) return EAdsAnswer::NONE;
    switch (plan.outcome) {
        case RewardedVideoResult::FinishedSuccess:
            return EAdsAnswer::OK;
        case RewardedVideoResult::FinishedFailure:
            return EAdsAnswer::FAIL;
        case RewardedVideoResult::Dismissed:
            return EAdsAnswer::DISMISS;
    }
    return EAdsAnswer::OK;
}

AdsManager* AdsManager::Get() {
    auto& instance = Instance();
    if (!instance) {
        // Its own canvas over every screen of the game.
        GameObject* go = UI::CreateObject("AdsManager");
        go->AddComponent<Canvas>()->sortingOrder = 1000;
        go->DontDestroyOnLoad();
        instance = go->AddComponent<AdsManager>();
    }
    return instance.Get();
}

void AdsManager::OnDestroy() {
    if (bSceneSubscribed_) SceneManager::ActiveSceneChanged().Remove(this, &AdsManager::OnSceneChanged);
}

FAdInfo AdsManager::Info(const std::string& Result) const { return FAdInfo{placement_, true, Result}; }

bool AdsManager::IsRewardedVideoAvailable(const std::string& Placement) const {
    // An open request makes the service unavailable, so a second video cannot replace the
    // callbacks of the first.
    return ticket_ == 0 && Platform::IsRewardedVideoAvailable(Placement);
}

int AdsManager::ShowRewardedVideo(const std::string& Placement, FinishedCallback OnFinished,
                                  DismissedCallback OnDismissed) {
    // Taken before a ticket is issued, since the open ticket would itself make the answer false.
    // The notification goes out for refused requests too.
    const bool bAvailable = IsRewardedVideoAvailable(Placement);
    EventOnVideoAvailable.Invoke(FAdInfo{Placement, true, bAvailable ? "available" : "not_available"});
    if (!bAvailable) return 0;
    if (!bSceneSubscribed_) {
        // Subscribed on the first video that can be shown and kept afterwards; the flag prevents a
        // second subscription and tells OnDestroy whether there is one to remove.
        SceneManager::ActiveSceneChanged().Add(this, &AdsManager::OnSceneChanged);
        bSceneSubscribed_ = true;
    }
    placement_ = Placement;
    // The ticket and all per-request state are set before the platform is called, because
    // OnPlatformDone compares against them. Numbering starts at 1, which leaves 0 free to mean no
    // request.
    const int ticket = ticket_ = nextTicket_++;
    onFinished_ = std::move(OnFinished);
    onDismissed_ = std::move(OnDismissed);
    bStarted_ = false;
    bSceneDismissed_ = false;
    // The lambda holds a Ref instead of the raw pointer, so an answer that arrives after this
    // component is destroyed finds nothing and is dropped.
    Ref<AdsManager> self(this);
    Platform::ShowRewardedVideo(Placement, [self, ticket](RewardedVideoResult Result) {
        if (auto* ads = self.Get()) ads->OnPlatformDone(ticket, Result);
    });
    // Draws at once, so the overlay need not wait for the next Update.
    Draw();
    return ticket;
}

void AdsManager::RemoveListeners(int Ticket) {
    // An old ticket must not clear the callbacks of a newer request, so only the ticket now open
    // is accepted.
    if (Ticket == 0 || Ticket != ticket_) return;
    onFinished_ = nullptr;
    onDismissed_ = nullptr;
}

void AdsManager::OnCloseClick() {
    if (ticket_ != 0) CloseVideo();
}

void AdsManager::OnSceneChanged(Scene, Scene) {
    // A video cannot outlive the screen that asked for it: it ends as dismissed, whatever the
    // platform answers, and its callbacks belong to a screen that is gone.
    if (ticket_ == 0) return;
    // ticket_ stays set on purpose: the platform's answer is still to come, and OnPlatformDone
    // uses this flag to end the request as dismissed. Until then no new video can start.
    bSceneDismissed_ = true;
    onFinished_ = nullptr;
    onDismissed_ = nullptr;
    CloseVideo();
    // Hidden here as well, without waiting for the next Draw, so the new scene isn't covered.
    if (overlay_) overlay_->SetActive(false);
}

void AdsManager::Update() {
    if (ticket_ != 0) Draw();
}

// Also tells "started", once per video, the first time the video is visible in a phase other than
// Failed; a video that could not be displayed never started. Without a simulated video nothing is
// visible here, and OnPlatformDone makes up for the missing notification.
void AdsManager::Draw() {
    const auto* video = Platform::SimulatedVideo();
    const auto shown = video ? video->Shown() : std::nullopt;
    const bool bVisible = shown && !bSceneDismissed_;
    if (bVisible && !bStarted_ && shown->phase != RewardedVideoPlayback::EPhase::Failed) {
        bStarted_ = true;
        EventOnVideoStarted.Invoke(Info("available"));
    }
    if (!bVisible) {
        if (overlay_) overlay_->SetActive(false);
        return;
    }
    // Sets caption_, countdown_ and progress_, which the cases below use without a null check.
    BuildOverlay();
    overlay_->SetActive(true);
    switch (shown->phase) {
        case RewardedVideoPlayback::EPhase::Playing:
            caption_->text = Plumora::Locale::GetText("SID_AD_PLAYING");
            // Rounded up so that the number reaches 0 only at the very end: with length 5, elapsed
            // 0.2 shows 5 and elapsed 4.3 shows 1.
            countdown_->text = fmt::format("{}", static_cast<int>(std::ceil(shown->length - shown->elapsed)));
            // A length of 0 gives a full bar and avoids the division.
            progress_->SetFillAmount(shown->length > 0 ? std::min(1.f, shown->elapsed / shown->length) : 1.f);
            break;
        case RewardedVideoPlayback::EPhase::Watched:
            caption_->text = Plumora::Locale::GetText("SID_AD_REWARD");
            countdown_->text.clear();
            progress_->SetFillAmount(1);
            break;
        case RewardedVideoPlayback::EPhase::Failed:
            caption_->text = Plumora::Locale::GetText("SID_AD_FAILED");
            countdown_->text.clear();
            progress_->SetFillAmount(0);
            break;
    }
}

void AdsManager::OnPlatformDone(int Ticket, RewardedVideoResult Result) {
    if (Ticket != ticket_) return;  // an answer for a request that has already ended
    // Comes before the switch, so even a video that was watched to the end counts as dismissed
    // once the scene has changed.
    if (bSceneDismissed_) {
        Finish(-1);
        return;
    }
    switch (Result) {
        case RewardedVideoResult::FinishedSuccess:
            // A network that draws its own video tells "started" no sooner than its answer.
            if (!bStarted_) {
                bStarted_ = true;
                EventOnVideoStarted.Invoke(Info("available"));
            }
            Finish(1);
            break;
        case RewardedVideoResult::FinishedFailure:
            EventOnDisplayError.Invoke(FAdDisplayError{std::string("stand-in"),
                                                       std::string("simulated display failure"),
                                                       std::string("DISPLAY_FAILED"), std::nullopt, placement_});
            Finish(0);
            break;
        case RewardedVideoResult::Dismissed:
            Finish(-1);
            break;
    }
}

void AdsManager::Finish(int Outcome) {
    if (ticket_ == 0) return;
    // Cleared before the callbacks run, so that a callback can ask for another video without being
    // refused by its own finished request.
    ticket_ = 0;
    if (overlay_) overlay_->SetActive(false);
    // A failure sends no "shown" event, since OnPlatformDone has already reported the display
    // error.
    if (Outcome != 0) EventOnVideoShown.Invoke(Info(Outcome > 0 ? "watched" : "canceled"));
    // The callbacks are moved to locals and the members emptied before either is called; a
    // callback that starts a new video stores its own pair in the members, which must not be wiped
    // afterwards.
    auto finished = std::move(onFinished_);
    auto dismissed = std::move(onDismissed_);
    onFinished_ = nullptr;
    onDismissed_ = nullptr;
    // Below 0 calls dismissed, 0 calls finished(false) and 1 calls finished(true). Either may be
    // empty after RemoveListeners or a scene change, and then nobody is told.
    if (Outcome < 0) {
        if (dismissed) dismissed();
    } else if (finished) {
        finished(Outcome > 0);
    }
}

void AdsManager::BuildOverlay() {
    // Built once; later videos reuse the same objects.
    if (overlay_) return;
    GameObject* root = UI::CreateObject(OverlayName, gameObject());
    RectTransform::Of(root)->Stretch();
    GameObject* screen = UI::CreateObject("Video", root);
    RectTransform::Of(screen)->Stretch();
    auto* black = screen->AddComponent<Image>();
    black->color = {0.02f, 0.02f, 0.03f, 1};
    black->raycastTarget = true;  // the game behind cannot be tapped while a video plays
    GameObject* frame = Box("Frame", screen, {0.5f, 0.5f}, {0, 40}, {1280, 720});
    frame->AddComponent<Image>()->color = {0.12f, 0.16f, 0.26f, 1};
    caption_ = Caption(frame, "Caption", 64, {0, 60}, {1180, 140});
    countdown_ = Caption(frame, "Countdown", 150, {0, -140}, {400, 200});
    GameObject* bar = Box("Progress", screen, {0.5f, 0}, {0, 120}, {1280, 22});
    bar->AddComponent<Image>()->color = {1, 1, 1, 0.2f};
    GameObject* fill = UI::CreateObject("Fill", bar);
    RectTransform::Of(fill)->Stretch();
    progress_ = fill->AddComponent<Image>();
    progress_->color = {1.f, 0.604f, 0.18f, 1};
    progress_->type = Image::Type::Filled;
    progress_->SetFillAmount(0);
    GameObject* close = Box(CloseButtonName, screen, {1, 1}, {-80, -80}, {110, 110});
    auto* closeBg = close->AddComponent<Image>();
    closeBg->color = {1, 1, 1, 0.25f};
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = closeBg;
    button->onClick.Add(this, &AdsManager::OnCloseClick);
    auto* cross = Caption(close, "Cross", 64, {0, 0}, {110, 110});
    cross->text = "\xC3\x97";  // the multiplication sign, a close cross
    // The root is left inactive; Draw activates it once there is something to show.
    overlay_ = root;
    root->SetActive(false);
}

}  // namespace Kordan
