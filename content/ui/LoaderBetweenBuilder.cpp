/*
 * Builds the transition screen's object tree in code and returns its UILoaderBetween with the
 * references filled in. The background picture and the contents are siblings, so the contents'
 * canvas group does not fade the background; bStartCovering therefore sets two alphas, one on
 * each. The loader component is added last, once the objects it points to exist. The normal look
 * starts on, while the hint and the waiting text start off.
 */
#include "ui/LoaderBetweenBuilder.h"

#include "content/ui/UIBuild.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

namespace Kordan::Content {
namespace {
using namespace Engine;
using namespace UIBuild;

constexpr const char* kBackground = "art/ui/loader_background.svg";
constexpr const char* kWheel = "art/ui/loader_wheel.svg";
constexpr const char* kHintPanel = "art/ui/loader_hint_panel.svg";
const Color kOrange{1.f, 0.604f, 0.18f, 1};

// Gives the hint panel its nine-slice borders, once per run thanks to the static flag. It has to
// run before Sprites::Load of that picture, which is drawn Sliced; the background and the wheel
// need no borders.
void MapArt() {
    static bool mapped = false;
    if (mapped) return;
    mapped = true;
    SpriteImport panel;
    panel.borderLeft = panel.borderRight = panel.borderTop = panel.borderBottom = 32;
    Sprites::Map(kHintPanel, kHintPanel, panel);
}
}  // namespace

Plumora::UILoaderBetween* BuildLoaderBetween(GameObject* canvasParent, bool bStartCovering) {
    MapArt();
    GameObject* root = Stretched("UILoaderBetween", canvasParent);
    // Built asleep, wired, then woken in the wanted state.
    root->SetActive(false);

    GameObject* bg = Stretched("Background", root);
    auto* bgImage = bg->AddComponent<Image>();
    bgImage->sprite = Sprites::Load(kBackground);
    // White leaves the picture's colours as they are; only the alpha carries the fade.
    bgImage->color = {1, 1, 1, bStartCovering ? 1.f : 0.f};
    bgImage->raycastTarget = true;  // no tap reaches the scene behind while it covers

    GameObject* contents = Stretched("Contents", root);
    auto* group = contents->AddComponent<CanvasGroup>();
    group->alpha = bStartCovering ? 1.f : 0.f;
    // The contents never stop taps themselves; that is the background's job.
    group->blocksRaycasts = false;

    GameObject* normal = Stretched("Normal", contents);
    // The loading screen's logo exactly: the cover fades in over it without a second logo showing.
    Label(normal, "LogoShadow", "KORDAN", 220, {0, 0, 0, 0.55f}, {8, 92}, {1500, 300});
    // Made after the shadow so that it draws over it; the shadow sits 8 right and 8 down. Neither
    // goes through Localised, as the name is no text id.
    Label(normal, "Logo", "KORDAN", 220, kOrange, {0, 100}, {1500, 300});

    GameObject* hint = Stretched("Hint", contents);
    GameObject* panel = Placed("HintPanel", hint, {0.5f, 0.5f}, {0, -40}, {1240, 300});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite = Sprites::Load(kHintPanel);
    panelImage->type = Image::Type::Sliced;
    panelImage->raycastTarget = false;
    GameObject* hintText = Stretched("HintText", panel);
    // Insets from the panel's edges: 1240x300 leaves 1144x236 for the tip.
    RectTransform::Of(hintText)->SetOffsets({48, 32}, {-48, -32});
    auto* ht = hintText->AddComponent<Text>();
    ht->text = "SID_HINT";
    ht->fontSize = 52;
    ht->alignment = TextAnchor::MiddleCenter;
    ht->bestFit = true;
    ht->bestFitMinSize = 24;
    Localised(ht);
    hint->SetActive(false);

    GameObject* spinner = Placed("Spinner", contents, {1, 0}, {-150, 230}, {170, 170});
    auto* wheel = spinner->AddComponent<Image>();
    wheel->sprite = Sprites::Load(kWheel);
    wheel->raycastTarget = false;
    auto spin = std::make_shared<AnimationClip>("Spin", 1.2f, true);
    // One full turn in the clip's whole 1.2 s. The wheel ends at the angle it began with, so the
    // repeat shows no jump.
    spin->Rotation("", AnimationCurve::Linear(0, 0, 1.2f, -360));
    auto* anim = spinner->AddComponent<Animator>();
    anim->AddState("Spin", spin);

    GameObject* wait = Placed("WaitForPlayers", contents, {0.5f, 0}, {0, 170}, {1200, 90});
    auto* wt = wait->AddComponent<Text>();
    wt->text = "SID_WAIT_FOR_PLAYERS";
    wt->fontSize = 48;
    wt->alignment = TextAnchor::MiddleCenter;
    Localised(wt);
    wait->SetActive(false);

    auto* loader = root->AddComponent<Plumora::UILoaderBetween>();
    // The loader fades the background through this list, separately from CanvasGroup.
    loader->LoaderBcgrImages = {bgImage};
    loader->CanvasGroup = group;
    loader->NormalObject = normal;
    loader->HintObject = hint;
    loader->UIWaitForPlayersText = wait;
    if (bStartCovering)
        root->SetActive(true);
    else
        root->SetAsLastSibling();
    return loader;
}

}  // namespace Kordan::Content
