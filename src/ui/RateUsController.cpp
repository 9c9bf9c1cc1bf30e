/*
 * Decides whether to ask for a review, loads the question panel and stores the answer. ShowRateUs
 * checks the game's condition first, then the saved answer and, after a refusal, the delay. The
 * panel loads in a routine and gets three callbacks that lead back here. Those save the answer and
 * switch off the panel through UIRateUsInstance, which the routine has filled before the question
 * appears.
 */
#include "ui/RateUsController.h"

#include "core/Persistence.h"
#include "engine/core/Assets.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "ui/UIRateUs.h"

namespace Kordan {

int RateUsController::SavedAnswer() {
    return Plumora::Persistence::GetEncrypted<int>(RateUsResultSaveKey, NotAnswered);
}

bool RateUsController::DelayElapsed() const {
    const auto text = Plumora::Persistence::GetEncrypted<std::string>(RateUsLastShow, "");
    // A missing or unreadable time counts as elapsed, so a damaged entry cannot hold the question
    // back for good.
    if (text.empty()) return true;
    const auto when = Engine::DateTime::ParseGeneral(text);
    if (!when) return true;
    // The default of 259200 s is three days: a refusal on Monday at noon allows the question again
    // from Thursday at noon. Both times are UTC, so a change of time zone does not shift the
    // delay.
    return Engine::WallClock::UtcNow().SecondsSince(*when) >= RateUsDelaySec;
}

void RateUsController::ShowRateUs(int IntParam, bool BoolParam, float FloatParam) {
    if (!ShowRateUsCondition(IntParam, BoolParam, FloatParam)) return;
    const int answer = SavedAnswer();
    // Accepted matches neither case, which is what keeps the question from returning here after a
    // yes.
    if (answer == NotAnswered || (answer == Refused && DelayElapsed())) ShowRateUsPanel();
}

bool RateUsController::ShowRateUsCondition(int, bool, float) { return true; }

void RateUsController::ShowRateUsPanel() { StartRoutine(ShowPanelRoutine()); }

Engine::Routine RateUsController::ShowPanelRoutine() {
    auto request = Engine::Assets::InstantiateAsync(UIInfoPanelRef, RateUsPanelParent.Get());
    co_await request;
    auto result = request.Result();
    Engine::GameObject* go = result ? result->Get() : nullptr;
    if (!go) {
        Engine::Log::Error("Unable to load the rate us panel " + UIInfoPanelRef + ": " + request.Error(), gameObject());
        co_return;
    }
    UIRateUs* panel = go->GetComponent<UIRateUs>();
    // The template may carry its UIRateUs on a child instead of the root.
    if (!panel) panel = go->GetComponentInChildren<UIRateUs>(true);
    if (!panel) {
        Engine::Log::Error("The rate us panel " + UIInfoPanelRef + " has no UIRateUs", gameObject());
        co_return;
    }
    // Kept before the panel is switched on, because the answer handlers close the panel through
    // it.
    UIRateUsInstance = Engine::Ref<UIRateUs>(panel);
    panel->Toggle(
        true, [this] { OnYesClick(); }, [this] { OnNoClick(); }, [this] { OnCloseClick(); });
}

void RateUsController::OnYesClick() {
    // Saved first, so the answer is recorded before the prompt or the store page comes up.
    Plumora::Persistence::SaveEncrypted<int>(RateUsResultSaveKey, Accepted);
    ReviewRoutine();
    if (auto* panel = UIRateUsInstance.Get()) panel->Toggle(false);
}

void RateUsController::Refuse() {
    Plumora::Persistence::SaveBatch batch;
    Plumora::Persistence::SaveEncrypted<int>(RateUsResultSaveKey, Refused);
    // DelayElapsed counts from this time, so each further refusal starts the wait anew.
    Plumora::Persistence::SaveEncrypted<std::string>(RateUsLastShow, Engine::WallClock::UtcNow().ToGeneralString());
    if (auto* panel = UIRateUsInstance.Get()) panel->Toggle(false);
}

void RateUsController::OnNoClick() { Refuse(); }
void RateUsController::OnCloseClick() { Refuse(); }

void RateUsController::ReRateUsRoutine() {
    if (DelayElapsed()) ShowRateUsPanel();
}

void RateUsController::PlatformNativeRateUs() { ReviewRoutine(); }

// The platform's review prompt answers nothing back; the store page is the stand-in that
// can fail, and its failure is only logged.
void RateUsController::ReviewRoutine() {
    Engine::Platform::RequestStoreReview();
    // An empty StoreUrl leaves the platform's prompt as the only step.
    if (StoreUrl.empty()) return;
    if (!Engine::Platform::OpenURL(StoreUrl)) Engine::Log::Error("Store review failed: unable to open " + StoreUrl);
}

}  // namespace Kordan
