// RateUsController: asks a player who likes the game for a store review. The answer is saved:
// yes is final, no (or closing the question) postpones it by RateUsDelaySec. Games derive
// from it and decide when the question may come (ShowRateUsCondition). The review itself goes
// to the platform's review prompt and, where the platform has none, the store page at StoreUrl.
#pragma once
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {

class UIRateUs;

class RateUsController : public Engine::Component {
public:
    static constexpr const char* RateUsResultSaveKey = "RateUsResult";
    static constexpr const char* RateUsLastShow = "RateUsLastShow";
    // The saved answer.
    static constexpr int NotAnswered = 0, Accepted = 1, Refused = -1;

    float RateUsDelaySec = 259200.f;
    Engine::Ref<Engine::GameObject> RateUsPanelParent;
    std::string UIInfoPanelRef;  // address of the UIRateUs template
    Engine::Ref<UIRateUs> UIRateUsInstance;
    std::string StoreUrl;  // the game's store page, opened by the review stand-in

    // Shows the question when the condition holds and the saved answer allows it.
    void ShowRateUs(int IntParam, bool BoolParam, float FloatParam);

    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnCloseClick();
    virtual bool ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam);
    virtual void ShowRateUsPanel();

    // Shows the question again once the postponement is over.
    void ReRateUsRoutine();
    // Starts the review directly.
    void PlatformNativeRateUs();

    static int SavedAnswer();
    // True when no refusal time is stored, it cannot be read, or RateUsDelaySec has passed.
    bool DelayElapsed() const;

private:
    Engine::Routine ShowPanelRoutine();
    void Refuse();
    void ReviewRoutine();
};

}  // namespace Kordan
