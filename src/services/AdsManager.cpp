#include "services/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Locale.h"

namespace Kordan {
namespace {
using namespace Engine;

EAdsAnswer& PlannedAnswer() {
    static EAdsAnswer answer = EAdsAnswer::OK;
    return answer;
}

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

void AdsManager::SetAnswer(EAdsAnswer Answer) { PlannedAnswer() = Answer; }
EAdsAnswer AdsManager::Answer() { return PlannedAnswer(); }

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

bool AdsManager::IsRewardedVideoAvailable() const { return ticket_ == 0 && Answer() != EAdsAnswer::NONE; }

int AdsManager::ShowRewardedVideo(const std::string& Placement, FinishedCallback OnFinished,
                                  DismissedCallback OnDismissed) {
    const bool bAvailable = IsRewardedVideoAvailable();
    if (ticket_ == 0) placement_ = Placement;
    EventOnVideoAvailable.Invoke(FAdInfo{Placement, true, bAvailable ? "available" : "not_available"});
    if (!bAvailable) return 0;
    if (!bSceneSubscribed_) {
        SceneManager::ActiveSceneChanged().Add(this, &AdsManager::OnSceneChanged);
        bSceneSubscribed_ = true;
    }
    ticket_ = nextTicket_++;
    onFinished_ = std::move(OnFinished);
    onDismissed_ = std::move(OnDismissed);
    bWatched_ = false;
    BuildOverlay();
    overlay_->SetActive(true);
    video_ = StartRoutine(Play(Answer()));
    return ticket_;
}

void AdsManager::RemoveListeners(int Ticket) {
    if (Ticket == 0 || Ticket != ticket_) return;
    onFinished_ = nullptr;
    onDismissed_ = nullptr;
}

void AdsManager::OnCloseClick() {
    if (ticket_ == 0) return;
    Finish(bWatched_ ? 1 : -1);
}

void AdsManager::OnSceneChanged(Scene, Scene) {
    // A video cannot outlive the screen that asked for it.
    if (ticket_ != 0) Finish(bWatched_ ? 1 : -1);
}

Routine AdsManager::Play(EAdsAnswer Planned) {
    // The network's answers arrive on later frames, as a real one's would.
    co_await NextFrame();
    if (Planned == EAdsAnswer::FAIL) {
        if (caption_) caption_->text = Plumora::Locale::GetText("SID_AD_FAILED");
        if (countdown_) countdown_->text.clear();
        co_await WaitRealtime(FailSeconds);
        EventOnDisplayError.Invoke(FAdDisplayError{std::string("stand-in"), std::string("simulated display failure"),
                                                   std::string("DISPLAY_FAILED"), std::nullopt, placement_});
        Finish(0);
        co_return;
    }
    EventOnVideoStarted.Invoke(Info("available"));
    if (caption_) caption_->text = Plumora::Locale::GetText("SID_AD_PLAYING");
    const float stopAt = Planned == EAdsAnswer::DISMISS ? VideoSeconds / 2 : VideoSeconds;
    double elapsed = 0;
    while (elapsed < stopAt) {
        if (countdown_) countdown_->text = fmt::format("{}", static_cast<int>(std::ceil(VideoSeconds - elapsed)));
        if (progress_) progress_->SetFillAmount(static_cast<float>(elapsed / VideoSeconds));
        co_await NextFrame();
        elapsed += Time::UnscaledDeltaTime();
    }
    if (Planned == EAdsAnswer::DISMISS) {
        Finish(-1);  // as if the player had closed it
        co_return;
    }
    bWatched_ = true;
    if (progress_) progress_->SetFillAmount(1);
    if (countdown_) countdown_->text.clear();
    if (caption_) caption_->text = Plumora::Locale::GetText("SID_AD_REWARD");
    // The reward is confirmed when the player closes the finished video, or a moment later.
    co_await WaitRealtime(1.0);
    Finish(1);
}

void AdsManager::Finish(int Outcome) {
    if (ticket_ == 0) return;
    ticket_ = 0;
    if (video_.Running()) StopRoutine(video_);
    if (overlay_) overlay_->SetActive(false);
    if (Outcome != 0) EventOnVideoShown.Invoke(Info(Outcome > 0 ? "watched" : "canceled"));
    auto finished = std::move(onFinished_);
    auto dismissed = std::move(onDismissed_);
    onFinished_ = nullptr;
    onDismissed_ = nullptr;
    if (Outcome < 0) {
        if (dismissed) dismissed();
    } else if (finished) {
        finished(Outcome > 0);
    }
}

void AdsManager::BuildOverlay() {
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
    overlay_ = root;
    root->SetActive(false);
}

}  // namespace Kordan
