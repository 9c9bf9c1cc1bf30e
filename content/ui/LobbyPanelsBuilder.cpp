/*
 * Lays out the settings pop-up, the free part offer and the part description pop-ups, and hands
 * each panel the objects it works with. The loot box screens must be built first, since the offer
 * takes its reward panel and information pop-up from them. The description pop-up is only known by
 * its address here: RegisterLobbyPanelTemplates puts a template under it, and BuildLobbyPanels
 * gives the same address to the inventory's panel. Registration is not done by BuildLobbyPanels,
 * so the caller has to do it before the first description is shown.
 */
#include "content/ui/LobbyPanelsBuilder.h"

#include "content/ui/PopupBuilder.h"
#include "content/ui/UIBuild.h"
#include "core/Configs.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "profile/User.h"
#include "ui/UIShowHideElement.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using namespace Engine;

constexpr const char* kVersion = "1.0.0";
const Color kOrange{1.f, 0.604f, 0.18f, 1};
const Color kCard{0.11f, 0.14f, 0.2f, 1};

// Keeps a label on one line and lets its font shrink down to minSize. It returns the same label so
// it can be wrapped around Label and inside Localised.
Text* Fitted(Text* t, int minSize = 18) {
    t->bestFit = true;
    t->bestFitMinSize = minSize;
    t->wrap = false;
    return t;
}

// One switch line of the settings: the on and off pictures on a round button, and its name.
Button* SwitchLine(GameObject* contents, const char* name, const char* sid, float y, const char* onArt,
                   const char* offArt, Ref<Image>& onImage, Ref<Image>& offImage, Ref<Text>& label) {
    // The references are written back to the caller's panel fields. Both pictures lie on the same
    // spot and neither is hidden here; the panel picks the one to show.
    GameObject* g = Placed(name, contents, {0.5f, 0.5f}, {-200, y}, {130, 130});
    auto* bg = Fill(g, {0.2f, 0.25f, 0.35f, 1}, true);
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = bg;
    onImage = Picture(g, "On", onArt, {0.5f, 0.5f}, {0, 0}, {100, 100});
    offImage = Picture(g, "Off", offArt, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A child of contents, not of the button. It spans x -110 to 370, which leaves 25 units after
    // the button's right edge at -135.
    label = Localised(
        Fitted(Label(contents, (std::string(name) + "Label").c_str(), sid, 52, Color::White(), {130, y}, {480, 90})));
    // Left aligned so the names of all the lines start at the same x, whatever their length.
    label->alignment = TextAnchor::MiddleLeft;
    return b;
}
}  // namespace

UISettingsPanel* BuildSettingsPanel(GameObject* canvas) {
    const Vec2 size{1100, 900};
    auto* panel = BuildPopup<UISettingsPanel>(canvas, "SettingsPanel", "SID_SETTINGS", size);
    // LobbyPanels keeps a pointer to this panel and it is shown again and again, so closing must
    // not delete it.
    panel->DeleteOnClose = false;
    GameObject* c = panel->InnerCGroup->gameObject();
    // The switch lines are 150 apart (210, 60, -90), which leaves 20 between buttons 130 high.
    SwitchLine(c, "SoundsButton", "SID_SOUNDS", 210, "art/ui/Sound_On.svg", "art/ui/Sound_Off.svg", panel->SFXOnImage,
               panel->SFXOffImage, panel->SFXLabel)
        ->onClick.Add(panel, &UISettingsPanel::OnSoundsClick);
    SwitchLine(c, "MusicButton", "SID_MUSIC", 60, "art/ui/Music_On.svg", "art/ui/Music_Off.svg", panel->MusicOnImage,
               panel->MusicOffImage, panel->MusicLabel)
        ->onClick.Add(panel, &UISettingsPanel::OnMusicClick);
    SwitchLine(c, "VibroButton", "SID_VIBRATION", -90, "art/ui/Vibro_On.svg", "art/ui/Vibro_Off.svg",
               panel->VibroOnImage, panel->VibroOffImage, panel->VibroLabel)
        ->onClick.Add(panel, &UISettingsPanel::OnVibroClick);
    auto* lang = LocalisedButton(c, "LanguageButton", "SID_LANGUAGE", {-180, -225}, {380, 100}, ButtonLook::Blue);
    lang->onClick.Add(panel, &UISettingsPanel::OnLanguageClick);
    // Holds the language's name, not a text id, so it is not passed to Localised; the panel
    // reaches it through LanguageLabel.
    auto* langName = Fitted(Label(c, "LanguageName", "", 50, kOrange, {200, -225}, {360, 90}));
    panel->LanguageLabel = langName;
    auto* terms = LocalisedButton(c, "TermsButton", "SID_TERMS", {-250, -340}, {460, 90}, ButtonLook::Grey);
    terms->onClick.Add(panel, &UISettingsPanel::OnTermsClick);
    auto* privacy = LocalisedButton(c, "PrivacyButton", "SID_PRIVACY", {250, -340}, {460, 90}, ButtonLook::Grey);
    privacy->onClick.Add(panel, &UISettingsPanel::OnPrivacyClick);
    // The window's bottom right corner: for 1100x900 the centre is at (440, -420), so the label
    // ends 20 from the right edge and 10 from the bottom.
    panel->Version = Fitted(
        Label(c, "Version", "", 28, {0.6f, 0.64f, 0.7f, 1}, {size.x / 2 - 110, -size.y / 2 + 30}, {180, 40}, false));
    panel->AppVersion = kVersion;
    return panel;
}

void RegisterLobbyPanelTemplates() {
    // The lambda runs for each instantiation, not now. It captures nothing, so it does not depend
    // on objects of the scene that registered it.
    Assets::RegisterTemplate(SparePartPopupAddress, [](GameObject* parent) {
        GameObject* g = UI::CreateObject("SparePartPopup", parent);
        RectTransform::Of(g)->SetSizeDelta({520, 150});
        Fill(g, {0.05f, 0.07f, 0.1f, 0.94f}, false);
        auto* popup = g->AddComponent<UISparePartPopup>();
        auto* text = Label(g, "InfoText", "", 32, Color::White(), {0, 0}, {490, 130}, false);
        // Set by hand because Fitted would force a description onto one line.
        text->bestFit = true;
        text->bestFitMinSize = 16;
        popup->InfoText = text;
        auto* she = g->AddComponent<Plumora::UIShowHideElement>();
        she->bScale = true;
        popup->SHE = she;
        return g;
    });
}

LobbyPanels BuildLobbyPanels(GameObject* screen, GameObject* canvas, const LootboxScreens& Boxes) {
    LobbyPanels out;
    out.Settings = BuildSettingsPanel(canvas);
    // The free part offer: its card and the video button, on the right of the lobby.
    GameObject* offer = Placed("FreePartOffer", screen, {1, 0.5f}, {-300, 120}, {260, 420});
    Fill(offer, kCard, false);
    // Two lines allowed: a long title (Russian) would otherwise shrink past reading.
    auto* title = Fitted(Label(offer, "Title", "SID_FREE_PART", 32, kOrange, {0, 176}, {240, 70}), 22);
    // Must come after Fitted, which turns wrapping off.
    title->wrap = true;
    Localised(title);
    // The same card as on the reward panel. At 190x240 and y 20 it spans -100 to 140, just between
    // the title (from 141) and the button (up to -110).
    GameObject* card = ItemViewTemplate()->Instantiate(offer);
    RectTransform::Of(card)->SetAnchoredPosition({0, 20});
    auto* free = offer->AddComponent<UIGetPartForAd>();
    free->ItemView = card->GetComponent<UIItemView>();
    auto* watch = LocalisedButton(offer, "FreePartButton", "SID_WATCH_VIDEO", {0, -155}, {240, 90}, ButtonLook::Yellow);
    free->AdButtton = watch;
    // The lobby can be built without the configs or the game: Exist is asked before I, and the
    // offer then has no config, or keeps its default Player.
    free->GachaConfig = Configs::Exist() ? Configs::I()->PartsForAdConfig : nullptr;
    if (CGame::Exist()) free->Player = CGame::I()->MyUser;
    free->RewardPanel = Boxes.RewardPanel;
    // The callback holds a Ref and asks it on each call, so it does nothing when there is no
    // pop-up or it is gone.
    Ref<UIInfoPopUp> info(Boxes.InfoPopUp);
    free->ShowInfoPanel = [info](InfoPanelType type, int seconds, const std::string& text) {
        if (auto* p = info.Get()) p->Init(type, seconds, text);
    };
    out.FreePart = free;

    GameObject* partInfo = Stretched("SparePartInfoPanels", canvas);
    out.PartInfo = partInfo->AddComponent<UISparePartInfoPanels>();
    out.PartInfo->InfoPanelRef = SparePartPopupAddress;
    return out;
}

}  // namespace Kordan::Content
