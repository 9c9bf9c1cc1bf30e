/*
 * Builds the garage: a grid on which a car is put together from parts, the controls round it, and
 * a scrolling inventory to drag parts from. BuildGarage lays the tree out once and hands each
 * piece to UIConstructor, which holds them as shared state; the small builders before it are
 * recipes that templates run whenever a new slot, part or inventory entry is wanted. Part
 * pictures, disconnect marks and reward effects come from a pool that CreateGaragePool sets up
 * separately. Closed, the garage still shows the car, so the grid and the parts slide to a lobby
 * place instead of vanishing.
 */
#include "content/scenes/GarageBuilder.h"

#include "car/FCar.h"
#include "content/ui/PopupBuilder.h"
#include "content/ui/UIBuild.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "garage/UIConstructorGrid.h"
#include "garage/UIDisconnectedPartController.h"
#include "garage/UIInventory.h"
#include "garage/UILobbyButtons.h"
#include "garage/UISparePart.h"
#include "garage/UISureClearPanel.h"
#include "services/PoolObject.h"
#include "services/TheObjectPool.h"
#include "ui/ClickListener.h"
#include "ui/UIInfoPopUp.h"
#include "ui/UIResVFX.h"
#include "ui/UIResVFXBunch.h"
#include "ui/UIShowHideElement.h"
#include "ui/UISparePartInfoPanels.h"

namespace Kordan::Content {
using namespace UIBuild;
using namespace Engine;

namespace {
// Side of one grid cell in canvas units. Slots, part pictures, marks, the grid, the tap area and
// the places of the arrows are all worked out from it, so they stay in step when it changes.
constexpr float Cell = 112;
// The pool's tag for part pictures is derived from this address, so changing it also changes the
// name by which they are asked for.
constexpr const char* PartAddress = "Assets/_Kordan/Prefabs/UI/UISparePart.prefab";
constexpr const char* MarkAddress = "Assets/_Kordan/Prefabs/UI/UIPartDisconnectIndication.prefab";
const Color PanelColour{0.09f, 0.11f, 0.16f, 0.94f};
const Color Accent{1.f, 0.604f, 0.18f, 1};
// The grid's centre on the 1920 x 1080 canvas: left of the inventory panel.
const Vec2 GridCentre{-300, 10};

std::shared_ptr<Template> MakeTemplate(const char* address, Template::Factory f) {
    return std::make_shared<Template>(address, std::move(f));
}

GameObject* BuildPartPicture(GameObject* parent) {
    GameObject* g = UI::CreateObject("UISparePart", parent);
    // Six less than the cell leaves a rim of 3 on each side, so neighbouring parts do not touch
    // and the slot shows round them.
    RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {Cell - 6, Cell - 6});
    auto* img = g->AddComponent<Image>();
    img->preserveAspect = true;
    g->AddComponent<CanvasGroup>();
    g->AddComponent<UIDragNDrop>();
    g->AddComponent<UISparePart>();
    g->AddComponent<UISetSparePartColor>()->AffectedImageComp = img;
    g->AddComponent<Plumora::PoolObject>();
    return g;
}

GameObject* BuildMark(GameObject* parent) {
    GameObject* g = UI::CreateObject("UIPartDisconnectIndication", parent);
    // Moved 0.3 of a cell, 33.6, right and up from the centre, which sets the mark in the upper
    // right corner of the part it belongs to.
    RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {Cell * 0.3f, Cell * 0.3f}, {46, 46});
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load("art/ui/DisconnectMark.svg");
    // The mark lies over a part, and catching the pointer would keep that part from being dragged
    // by its corner.
    img->raycastTarget = false;
    g->AddComponent<Plumora::PoolObject>();
    return g;
}

GameObject* BuildSlot(GameObject* parent) {
    GameObject* g = UI::CreateObject("Slot", parent);
    // The pivot is the lower left corner, unlike the centred parts, so a slot's position names its
    // corner: cell (2, 1) starts at 2 * 112 and 1 * 112 from the first one.
    RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {Cell, Cell});
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load("art/ui/GridSlot.svg");
    g->AddComponent<UISparePartSlot>();
    return g;
}

GameObject* BuildEntry(GameObject* parent) {
    GameObject* g = UI::CreateObject("InventoryEntry", parent);
    // The size equals the inventory layout's cell size; change both together.
    RectTransform::Of(g)->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {250, 250});
    Fill(g, {0.17f, 0.2f, 0.28f, 1}, true);
    auto* entry = g->AddComponent<UIInventorySparePart>();
    // The drag component is on the entry itself, so the whole card can be grabbed. The icon below
    // ignores the pointer for that reason.
    entry->DragComp = g->AddComponent<UIInvDrag>();
    auto* icon = Placed("Icon", g, {0.5f, 0.5f}, {0, 18}, {160, 160})->AddComponent<Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    icon->gameObject()->AddComponent<CanvasGroup>();
    icon->gameObject()->AddComponent<UISetSparePartColor>()->AffectedImageComp = icon;
    entry->ItemImage = icon;
    auto* count = Label(g, "Amount", "0", 40, Color::White(), {80, 95}, {80, 50});
    count->alignment = TextAnchor::MiddleRight;
    entry->AmountLabel = count;
    entry->RarityLabel = Label(g, "Rarity", "", 28, Color::White(), {0, -100}, {240, 40});
    return g;
}

GameObject* BuildInfoPopUp(GameObject* parent) {
    GameObject* g = Placed("UIInfoPopUp", parent, {0.5f, 1}, {0, -120}, {900, 120});
    // Inactive while it is put together, so the popup and its show and hide element wake with
    // their fields set; it is returned active.
    g->SetActive(false);
    Picture(g, "Window", "art/ui/Panel.svg", {0.5f, 0.5f}, {}, {900, 120});
    auto* popup = g->AddComponent<UIInfoPopUp>();
    popup->Description = Label(g, "Description", "", 40, Color::White(), {}, {860, 100});
    auto* she = g->AddComponent<Plumora::UIShowHideElement>();
    she->bScale = true;
    popup->SHE = she;
    g->SetActive(true);
    return g;
}

GameObject* BuildSureClearPanel(GameObject* parent) {
    // The shared popup frame comes back as loose parts, which are handed to this panel one by one;
    // its own text and buttons then go into the contents, so they fade with them.
    PopupLook look = BuildPopupLook(parent, "UISureClearPanel", "SID_SURE_CLEAR_TITLE", {900, 520});
    auto* panel = look.Root->AddComponent<UISureClearPanel>();
    panel->Background = look.Background;
    panel->ScalableRect = look.Window;
    panel->InnerCGroup = look.Contents;
    panel->CloseButton = look.CloseButton;
    auto* text = Label(look.Contents->gameObject(), "Text", "SID_SURE_CLEAR_TEXT", 40, Color::White(), {0, 30},
                       {800, 200}, false);
    Localised(text);
    panel->YesButton =
        LocalisedButton(look.Contents->gameObject(), "YesButton", "SID_YES", {-190, -170}, {320, 110}, ButtonLook::Red);
    panel->NoButton =
        LocalisedButton(look.Contents->gameObject(), "NoButton", "SID_NO", {190, -170}, {320, 110}, ButtonLook::Grey);
    return look.Root;
}

// Adds the element with its default settings. Callers that want a move or a scale set the fields
// on the returned pointer.
Plumora::UIShowHideElement* Showable(GameObject* g) { return g->AddComponent<Plumora::UIShowHideElement>(); }

Button* IconButton(GameObject* parent, const char* name, const char* art, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = Placed(name, parent, anchor, pos, size);
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load(art);
    img->preserveAspect = true;
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = img;
    return b;
}
}  // namespace

// Ties the two panels to their addresses, so that code elsewhere can create them by address alone.
// It has to run before the first such request, which is why BuildGarage calls it first.
void RegisterGarageTemplates() {
    Assets::RegisterTemplate(SureClearPanelAddress, BuildSureClearPanel);
    Assets::RegisterTemplate(InfoPopUpAddress, BuildInfoPopUp);
}

namespace {
// A star of a fly-in: the item's picture over a plain star until it has loaded.
GameObject* BuildStar(GameObject* parent) {
    // The plain star is set here and serves as the picture until another one replaces it. It
    // ignores the pointer, so stars in flight do not block taps.
    GameObject* g = UI::CreateObject("UIResVFX", parent);
    RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {96, 96});
    g->AddComponent<Plumora::PoolObject>();
    auto* img = g->AddComponent<Image>();
    img->sprite = Sprites::Load("art/ui/Star.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
    g->AddComponent<UIResVFX>();
    return g;
}

GameObject* BuildBurst(GameObject* parent) {
    GameObject* g = UI::CreateObject("UIResVFXBunch", parent);
    // Without size or picture: a burst is only the point in the tree from which its stars are
    // handled.
    RectTransform::Of(g)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
    g->AddComponent<Plumora::PoolObject>();
    g->AddComponent<UIResVFXBunch>();
    return g;
}
}  // namespace

void CreateGaragePool() {
    // A pool that already exists is kept as it is, so a second call does nothing and adds none of
    // the tags below.
    if (Plumora::TheObjectPool::Exist()) return;
    auto* go = GameObject::Create("TheObjectPool");
    // Inactive until the list is complete, because the pool must not wake before it knows what to
    // hold.
    go->SetActive(false);
    auto* pool = go->AddComponent<Plumora::TheObjectPool>();
    using Pool = Plumora::TheObjectPool::Pool;
    Pool parts;
    parts.Prefabs = {MakeTemplate(PartAddress, BuildPartPicture)};
    // Read from the first template, so the template has to be set before this line.
    parts.Tag = Plumora::TheObjectPool::TemplateName(*parts.Prefabs[0]);
    // One picture for each cell and four to spare: a grid of 5 by 4 would give 24. Growing covers
    // the rare need for more.
    parts.Size = FCar::GridWidth * FCar::GridHeight + 4;
    parts.Resize = Pool::ResizePolicy::GROW;
    Pool marks;
    marks.Prefabs = {MakeTemplate(MarkAddress, BuildMark)};
    marks.Tag = Plumora::TheObjectPool::TemplateName(*marks.Prefabs[0]);
    marks.Size = 16;
    marks.Resize = Pool::ResizePolicy::GROW;
    // The fly-in stars of the reward panel and their bursts.
    Pool stars;
    stars.Prefabs = {MakeTemplate("UIResVFX", BuildStar)};
    stars.Tag = Constants::VFX::SoftVFX;
    // Enough for two full bursts at the same time before the pool has to grow.
    stars.Size = 2 * UIResVFXBunch::MaxStars;
    stars.Resize = Pool::ResizePolicy::GROW;
    Pool bursts;
    bursts.Prefabs = {MakeTemplate("UIResVFXBunch", BuildBurst)};
    bursts.Tag = Constants::VFX::SoftVFXBunch;
    bursts.Size = 4;
    bursts.Resize = Pool::ResizePolicy::GROW;
    // The list takes copies, so a change made to the local pools after this line would have no
    // effect.
    pool->Pools = std::vector<Pool>{parts, marks, stars, bursts};
    go->SetActive(true);
}

UIConstructor* BuildGarage(GameObject* parent) {
    RegisterGarageTemplates();
    GameObject* root = Stretched("Garage", parent);
    auto* ui = root->AddComponent<UIConstructor>();
    root->AddComponent<UIDisconnectedPartController>();

    auto* bg = Picture(root, "GarageBackground", "art/ui/GarageBackground.svg", {0.5f, 0.5f}, {}, {1920, 1080});
    // Starts fully clear; the constructor holds the image and can bring it in.
    bg->color.a = 0;
    ui->BackgroundImage = bg;

    // The grid: cells, then the parts over them.
    GameObject* gridGo =
        Placed("Grid", root, {0.5f, 0.5f}, GridCentre, {Cell * FCar::GridWidth, Cell * FCar::GridHeight});
    auto* grid = gridGo->AddComponent<UIConstructorGrid>();
    GameObject* slots = Placed("Slots", gridGo, {0.5f, 0.5f}, {}, {Cell * FCar::GridWidth, Cell * FCar::GridHeight});
    grid->SlotsParent = slots;
    grid->SlotPrefab = MakeTemplate("Assets/_Kordan/Prefabs/UI/UISparePartSlot.prefab", BuildSlot);
    ui->UIGrid = grid;
    ui->ShowHideElemets.emplace_back(Showable(slots));
    // A sibling made after the grid, so the parts are drawn over the cells. Its centre and size
    // match the grid's, so a place inside one is the same place inside the other.
    ui->SparePartParent =
        Placed("Parts", root, {0.5f, 0.5f}, GridCentre, {Cell * FCar::GridWidth, Cell * FCar::GridHeight});
    // Closed, the car rides higher, clear of the loot box row under it, and below the title,
    // the profile line and the reward bar over it (a tall car is shrunk to fit between).
    const Vec2 lobbyCar = GridCentre + Vec2{0, 180};
    ui->LobbyCarCentre = lobbyCar;
    // The lower edge of the full grid at its lobby height: with 6 rows it would be 190 - 336 =
    // -146. Together with the top it bounds the height the car may fill.
    ui->LobbyCarBottom = lobbyCar.y - Cell * FCar::GridHeight / 2;
    ui->LobbyCarTop = 340;
    // The grid and the parts get the same two positions, because the parts would slide off their
    // cells if only one of them moved or they moved differently.
    for (GameObject* g : {gridGo, ui->SparePartParent.Get()}) {
        auto* rise = Showable(g);
        rise->bMove = true;
        rise->ShownPosition = GridCentre;
        rise->HiddenPosition = lobbyCar;
        rise->bScale = true;
        // Full size when hidden as well, so closing moves the car without shrinking it unless the
        // constructor sets another scale.
        rise->HiddenScale = {1, 1};
        // For these two, hidden means the lobby place, where the car must remain visible, so the
        // objects can't be switched off.
        rise->DisableAfterHide = false;
        ui->ShowHideElemets.emplace_back(rise);
        ui->LobbyCarElements.emplace_back(rise);
    }

    // Closed, a tap over the car opens the constructor.
    GameObject* tap =
        Placed("CarTapArea", root, {0.5f, 0.5f}, lobbyCar, {Cell * FCar::GridWidth, Cell * FCar::GridHeight});
    // Invisible but catching the pointer. It covers the grid's area at the lobby place, not at the
    // open one.
    Fill(tap, {0, 0, 0, 0}, true);
    ui->ClickListen = tap->AddComponent<Plumora::ClickListener>();
    auto* tapHint =
        Localised(Label(tap, "TapHint", "SID_TAP_CAR", 34, {1, 1, 1, 0.8f}, {0, -Cell * 3 - 30}, {760, 50}));
    tapHint->bestFit = true;
    tapHint->bestFitMinSize = 20;
    tapHint->wrap = false;

    // The controls round the grid.
    GameObject* controls = Stretched("Controls", root);
    ui->ShowHideElemets.emplace_back(Showable(controls));
    // Distances of the arrows from the grid's centre. An arrow is 84 wide, so 55 leaves 13 between
    // it and the grid at the sides and 50 leaves 8 above and below.
    const float gw = Cell * FCar::GridWidth / 2 + 55, gh = Cell * FCar::GridHeight / 2 + 50;
    struct Arrow {
        const char* name;
        const char* art;
        Vec2 pos;
        FSparePart::ESide side;
    };
    const Arrow arrows[] = {
        {"ArrowLeft", "art/ui/Arrow_Left.svg", {GridCentre.x - gw, GridCentre.y}, FSparePart::ESide::LEFT},
        {"ArrowRight", "art/ui/Arrow_Right.svg", {GridCentre.x + gw, GridCentre.y}, FSparePart::ESide::RIGHT},
        {"ArrowUp", "art/ui/Arrow_Up.svg", {GridCentre.x, GridCentre.y + gh}, FSparePart::ESide::TOP},
        {"ArrowDown", "art/ui/Arrow_Down.svg", {GridCentre.x, GridCentre.y - gh}, FSparePart::ESide::BOTTOM}};
    for (auto& a : arrows) {
        auto* b = IconButton(controls, a.name, a.art, {0.5f, 0.5f}, a.pos, {84, 84});
        b->gameObject()->AddComponent<CanvasGroup>();
        auto* move = b->gameObject()->AddComponent<UIMoveConstructionButton>();
        // Each arrow carries only its direction and a link to the constructor, so the four share
        // one component.
        move->MoveDir = a.side;
        move->UIC = ui;
        move->MyButton = b;
    }
    auto* clear =
        IconButton(controls, "ClearButton", "art/ui/Trash.svg", {0.5f, 0.5f}, {GridCentre.x - gw + 10, 470}, {96, 96});
    clear->gameObject()->AddComponent<UIClearConstructionButton>()->MyButton = clear;
    auto* close = LocalisedButton(controls, "CloseConstructorButton", "SID_CLOSE", {GridCentre.x + gw - 110, 470},
                                  {260, 96}, ButtonLook::Blue);
    close->gameObject()->AddComponent<UICloseConstructorButton>()->MyButton = close;
    Localised(Label(controls, "GarageTitle", "SID_GARAGE", 64, Accent, {GridCentre.x, 470}, {600, 90}));

    auto* hint = Label(controls, "DragToEquipHint", "SID_DRAG_TO_EQUIP", 36, {1, 0.95f, 0.6f, 1}, {GridCentre.x, -470},
                       {1000, 60});
    Localised(hint);
    ui->DragToEquipHint = hint->gameObject();

    // The inventory list on the right.
    GameObject* inv = Placed("Inventory", root, {1, 0.5f}, {-300, 0}, {560, 1040});
    Fill(inv, PanelColour, true);
    auto* invShow = Showable(inv);
    invShow->bMove = true;
    invShow->ShownPosition = {-300, 0};
    // The panel hangs from the right edge and is 560 wide. Shown, it ends 20 inside the screen; at
    // 320 its left edge is 40 beyond it, so nothing of it remains in view.
    invShow->HiddenPosition = {320, 0};
    ui->ShowHideElemets.emplace_back(invShow);
    Localised(Label(inv, "InventoryTitle", "SID_INVENTORY", 44, Accent, {0, 480}, {520, 70}));
    GameObject* view = Placed("Viewport", inv, {0.5f, 0.5f}, {0, -35}, {540, 950});
    // The mask needs a graphic on its own object, so the fill is kept barely visible instead of
    // removed. It also takes the pointer, which lets the list be scrolled by the gaps between
    // entries.
    Fill(view, {0, 0, 0, 0.01f}, true);
    view->AddComponent<Mask>();
    GameObject* content = UI::CreateObject("Content", view);
    // Stretched across the viewport and hung from its top with the pivot there, so the height that
    // fitToContents gives it grows downwards and the first row stays at the top.
    RectTransform::Of(content)->Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->kind = LayoutGroup::Kind::Grid;
    layout->gridSpacing = {14, 14};
    layout->cellSize = {250, 250};
    // Two columns of 250 and one gap of 14 make 514, which leaves 26 of the viewport's 540 for the
    // padding at the sides.
    layout->columns = 2;
    layout->padding = {12, 12, 8, 8};
    layout->fitToContents = true;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    auto* list = inv->AddComponent<UIInventory>();
    list->Scroll = scroll;
    list->Content = content;
    list->UIInvSparePrefab = MakeTemplate("Assets/_Kordan/Prefabs/UI/UIInventorySparePart.prefab", BuildEntry);
    ui->UIInv = list;

    // The last child of the root, so a part held here while it is dragged is drawn over the grid,
    // the controls and the inventory.
    ui->TempDraggableIsHere = Stretched("TempDraggableIsHere", root);
    return ui;
}

}  // namespace Kordan::Content
