/*
 * Lays out the lobby's loot box screens. The slot row, the reward panel and the information pop-up
 * are built once by BuildLootboxes, while the information panel of a box is built anew for each
 * tap: the row calls ToggleLootboxInfoPanel, which goes through OpenInfoPanel to
 * BuildLootboxInfoPanel and then Show. The callbacks hold Refs to scene objects and check them
 * when called, as they may outlive them. Widgets for different states of a slot or panel are all
 * created here, some on the same spot, and the widget's own code chooses between them.
 */
#include "content/ui/LootboxScreensBuilder.h"

#include <fmt/format.h>

#include "content/ui/PopupBuilder.h"
#include "content/ui/UIBuild.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"
#include "ui/NeedClickButton.h"
#include "ui/UIItemView.h"
#include "ui/UIShowHideElement.h"

namespace Kordan::Content {
namespace {
using namespace UIBuild;
using namespace Engine;

const Color kSlot{0.11f, 0.14f, 0.2f, 1};
const Color kCard{0.16f, 0.2f, 0.28f, 1};
const Color kOrange{1.f, 0.604f, 0.18f, 1};
const Color kBarBack{0, 0, 0, 0.55f};
const Color kDimText{0.62f, 0.66f, 0.72f, 1};

Text* Fitted(Text* t, int minSize = 18) {
    t->bestFit = true;
    t->bestFitMinSize = minSize;
    t->wrap = false;
    return t;
}

// A slow breathing of the box picture while it waits to be tapped.
Animator* ReadyAnimation(GameObject* target) {
    // Scale 1 to 1.08 and back to 1 in 1.2 s; equal ends make the loop smooth.
    auto clip = std::make_shared<AnimationClip>("Ready", 1.2f, true);
    clip->UniformScale("", AnimationCurve::Polyline({{0, 1}, {0.6f, 1.08f}, {1.2f, 1}}));
    auto* anim = target->AddComponent<Animator>();
    anim->AddState("Ready", clip);
    // Off at first, so a new slot does not breathe before its box is ready.
    anim->SetEnabled(false);
    return anim;
}

UILootbox* BuildSlot(GameObject* row, int i, Vec2 pos, Vec2 size) {
    const std::string name = fmt::format("BoxSlot{}", i);
    GameObject* g = Placed(name.c_str(), row, {0.5f, 0.5f}, pos, size);
    auto* bg = Fill(g, kSlot, true);
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = bg;
    auto* w = g->AddComponent<UILootbox>();
    w->MyButton = button;
    w->TitleLabel = Fitted(Label(g, "Title", "", 30, Color::White(), {0, size.y / 2 - 28}, {size.x - 48, 44}));

    // Holds only the box picture, so the animation scales that and leaves the title, the timer and
    // the checkmark still. At its largest the picture is about 227 wide, still inside a slot of
    // 300.
    GameObject* pivot = Placed("BoxPivot", g, {0.5f, 0.5f}, {0, 0}, {size.x, size.y});
    auto* icon = Placed("BoxIcon", pivot, {0.5f, 0.5f}, {0, 8}, {210, 150})->AddComponent<Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    w->BoxIcon = icon;
    w->ReadyToOpenAnim = ReadyAnimation(pivot);

    // In the upper right part of the slot: with a width of 300 it spans x 74 to 138, inside the
    // edge at 150.
    w->DoneCheckmark =
        Picture(g, "DoneCheckmark", "art/ui/Check.svg", {0.5f, 0.5f}, {size.x / 2 - 44, 40}, {64, 64})->gameObject();
    // Centred on the same point as the box picture, which it stands in for when the slot is empty.
    w->EmptyImageGO =
        Picture(g, "EmptyImage", "art/ui/LootSlotEmpty.svg", {0.5f, 0.5f}, {0, 8}, {170, 140})->gameObject();

    GameObject* bar = Placed("TimerSlider", g, {0.5f, 0.5f}, {0, -size.y / 2 + 36}, {size.x - 40, 46});
    Fill(bar, kBarBack, false);
    GameObject* fill = Stretched("Fill", bar);
    Fill(fill, kOrange, false);
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = RectTransform::Of(fill);
    // The slider only displays progress; the player cannot drag it.
    slider->interactable = false;
    w->TimerSlider = slider;
    // A child of the bar, so it is hidden and shown together with it.
    w->TimerLabel = Fitted(Label(bar, "TimerLabel", "", 30, Color::White(), {0, 0}, {size.x - 56, 44}));
    // At the same height as the timer bar and over it, so the two should not be shown at once.
    w->StateLabel = Fitted(Label(g, "State", "", 28, kOrange, {0, -size.y / 2 + 36}, {size.x - 24, 44}));
    return w;
}

void OpenInfoPanel(GameObject* canvas, LootBoxController* controller, UIInfoPopUp* popup,
                   const std::shared_ptr<FLootBox>& box, int slot) {
    // Each call makes a new panel. Its controller and callback are set before Show, because the
    // panel is still asleep then and Show needs them in place.
    auto* panel = BuildLootboxInfoPanel(canvas);
    panel->LBController = controller;
    Ref<UIInfoPopUp> info(popup);
    panel->ShowInfoPanel = [info](InfoPanelType type, int seconds, const std::string& text) {
        if (auto* p = info.Get()) p->Init(type, seconds, text);
    };
    panel->Show(box, slot);
}
}  // namespace

std::shared_ptr<Template> ItemViewTemplate() {
    // Made on the first call and shared by all callers after that; the lambda builds one new card
    // per Instantiate.
    static auto tpl = std::make_shared<Template>("UI/ItemView", [](GameObject* parent) {
        GameObject* g = UI::CreateObject("ItemView", parent);
        RectTransform::Of(g)->SetSizeDelta({190, 240});
        Fill(g, kCard, false);
        auto* view = g->AddComponent<UIItemView>();
        auto* icon = Placed("ItemIcon", g, {0.5f, 0.5f}, {0, 22}, {150, 150})->AddComponent<Image>();
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        icon->sprite = Sprites::Load("art/ui/resource/SOFT.svg");  // until the item's own icon arrives
        view->ItemIcon = icon;
        // Over the lower right corner of the icon, right aligned so that longer amounts grow to
        // the left.
        view->AmountLabel = Fitted(Label(g, "AmountLabel", "", 34, Color::White(), {48, -56}, {80, 42}));
        view->AmountLabel->alignment = TextAnchor::MiddleRight;
        view->RarityLabel = Fitted(Label(g, "RarityLabel", "", 26, kDimText, {0, -96}, {176, 36}), 14);
        return g;
    });
    return tpl;
}

UILootboxRewardPanel* BuildRewardPanel(GameObject* canvas) {
    GameObject* root = Stretched("RewardPanel", canvas);
    Fill(root, {0.02f, 0.03f, 0.06f, 0.86f}, true);  // the lobby behind takes no taps
    auto* panel = root->AddComponent<UILootboxRewardPanel>();
    // The panel grows from 0.6 to full size in a quarter of a second; OutBack goes a little past 1
    // before it settles.
    auto* she = root->AddComponent<Plumora::UIShowHideElement>();
    she->bScale = true;
    she->HiddenScale = {0.6f, 0.6f};
    she->ShownScale = {1, 1};
    she->Duration = 0.25f;
    she->Ease = Ease::OutBack;
    panel->ShowHide = she;
    Localised(Fitted(Label(root, "Title", "SID_REWARD_TITLE", 80, kOrange, {0, 300}, {1400, 120}), 36));
    // Room for eight cards side by side: 8 * 190 + 7 * 24 = 1688 of 1800. A ninth would need 1902
    // and stick out at the sides.
    GameObject* items = Placed("Items", root, {0.5f, 0.5f}, {0, 20}, {1800, 260});
    auto* layout = items->AddComponent<LayoutGroup>();
    layout->kind = LayoutGroup::Kind::Horizontal;
    layout->spacing = 24;
    layout->childAlignment = TextAnchor::MiddleCenter;
    panel->ItemsParent = RectTransform::Of(items);
    auto* ok = LocalisedButton(root, "RewardOKButton", "SID_OK", {0, -320}, {420, 140});
    // One pulse to 1.1 in the first half second, then a rest for the other half, so the button
    // beats instead of swaying.
    auto clip = std::make_shared<AnimationClip>("Attention", 1.f, true);
    clip->UniformScale("", AnimationCurve::Polyline({{0, 1}, {0.25f, 1.1f}, {0.5f, 1}, {1, 1}}));
    auto* anim = ok->gameObject()->AddComponent<Animator>();
    anim->AddState("Attention", clip);
    // Off until NeedClickButton, which is given this animator, calls for attention.
    anim->SetEnabled(false);
    auto* attention = ok->gameObject()->AddComponent<Plumora::NeedClickButton>();
    attention->ButtonAnimator = anim;
    panel->CloseButton = ok;
    panel->IViewPrefab = ItemViewTemplate();
    root->SetActive(false);
    return panel;
}

UIInfoPopUp* BuildInfoPopUp(GameObject* canvas) {
    GameObject* root = Placed("InfoPopUp", canvas, {0.5f, 0.5f}, {0, 120}, {1100, 200});
    // Added before the pictures because their colours are read from its GradColors.
    auto* popup = root->AddComponent<UIInfoPopUp>();
    // Two halves of 100 that meet at the middle of the 200 high pop-up without overlapping.
    GameObject* top = Placed("GradTop", root, {0.5f, 0.5f}, {0, 50}, {1100, 100});
    GameObject* bottom = Placed("GradBottom", root, {0.5f, 0.5f}, {0, -50}, {1100, 100});
    popup->Grad = {Engine::Ref<Image>(Fill(top, popup->GradColors[0], false)),
                   Engine::Ref<Image>(Fill(bottom, popup->GradColors[1], false))};
    popup->SymbolImage = Label(root, "Symbol", "!", 90, popup->GradColors[2], {-480, 0}, {100, 160});
    // Not through Fitted, so a long message is not forced onto one line. It starts at x -400, 30
    // after the symbol's box.
    auto* text = Label(root, "Description", "", 40, Color::White(), {50, 0}, {900, 170}, false);
    text->bestFit = true;
    text->bestFitMinSize = 20;
    popup->Description = text;
    auto* she = root->AddComponent<Plumora::UIShowHideElement>();
    she->bScale = true;
    she->HiddenScale = {0, 0};
    she->ShownScale = {1, 1};
    she->Ease = Ease::OutBack;
    popup->SHE = she;
    root->SetActive(false);
    return popup;
}

UILootboxInfoPanel* BuildLootboxInfoPanel(GameObject* canvas) {
    const Vec2 size{1100, 760};
    auto* panel = BuildPopup<UILootboxInfoPanel>(canvas, "LootboxInfoPanel", "", size);
    GameObject* contents = panel->InnerCGroup->gameObject();
    if (auto* title = contents->FindChild("Title")) title->SetActive(false);  // the box's own name instead
    // Takes the place of the hidden standard title: same height, same width, clear of the close
    // button.
    panel->TitleText =
        Fitted(Label(contents, "BoxTitle", "", 72, kOrange, {0, size.y / 2 - 90}, {size.x - 260, 110}), 30);
    auto* image = Placed("BoxImage", contents, {0.5f, 0.5f}, {0, 70}, {380, 280})->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    panel->BoxImage = image;
    panel->TimerText = Fitted(Label(contents, "TimerText", "", 48, Color::White(), {0, -130}, {size.x - 160, 70}), 24);
    // This button and the speed-up button below share one place, so only one of them should be
    // visible at a time.
    panel->StartOpenButton =
        LocalisedButton(contents, "StartOpenButton", "SID_START_OPEN", {0, -size.y / 2 + 110}, {560, 130});
    auto* speed = LocalisedButton(contents, "SpeedupButton", "SID_SPEED_UP", {0, -size.y / 2 + 110}, {640, 130},
                                  ButtonLook::Yellow);
    // The video sign on the button's left, its text beside it.
    Picture(speed->gameObject(), "VideoIcon", "art/ui/Video.svg", {0, 0.5f}, {70, 4}, {76, 76});
    // LocalisedButton names its text object "Label"; a change of that name there would silently
    // skip this step.
    if (auto* label = speed->gameObject()->FindChild("Label")) {
        // The sign covers 32 to 108 from the button's left edge, so the text starts at 124.
        RectTransform::Of(label)->SetOffsets({124, 14}, {-36, -6});
        // One line beside the sign in every language: two squeezed lines read badly there.
        label->GetComponent<Text>()->wrap = false;
    }
    panel->SpeedupButton = speed;
    return panel;
}

LootboxScreens BuildLootboxes(GameObject* screen, GameObject* canvas, LootBoxController* Controller, Vec2 pos) {
    LootboxScreens out;
    // Without a controller there are no slots, but the row and both panels are still made.
    const int count = Controller ? static_cast<int>(Controller->PlayerBoxes.Slots.size()) : 0;
    constexpr float W = 300, H = 280, Gap = 24;
    // Four slots give 4 * 300 + 3 * 24 = 1272. The max calls keep an empty row one slot wide and
    // stop the gap count from going negative.
    GameObject* rowGo =
        Placed("LootBoxRow", screen, {0.5f, 0.5f}, pos, {std::max(1, count) * W + std::max(0, count - 1) * Gap, H});
    out.Row = rowGo->AddComponent<UILootboxes>();
    auto* she = rowGo->AddComponent<Plumora::UIShowHideElement>();
    she->bScale = true;
    out.Row->ShowHide = she;
    // Centres the slots on the row. With four, the centres are at -486, -162, 162 and 486, and the
    // outer edges at 636, half of 1272.
    for (int i = 0; i < count; ++i) BuildSlot(rowGo, i, {(i - (count - 1) / 2.f) * (W + Gap), 0}, {W, H});
    out.RewardPanel = BuildRewardPanel(canvas);
    out.InfoPopUp = BuildInfoPopUp(canvas);
    if (!Controller) return out;
    Ref<GameObject> canvasRef(canvas);
    Ref<LootBoxController> ctr(Controller);
    Ref<UIInfoPopUp> info(out.InfoPopUp);
    // No panel is opened once the canvas or the controller is gone. The pop-up may be missing:
    // OpenInfoPanel checks it only when there is something to tell.
    out.Row->ToggleLootboxInfoPanel = [canvasRef, ctr, info](std::shared_ptr<FLootBox> box, int slot) {
        if (canvasRef && ctr) OpenInfoPanel(canvasRef.Get(), ctr.Get(), info.Get(), box, slot);
    };
    // Last, so that the slots and the callback are already there when the row starts to follow the
    // controller.
    out.Row->BeginPlay(Controller);
    return out;
}

}  // namespace Kordan::Content
