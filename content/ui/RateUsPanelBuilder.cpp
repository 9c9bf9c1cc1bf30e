/*
 * Registers a builder for the rate-us pop-up under its address. Registering only stores the
 * lambda; the panel, its question and its two buttons are made when the builder runs for a parent.
 */
#include "content/ui/RateUsPanelBuilder.h"

#include "content/ui/PopupBuilder.h"
#include "content/ui/UIBuild.h"
#include "engine/core/Assets.h"
#include "engine/ui/UI.h"
#include "ui/UIRateUs.h"

namespace Kordan::Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using namespace UIBuild;

void RegisterRateUsPanelTemplate() {
    Engine::Assets::RegisterTemplate(RateUsPanelAddress, [](GameObject* parent) {
        const Vec2 size{1100, 640};
        auto* panel = BuildPopup<UIRateUs>(parent, "UIRateUs", "SID_RATEUS_T", size);
        GameObject* contents = panel->InnerCGroup->gameObject();
        auto* text =
            Localised(Label(contents, "Text", "SID_RATEUS_D", 44, Color::White(), {0, 40}, {size.x - 160, 240}, false));
        // A long translation may shrink from 44 down to 24 to fit its box of 940 (1100 - 160) by
        // 240.
        text->bestFit = true;
        text->bestFitMinSize = 24;
        // -640 / 2 + 110 = -210. The buttons, 400 wide at x = -230 and 230, keep a gap of 60.
        const float y = -size.y / 2 + 110;
        panel->YesButton = LocalisedButton(contents, "RateUsYes", "SID_YES", {-230, y}, {400, 130}, ButtonLook::Green);
        panel->NoButton = LocalisedButton(contents, "RateUsNo", "SID_NO", {230, y}, {400, 130}, ButtonLook::Grey);
        return panel->gameObject();
    });
}

}  // namespace Kordan::Content
