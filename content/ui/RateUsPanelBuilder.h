// The rate-us question: the standard pop-up with a question and Yes / No buttons.
#pragma once

namespace Kordan::Content {

inline constexpr const char* RateUsPanelAddress = "UI/UIRateUs";

// Registers the template at RateUsPanelAddress.
void RegisterRateUsPanelTemplate();

}  // namespace Kordan::Content
