// The "Combat" scene: the arena (ground, background, two start markers, side borders whose
// spikes hurt), the camera rig (a start view over the arena, a fight view framing both
// pilots, with noise for shakes), the combat screen (drag area, autopilot switch with its
// tooltip, health-bar switch, leave button and panel, result screen, transition screen) and
// the combat mode wired to all of it.
#include "combat/ArenaBackdrop.h"
#include "combat/CameraShake.h"
#include "combat/CombatCamera.h"
#include "combat/CombatEnvironment.h"
#include "combat/CombatGameMode.h"
#include "combat/CombatRewardConfig.h"
#include "combat/CombatRouletteCTR.h"
#include "combat/UICombat.h"
#include "combat/UICombatEnd.h"
#include "combat/UICombatTimerIndicator.h"
#include "combat/UILootboxesFullPanel.h"
#include "combat/UIRewardRoulette.h"
#include "combat/UIToggleCarsUIButton.h"
#include "combat/UITogglePlayerCarMoveButton.h"
#include "content/data/GameSettings.h"
#include "content/data/SoundSets.h"
#include "content/scenes/CombatArena.h"
#include "content/scenes/Scenes.h"
#include "content/templates/VehiclePools.h"
#include "content/ui/LoaderBetweenBuilder.h"
#include "content/ui/LootboxScreensBuilder.h"
#include "content/ui/PopupBuilder.h"
#include "content/ui/ProgressBarBuilder.h"
#include "content/ui/RateUsPanelBuilder.h"
#include "content/ui/UIBuild.h"
#include "core/Configs.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/CGame.h"
#include "ui/ButtonClickSound.h"
#include "ui/KordanRateUsController.h"
#include "ui/UIProgressSlider.h"
#include "ui/UIShowHideElement.h"
#include "vehicle/CarMoveInput.h"
#include "vehicle/Damage.h"

namespace Kordan::Content {
using namespace UIBuild;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Text;
using Engine::Vec2;

namespace {

// Tints titles, the autopilot check mark and the buttons for the usual choice. The pictures these
// colours fill are tinted plain shapes, so a change here reaches every screen built below that
// uses the name.
const Color kOrange{1.f, 0.604f, 0.18f, 1};
const Color kPanel{0.11f, 0.13f, 0.17f, 0.97f};
const Color kButton{0.2f, 0.24f, 0.31f, 0.95f};

// A picture one world unit square; objects scale it to their size.
std::shared_ptr<Engine::Sprite> UnitSprite() {
    // Made on the first call and kept for the life of the program, so the blocks share one sprite
    // instead of making a texture each. The first call must come when textures can already be
    // created.
    static std::shared_ptr<Engine::Sprite> s = [] {
        Engine::SpriteImport import;
        import.pixelsPerUnit = 1;
        // A single white pixel at one pixel per unit comes out exactly one unit wide, so an
        // object's scale is also its size. White lets the renderer's own colour show as given.
        return Engine::Sprite::FromPixels("CombatUnit", 1, 1, {255, 255, 255, 255}, {}, import);
    }();
    return s;
}

// A plain rectangle of the given size under parent, drawn at order.
Engine::SpriteRenderer* Block(GameObject* parent, const char* name, Vec2 center, Vec2 size, Color color, int order) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLocalPosition(center);
    // The size is carried by the scale, and scales multiply down the tree. The parent must
    // therefore be unscaled for the size to be in world units, and a child hung under a block
    // would be stretched with it.
    g->SetLocalScale(size);
    auto* sr = g->AddComponent<Engine::SpriteRenderer>();
    sr->sprite = UnitSprite();
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
}

// A picture by address stacked up a column of the given size (world units), centred on
// parent, each copy scaled to the column's width; false when the picture is missing.
bool StackedPicture(GameObject* parent, const std::string& address, Vec2 size, int order) {
    auto sprite = Engine::Sprites::Load(address);
    // The check comes before a piece is created, so a false result leaves nothing behind and the
    // caller can draw a plain Block in its place. It also keeps the divisions below away from
    // zero.
    if (!sprite || sprite->Size().x <= 0 || sprite->Size().y <= 0) return false;
    const Vec2 own = sprite->Size();
    // The small subtraction stops rounding noise from adding a piece: a column of 10 with pictures
    // of 2.5 gives 4, and still 4 if the division yields 4.0001. A column shorter than one picture
    // still gets one piece.
    const int count = std::max(1, static_cast<int>(std::ceil(size.y / own.y - 1e-3f)));
    for (int i = 0; i < count; ++i) {
        GameObject* piece = GameObject::Create("Look", parent);
        // Pieces are laid from the bottom up and keep their own height, so the last may pass the
        // column's top. With a height of 10 and pictures of 4 there are three, centred at -3, 1
        // and 5, and the top one ends at 7 instead of 5.
        piece->SetLocalPosition({0, -size.y / 2 + (i + 0.5f) * own.y});
        // Only the width is stretched; scaling the height too would break the spacing above, which
        // counts in the picture's own height.
        piece->SetLocalScale({size.x / own.x, 1});
        auto* sr = piece->AddComponent<Engine::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
    }
    return true;
}

// Returns the same button, so the call can be wrapped round the one that builds it. It works on a
// bare button as well, as long as the button already sits on an object.
Engine::Button* WithClickSound(Engine::Button* b) {
    b->gameObject()->AddComponent<Plumora::ButtonClickSound>();
    return b;
}

// Builds one wall with its hidden spikes and picture. The side is -1 for the left border and 1 for
// the right, and each mirrored value below is derived from it, so other numbers would also scale
// the distances and the spike picture.
EnvironmentSideBorder* BuildBorder(GameObject* arena, const char* name, float side) {
    const ArenaLayout& L = Arena();
    GameObject* g = GameObject::Create(name, arena);
    // Half the height up puts the wall's foot at y 0, which is where the ground's top surface
    // lies.
    g->SetLocalPosition({side * L.BorderStartX, L.BorderHeight / 2});
    auto* rb = g->AddComponent<Engine::Rigidbody2D>();
    // A kinematic body moves by its set speed and is not pushed back by the cars that run into it,
    // while still pushing them.
    rb->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto* wall = g->AddComponent<Engine::BoxCollider2D>();
    wall->SetSize({L.BorderThickness, L.BorderHeight});
    // The picture is only decoration: the collider above has its size from the layout either way,
    // so a missing picture changes the look and not the fight.
    if (!StackedPicture(g, ArtBorder, {L.BorderThickness, L.BorderHeight}, 5))
        Block(g, "Look", {}, {L.BorderThickness, L.BorderHeight}, {0.33f, 0.35f, 0.4f, 1}, 5);

    // The spikes sit inside the wall while hidden and reach into the arena when out.
    GameObject* spikesObj = GameObject::Create("Spikes", g);
    // Measured from the wall's centre. With a wall of 10, spikes of 2 and a clearance of 0.5 the
    // centre is at -5 + 1 + 0.5 = -3.5, so the spikes' lower edge hangs 0.5 above the wall's foot
    // and does not touch the ground.
    spikesObj->SetLocalPosition({0, -L.BorderHeight / 2 + L.SpikesHeight / 2 + L.GroundClearance});
    auto* spikes = spikesObj->AddComponent<Engine::BoxCollider2D>();
    spikes->SetSize({L.SpikesLength, L.SpikesHeight});
    // A trigger reports overlap without blocking, so a car can be inside the spikes and go on
    // taking damage at the period set below, while the wall's own collider does the stopping.
    spikes->SetTrigger(true);
    auto* damage = spikesObj->AddComponent<Damage>();
    damage->Amount = L.SpikesDamage;
    damage->TriggerStayDamagePeriod = L.SpikesDamagePeriod;
    GameObject* look = GameObject::Create("SpikesLook", spikesObj);
    // The mirroring is on a child that holds only the picture, so the collider on the spikes
    // object keeps a positive scale. The left border gets 1 and the right one -1, which means the
    // art itself must point right.
    look->SetLocalScale({-side, 1});  // points into the arena
    if (!StackedPicture(look, ArtSpikes, {L.SpikesLength, L.SpikesHeight}, 4))
        Block(look, "Picture", {}, {L.SpikesLength, L.SpikesHeight}, {0.75f, 0.77f, 0.8f, 1}, 4);
    // Switched off at the start, so the trigger deals no damage until the spikes are activated.
    spikesObj->SetActive(false);

    auto* border = g->AddComponent<EnvironmentSideBorder>();
    border->SideCollider = wall;
    border->Spikes = spikes;
    // The pair holds two x positions relative to the wall, not a point: first the one for spikes
    // that are out, then 0, the wall's centre, for hidden ones. For the left border the first is
    // positive, for the right one negative, both towards the middle.
    border->SpikesEnableDisableXPos = {-side * L.SpikesReach, 0};
    // The sign turns each border towards the middle of the arena: the left one moves right and the
    // right one moves left.
    border->MoveSpeed = {-side * L.BorderSpeed, 0};
    // Stop where the spike tips of the two borders are BorderStopGap apart.
    const float tip = L.SpikesReach + L.SpikesLength / 2;
    // Each border gives up half of the gap. Starting at 20 with a reach of 1, spikes 2 long and a
    // gap of 6, the tip is 2 ahead of the centre and the travel is 20 - 2 - 3 = 15: the walls end
    // at -5 and 5, the tips at -3 and 3. A layout with no room gives 0, so a border never gets a
    // negative distance.
    border->MaxTravel = std::max(0.f, L.BorderStartX - tip - L.BorderStopGap / 2);
    return border;
}

// Builds the whole arena under one inactive root and activates it at the end, so the components
// wake with their fields filled and both borders in place. World y 0 is the ground's surface; the
// ground, the borders and the start heights are laid out from it.
CombatEnvironment* BuildArena() {
    const ArenaLayout& L = Arena();
    MapArenaArt();
    GameObject* arena = GameObject::Create("Arena");
    arena->SetActive(false);
    auto* env = arena->AddComponent<CombatEnvironment>();
    env->SideSafeTime = L.SideSafeTime;

    // The scene's own background stays when no listed picture loads.
    GameObject* bgObj = GameObject::Create("Background", arena);
    auto* bg = bgObj->AddComponent<Engine::SpriteRenderer>();
    bg->sprite = Engine::Sprites::Load(CombatEnvironment::BackgroundAddress(1));
    // Far behind the rest: the earth is drawn at -11, the spikes at 4 and the walls at 5, so what
    // is added between these keeps clear of the background.
    bg->sortingOrder = -100;
    env->BackgroundSR = bg;
    env->AvailableBGIndices = L.BackgroundIndices;

    GameObject* ground = GameObject::Create("Ground", arena);
    // Half the depth down puts the top face of the box at y 0, so changing the depth does not move
    // the surface the cars drive on.
    ground->SetLocalPosition({0, -L.GroundDepth / 2});
    auto* groundBox = ground->AddComponent<Engine::BoxCollider2D>();
    groundBox->SetSize({L.GroundWidth, L.GroundDepth});
    groundBox->SetFriction(L.GroundFriction);
    // Under the tiles the earth goes on down to the ground's bottom, in the soil's own brown
    // so that the foot of the screen reads as ground rather than an empty band.
    Block(ground, "Earth", {}, {L.GroundWidth, L.GroundDepth}, {0.42f, 0.29f, 0.19f, 1}, -11);
    GameObject* tiles = GameObject::Create("Tiles", arena);
    auto* backdrop = arena->AddComponent<ArenaBackdrop>();
    // The backdrop and the environment hold the same renderer, so a picture set through one is
    // what the other sees.
    backdrop->Background = bg;
    backdrop->GroundTiles = tiles;
    backdrop->Width = L.BackgroundWidth;
    backdrop->GroundWidth = L.GroundWidth;
    backdrop->GroundTilePrefix = fmt::format("{}Ground_", ArtFolder);

    // The order matters to users of the list: index 0 is the player's start on the left and index
    // 1 the enemy's on the right.
    for (int i = 0; i < 2; ++i) {
        GameObject* marker = GameObject::Create(i == 0 ? "PlayerStart" : "EnemyStart", arena);
        // Drawn separately for each marker, so the distance between the pilots varies too. With a
        // start of 8 and a jitter of 1 the player lands between -9 and -7 and the enemy between 7
        // and 9. A jitter of 0 skips the draw and leaves the random sequence untouched.
        const float jitter = L.StartJitterX > 0 ? Engine::Random::Range(-L.StartJitterX, L.StartJitterX) : 0.f;
        marker->SetLocalPosition({(i == 0 ? -1.f : 1.f) * L.StartX + jitter, L.StartY});
        env->PlayerPositions.emplace_back(marker);
    }
    // The left border goes in first, matching the order of the start markers.
    env->SideBorders.emplace_back(BuildBorder(arena, "LeftBorder", -1));
    env->SideBorders.emplace_back(BuildBorder(arena, "RightBorder", 1));
    // Nothing in the arena may be left unset past this point, since activation wakes the
    // components on the root and its active children. The spikes stay off, as they were switched
    // off on their own objects.
    arena->SetActive(true);
    return env;
}

// Builds the real camera and two virtual ones that steer it. The real camera carries the brain;
// the start view and the fight view are only descriptions of where it should be, and the returned
// CombatCamera holds both together with the group the fight view follows.
CombatCamera* BuildCameras() {
    const ArenaLayout& L = Arena();
    GameObject* main = GameObject::Create("MainCamera");
    main->tag = "MainCamera";
    // The same centre and size as the start view below, so the first picture already matches it
    // and there is no slide into place when the scene opens.
    main->SetLocalPosition(L.StartViewCenter);
    auto* cam = main->AddComponent<Engine::Camera>();
    cam->orthographicSize = L.StartViewSize;
    cam->backgroundColor = {0.09f, 0.1f, 0.13f, 1};
    main->AddComponent<Engine::CameraBrain>()->blendTime = 0.8f;

    GameObject* rig = GameObject::Create("CameraRig");
    // Empty here: no pilot exists yet, so the targets have to be added through CombatCamera once
    // the cars are there.
    auto* group = GameObject::Create("TargetGroup", rig)->AddComponent<Engine::TargetGroup>();

    GameObject* startObj = GameObject::Create("StartVCam", rig);
    startObj->SetLocalPosition(L.StartViewCenter);
    auto* start = startObj->AddComponent<Engine::VirtualCamera>();
    // The higher priority wins, so at 10 against 5 the start view is the one shown until the
    // priorities or the active cameras are changed.
    start->priority = 10;
    start->orthographicSize = L.StartViewSize;

    GameObject* fightObj = GameObject::Create("CombatVCam", rig);
    fightObj->SetLocalPosition(L.StartViewCenter);
    auto* fight = fightObj->AddComponent<Engine::VirtualCamera>();
    fight->priority = 5;
    // The fight view takes its place and zoom from the group. The minimum size keeps it from
    // closing in too far when the pilots meet, and the maximum limits how far it opens when they
    // part.
    fight->followGroup = group;
    fight->followOffset = L.FightViewOffset;
    fight->groupFramingSize = L.FightViewFraming;
    fight->minOrthographicSize = L.FightViewMinSize;
    fight->maxOrthographicSize = L.FightViewMaxSize;
    fight->damping = 0.5f;
    auto* noise = fightObj->AddComponent<Engine::CameraNoise>();
    // Zero gain keeps the view still at rest. The noise sits on the fight camera alone, so a shake
    // does not show while the start view is in use.
    noise->amplitudeGain = 0;
    fightObj->AddComponent<CameraShake>();

    auto* cc = rig->AddComponent<CombatCamera>();
    cc->TGroup = group;
    cc->StartVCam = start;
    cc->CombatVCam = fight;
    return cc;
}

// The autopilot switch at the lower right with its tooltip above it.
void BuildAutopilotButton(GameObject* screen) {
    auto* button =
        WithClickSound(TextButton(screen, "AutopilotButton", "SID_AUTOPILOT", {1, 0}, {-230, 90}, {380, 110}, kButton));
    // Looks for the label among inactive children too, so it is found whatever the state of the
    // button's parts.
    auto* label = button->gameObject()->GetComponentInChildren<Engine::Text>(true);
    Localised(label);
    // The check box is centred 55 from the left and 60 wide, so it ends at 85; the label starts at
    // 90 and can't run into it however long the translation is.
    RectTransform::Of(label->gameObject())->SetOffsets({90, 0}, {-24, 0});  // clear of the right edge
    label->fontSize = 40;
    label->bestFit = true;
    label->bestFitMinSize = 28;
    GameObject* box = Placed("CheckBox", button->gameObject(), {0, 0.5f}, {55, 0}, {60, 60});
    // Box and mark do not catch the pointer, so a tap on them reaches the button they lie on.
    Fill(box, {0.08f, 0.09f, 0.12f, 1}, false);
    GameObject* mark = Placed("CheckMark", box, {0.5f, 0.5f}, {0, 0}, {40, 40});
    Fill(mark, kOrange, false);

    // Centred 250 up and 150 high, the tooltip starts at 175, which is 30 above the button's top
    // at 145. Its right edge lines up with the button's, 40 in from the screen's.
    GameObject* tip = Placed("Tooltip", screen, {1, 0}, {-420, 250}, {760, 150});
    Fill(tip, kPanel, false);
    auto* tipText = Localised(Label(tip, "Text", "SID_STEER_TIP", 34, Color::White(), {0, 0}, {720, 130}, false));
    tipText->wrap = true;
    // Starts hidden, and the switch is given the object below so that it can bring it up.
    tip->SetActive(false);

    auto* toggle = button->gameObject()->AddComponent<UITogglePlayerCarMoveButton>();
    toggle->CheckMark = mark;
    toggle->AutopilotLabel = label;
    toggle->EnableColor = Color::White();
    toggle->DisableColor = {0.55f, 0.57f, 0.62f, 1};
    toggle->UITooltip = tip;
}

// The health-bar switch: a track with a knob that slides to the side of the state.
void BuildHealthToggle(GameObject* screen) {
    GameObject* g = Placed("HealthBarsButton", screen, {1, 1}, {-230, -80}, {380, 90});
    auto* bg = Fill(g, kButton, true);
    auto* button = g->AddComponent<Engine::Button>();
    // The background is the button's graphic, so presses are shown on the whole panel and not on
    // the knob, whose colour and place belong to the switch.
    button->targetGraphic = bg;
    WithClickSound(button);
    // Says what it switches: the bars of the parts' health.
    auto* caption = Localised(Label(g, "Caption", "SID_HEALTH_BARS", 30, Color::White(), {-70, 0}, {190, 60}));
    caption->bestFit = true;
    caption->bestFitMinSize = 20;
    GameObject* track = Placed("Track", g, {0.5f, 0.5f}, {105, 0}, {140, 56});
    Fill(track, {0.08f, 0.09f, 0.12f, 1}, false);
    // The knob starts at the left. Centred at -40 and 52 wide it reaches from -66 to -14 in a
    // track that begins at -70, which leaves 4 at the end; the mirrored place at 40 leaves the
    // same on the right.
    GameObject* knob = Placed("Knob", track, {0.5f, 0.5f}, {-40, 0}, {52, 52});
    auto* knobImage = Fill(knob, {0.55f, 0.57f, 0.62f, 1}, false);
    auto* toggle = g->AddComponent<UIToggleCarsUIButton>();
    toggle->ToggleImage = knobImage;
}

// Builds the question asked before leaving and returns it still inactive, so its owner has to
// activate the root before the window can appear. The dark sheet covers the whole canvas and the
// window sits on top of it.
UICombatLeavePanel* BuildLeavePanel(GameObject* canvas) {
    GameObject* root = Stretched("LeavePanel", canvas);
    root->SetActive(false);
    auto* dark = Fill(root, {0, 0, 0, 0.6f}, true);  // nothing behind it can be tapped
    GameObject* box = Placed("Window", root, {0.5f, 0.5f}, {0, 0}, {1000, 520});
    Fill(box, kPanel, true);
    // Placed on the window and not on the root, so the pop scales only the window while the dark
    // sheet goes on filling the screen.
    auto* pop = box->AddComponent<Plumora::UIShowHideElement>();
    pop->bScale = true;
    pop->HiddenScale = {0.6f, 0.6f};
    pop->Duration = 0.25f;
    pop->Ease = Engine::Ease::OutBack;
    // Hiding shrinks the window but leaves its object active, so the next showing needs only the
    // root to be switched on and not the window as well.
    pop->DisableAfterHide = false;
    Localised(Label(box, "Title", "SID_LEAVE_TITLE", 64, kOrange, {0, 170}, {900, 100}));
    auto* text = Localised(Label(box, "Text", "SID_LEAVE_TEXT", 40, Color::White(), {0, 30}, {900, 150}, false));
    text->wrap = true;
    auto* exit = WithClickSound(
        TextButton(box, "ExitButton", "SID_LEAVE", {0.5f, 0.5f}, {-220, -170}, {380, 110}, {0.7f, 0.25f, 0.22f, 1}));
    Localised(exit->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* stay =
        WithClickSound(TextButton(box, "StayButton", "SID_STAY", {0.5f, 0.5f}, {220, -170}, {380, 110}, kOrange));
    Localised(stay->gameObject()->GetComponentInChildren<Engine::Text>(true));
    auto* panel = root->AddComponent<UICombatLeavePanel>();
    panel->ShowHide = pop;
    panel->DarkOverlay = dark;
    panel->ExitButton = exit;
    panel->StayButton = stay;
    return panel;
}

// Lets a label shrink to keep a long translation inside its box, down to the given minimum size.
// It returns the same label, so it can wrap the call that makes it.
Text* Fitted(Text* t, int minSize = 20) {
    t->bestFit = true;
    t->bestFitMinSize = minSize;
    return t;
}

// An image with no picture yet: the one who receives it sets the sprite later, and the aspect is
// kept so that boxes of different shapes fit the same frame. It ignores the pointer and so never
// covers a button.
Engine::Image* BoxImage(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    auto* img = Placed(name, parent, {0.5f, 0.5f}, pos, size)->AddComponent<Engine::Image>();
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

// The roulette progress bar of the result screen, with its title.
Plumora::UIProgressSlider* BuildResultProgressBar(GameObject* parent, Vec2 pos) {
    auto* bar = BuildProgressBar(parent, {0.5f, 0.5f}, pos);
    // The title is a child of the bar, so it moves, scales and hides together with it and needs no
    // handling of its own.
    Fitted(Localised(
        Label(bar->gameObject(), "ProgressTitle", "SID_ROULETTE_PROGRESS", 34, Color::White(), {0, 70}, {760, 48})));
    return bar;
}

// The offer after the combat: open the box now for a video, or lose it / cancel.
GameObject* BuildOfferPanel(GameObject* parent) {
    // Centred, the panel reaches 440 down, while the OK button spans 305 to 435 below the centre.
    // A lower panel would leave part of that button showing beneath the offer.
    const Vec2 size{1100, 880};  // covers the result screen's OK button below it
    auto* panel = BuildPopup<UILootboxesFullPanel>(parent, "LootboxOfferPanel", "", size);
    GameObject* c = panel->InnerCGroup->gameObject();
    if (auto* title = c->FindChild("Title")) title->SetActive(false);                   // one title per case instead
    if (auto* close = panel->CloseButton.Get()) close->gameObject()->SetActive(false);  // the negative buttons decide
    // Cleared as well as hidden, so the popup's own code holds no reference to a button that the
    // player can't see.
    panel->CloseButton = nullptr;
    // Both titles are at the same place, 880 / 2 - 90 = 350 up, and both start active. The panel
    // has to show one and hide the other according to the case, using the references stored below.
    auto* fullTitle = Fitted(Localised(Label(c, "FullSlotsTitle", "SID_SLOTS_FULL", 70, {0.95f, 0.35f, 0.3f, 1},
                                             {0, size.y / 2 - 90}, {size.x - 120, 110})));
    auto* defTitle = Fitted(Localised(
        Label(c, "DefaultTitle", "SID_OPEN_NOW_TITLE", 70, kOrange, {0, size.y / 2 - 90}, {size.x - 120, 110})));
    auto* fullText = Fitted(Localised(Label(c, "FullSlotsText", "SID_SLOTS_FULL_TEXT", 40, Color::White(),
                                            {0, size.y / 2 - 200}, {size.x - 140, 110}, false)));
    fullText->wrap = true;
    panel->FullSlotsBGTitle = fullTitle->gameObject();
    panel->DefaultBGTitle = defTitle->gameObject();
    panel->FullSlotsLabel = fullText->gameObject();
    panel->LBImage = BoxImage(c, "OfferBox", {0, 20}, {340, 280});
    auto* ad = LocalisedButton(c, "OfferAdButton", "SID_WATCH_VIDEO", {0, -200}, {560, 130}, ButtonLook::Green);
    panel->AdButton = ad;
    // The two negative buttons also share one place, so here too only the one for the current case
    // may be visible. They are kept as objects, not buttons, because what the panel needs is to
    // switch them on and off.
    panel->FullSlotsCancelButton =
        LocalisedButton(c, "OfferLoseButton", "SID_LOSE_IT", {0, -330}, {420, 100}, ButtonLook::Red)->gameObject();
    panel->DefaultCancelButton =
        LocalisedButton(c, "OfferCancelButton", "SID_CANCEL", {0, -330}, {420, 100}, ButtonLook::Grey)->gameObject();
    // Only the recipe is stored: the reward panel needs a parent, which is given when an instance
    // is made. The shared pointer keeps the recipe alive as long as the offer panel holds it.
    panel->RewardPanelRef =
        std::make_shared<Engine::Template>("Assets/_Kordan/Prefabs/UI/UILootboxRewardPanel.prefab",
                                           [](GameObject* p) { return BuildRewardPanel(p)->gameObject(); });
    return panel->gameObject();
}

// Builds the screen shown after a fight, left inactive for its owner to open. Children are drawn
// in the order they are created, so the shadow must come before the box that fills over it, and
// the labels after both.
UICombatEnd* BuildResultScreen(GameObject* canvas) {
    GameObject* root = Stretched("ResultPanel", canvas);
    root->SetActive(false);
    auto* dim = Fill(root, {0, 0, 0, 0.55f}, true);
    auto* end = root->AddComponent<UICombatEnd>();
    end->Backdrop = dim;
    auto* title = Fitted(Label(root, "ResultLabel", "", 150, Color::White(), {0, 350}, {1600, 200}), 40);
    end->ResultLabel = title;
    end->PSlider = BuildResultProgressBar(root, {0, 150});
    end->LootBoxShadowImage = BoxImage(root, "LootBoxShadow", {0, -60}, {360, 300});
    // Tinted black and half clear, the box picture becomes a silhouette that shows the full shape
    // while the coloured copy over it is still partly filled.
    end->LootBoxShadowImage->color = {0, 0, 0, 0.45f};
    auto* fillImg = BoxImage(root, "LootBoxFill", {0, -60}, {360, 300});
    // With a vertical fill the picture is uncovered by its fill amount, so raising that amount
    // makes the box rise out of its shadow. Both images must keep the same place and size for the
    // two to match.
    fillImg->type = Engine::Image::Type::Filled;
    fillImg->fillMethod = Engine::Image::FillMethod::Vertical;
    end->LootBoxFillImage = fillImg;
    auto* wasted = Fitted(
        Localised(Label(root, "WastedLabel", "SID_WASTED", 120, {0.95f, 0.25f, 0.2f, 1}, {0, -60}, {1000, 170})), 30);
    // This label lies over the place of the box, and the one below it under the box. Both start
    // hidden because each belongs to a certain outcome only.
    wasted->gameObject()->SetActive(false);
    end->WastedLabel = wasted;
    auto* noSlot = Fitted(
        Localised(Label(root, "NoFreeSlotLabel", "SID_NO_FREE_SLOT", 52, Color::White(), {0, -225}, {1200, 76})), 24);
    noSlot->gameObject()->SetActive(false);
    end->NoFreeSlotLabel = noSlot;
    auto* ok = TextButton(root, "OKButton", "SID_OK", {0.5f, 0.5f}, {0, -370}, {420, 130}, kOrange);
    Localised(ok->gameObject()->GetComponentInChildren<Engine::Text>(true));
    WithClickSound(ok);
    auto* okShow = ok->gameObject()->AddComponent<Plumora::UIShowHideElement>();
    okShow->bScale = true;
    okShow->Duration = 0.3f;
    okShow->Ease = Engine::Ease::OutBack;
    okShow->DisableAfterHide = false;
    // Kept apart from the list filled below, so the button can appear at its own moment, after the
    // title and the bar.
    end->OKButton = okShow;
    // The title and the bar each get their own pop and join the list in this order. The bar's
    // title needs none, being its child.
    for (GameObject* g : {title->gameObject(), end->PSlider->gameObject()}) {
        auto* she = g->AddComponent<Plumora::UIShowHideElement>();
        she->bScale = true;
        she->HiddenScale = {0.3f, 0.3f};
        she->Duration = 0.35f;
        she->Ease = Engine::Ease::OutBack;
        she->DisableAfterHide = false;
        end->ShowHideEl.emplace_back(she);
    }
    end->FullSlotsPanelRef =
        std::make_shared<Engine::Template>("Assets/_Kordan/Prefabs/UI/UILootboxesFullPanel.prefab", BuildOfferPanel);
    return end;
}

// Makes one slice of the roulette. The object itself has no size and sits at the hub, so turning
// it carries the arm round a circle of radius 410: at 90 degrees counterclockwise the contents
// stand at (-410, 0).
GameObject* BuildRouletteSector(GameObject* parent) {
    GameObject* g = Placed("RouletteSector", parent, {0.5f, 0.5f}, {}, {0, 0});
    auto* sector = g->AddComponent<UIRouletteSector>();
    // The sector's contents sit out along its radius; the rotation of the sector places them.
    GameObject* arm = Placed("Arm", g, {0.5f, 0.5f}, {0, 410}, {200, 200});
    // Created before the reward picture, so the glow is drawn behind it, and both are centred on
    // the same point of the arm.
    GameObject* rays = Placed("Rays", arm, {0.5f, 0.5f}, {0, 10}, {230, 230});
    Fill(rays, {1.f, 0.85f, 0.3f, 0.35f}, false);
    sector->RaysVisual = rays;
    sector->RewardImage = BoxImage(arm, "RewardImage", {0, 10}, {160, 140});
    // Below the picture on screen; the sector keeps it there whichever way it points.
    auto* amount = Fitted(Label(arm, "PartsAmountLabel", "", 30, Color::White(), {0, -90}, {190, 80}), 16);
    sector->PartsAmountLabel = amount;
    return g;
}

// Builds the roulette over the result screen and returns it inactive. The fan is the hub for both
// the sectors and the pointer, so angles given to either are measured round the same point.
UIRewardRoulette* BuildRoulette(GameObject* canvas) {
    GameObject* root = Stretched("RewardRoulette", canvas);
    root->SetActive(false);
    auto* dim = Fill(root, {0.02f, 0.03f, 0.06f, 0.9f}, true);  // the result screen behind stays out of the way
    auto* rr = root->AddComponent<UIRewardRoulette>();
    rr->Backdrop = dim;
    GameObject* window = Placed("Window", root, {0.5f, 0.5f}, {0, 0}, {1400, 980});
    // On the window only, so the dark sheet keeps its full size while the roulette pops in.
    auto* she = window->AddComponent<Plumora::UIShowHideElement>();
    she->bScale = true;
    she->HiddenScale = {0.5f, 0.5f};
    she->Duration = 0.3f;
    she->Ease = Engine::Ease::OutBack;
    she->DisableAfterHide = false;
    rr->ShowHideHere = she;
    Fitted(Localised(Label(window, "RouletteTitle", "SID_ROULETTE_TITLE", 72, kOrange, {0, 420}, {1300, 110})), 30);
    // The hub is 190 below the window's middle, so a sector pointing straight up has its arm at
    // -190 + 410 = 220, leaving the lower part of the window to the buttons.
    GameObject* fan = Placed("Fan", window, {0.5f, 0.5f}, {0, -190}, {10, 10});
    rr->PossibleRewardsParent = RectTransform::Of(fan);
    GameObject* pointer = Placed("Pointer", fan, {0.5f, 0.5f}, {}, {0, 0});
    // The needle is 300 long and centred 150 up, so its foot is exactly on the pointer's pivot and
    // it swings like a clock hand. Its tip at 300 stops just short of the arm's box, which starts
    // at 410 - 100 = 310.
    GameObject* needle = Placed("Needle", pointer, {0.5f, 0.5f}, {0, 150}, {18, 300});
    Fill(needle, Color::White(), false);
    rr->RoulettePointer = pointer->AddComponent<Engine::Image>();
    // The roulette turns an image, but what the player should see is the needle under it, so the
    // image itself is made fully clear.
    rr->RoulettePointer->color = Color::Clear();
    rr->RoulettePointer->raycastTarget = false;
    rr->RSectorPrefab =
        std::make_shared<Engine::Template>("Assets/_Kordan/Prefabs/UI/UIRouletteSector.prefab", BuildRouletteSector);
    auto* stop = LocalisedButton(window, "RouletteStopButton", "SID_STOP", {-230, -400}, {420, 130}, ButtonLook::Green);
    // The link goes both ways: the button's component calls on the roulette, and the roulette
    // holds the button so that it can control it. The same holds for the second button.
    stop->gameObject()->AddComponent<UIRouletteStopButton>()->UIRR = rr;
    rr->StopButton = stop;
    auto* lose =
        LocalisedButton(window, "RouletteNoThanksButton", "SID_NO_THANKS", {230, -400}, {420, 130}, ButtonLook::Grey);
    lose->gameObject()->AddComponent<UIRouletteNoThanksButton>()->UIRR = rr;
    rr->LoseButton = lose;
    return rr;
}

// The running combat's number and clock at the top of the screen.
void BuildTimer(GameObject* screen) {
    GameObject* g = Placed("CombatTimer", screen, {0.5f, 1}, {0, -70}, {520, 120});
    auto* timer = g->AddComponent<UICombatTimerIndicator>();
    timer->CombatCountLabel = Fitted(Label(g, "CombatCountLabel", "", 38, {0.8f, 0.82f, 0.88f, 1}, {0, 30}, {520, 50}));
    timer->TimerLabel = Fitted(Label(g, "TimerLabel", "0s", 52, Color::White(), {0, -22}, {520, 64}));
}

// A template's factory has to return the object, while the popup builder returns its component, so
// this adapts one to the other.
GameObject* BuildInfoPanelTemplate(GameObject* parent) { return BuildInfoPopUp(parent)->gameObject(); }

}  // namespace

// Builds the scene from back to front: world, cameras, pool, canvas, then the mode that ties them
// together. The order is part of the design, as later canvas children cover earlier ones and the
// mode wakes into a finished scene.
void BuildCombatScene() {
    StandaloneLocale();
    CombatEnvironment* env = BuildArena();
    CombatCamera* cams = BuildCameras();
    CreateVehiclePool();  // after the cameras: effects play only where the main camera sees

    GameObject* cars = GameObject::Create("Cars");

    GameObject* canvas = ScreenCanvas("CombatCanvas");
    GameObject* screen = Stretched("CombatScreen", canvas);
    // The drag area lies under every control, so a tap on a control never steers.
    GameObject* dragArea = Stretched("DragArea", screen);
    // Fully clear but still catching the pointer: without a graphic that takes raycasts, drags
    // over the empty screen would reach nothing.
    Fill(dragArea, Color::Clear(), true);
    auto* move = dragArea->AddComponent<CarMoveInput>();
    auto* leave =
        WithClickSound(TextButton(screen, "LeaveButton", "SID_LEAVE", {0, 1}, {170, -80}, {280, 100}, kButton));
    Localised(leave->gameObject()->GetComponentInChildren<Engine::Text>(true));
    leave->gameObject()->AddComponent<UICombatLeaveButton>();
    BuildAutopilotButton(screen);
    BuildHealthToggle(screen);
    BuildTimer(screen);

    GameObject* uiObj = GameObject::Create("UICombat", canvas);
    // Kept inactive while its panels are built and assigned, so that UICombat wakes with its
    // references filled.
    uiObj->SetActive(false);
    auto* ui = uiObj->AddComponent<UICombat>();
    // The panels are children of the canvas, after the combat screen, so they cover its controls.
    // The roulette comes after the result screen and so opens on top of it.
    ui->CLeave = BuildLeavePanel(canvas);
    ui->CEnd = BuildResultScreen(canvas);
    ui->RRoulette = BuildRoulette(canvas);
    ui->InfoPanelRef =
        std::make_shared<Engine::Template>("Assets/_Kordan/Prefabs/UI/UIInfoPopUp.prefab", BuildInfoPanelTemplate);
    uiObj->SetActive(true);
    // Added after the panels, so the transition covers them too.
    BuildLoaderBetween(canvas, true);

    // The mode wakes last: its Init finds the transition screen built above.
    GameObject* modeObj = GameObject::Create("CombatGameMode");
    // Inactive until the fields below, the roulette controller and the rating controller are set,
    // since adding them to an active object would wake each one half filled.
    modeObj->SetActive(false);
    auto* mode = modeObj->AddComponent<CombatGameMode>();
    // True asks for the player's car and false for the enemy's.
    mode->UserTestCarUID = TestCarUID(true);
    mode->EnemyTestCarUID = TestCarUID(false);
    mode->BackOffStuckSeconds = Arena().BackOffStuckSeconds;
    mode->BackOffSeconds = Arena().BackOffSeconds;
    mode->BackOffReach = Arena().BackOffReach;
    mode->BackOffRearUpDegrees = Arena().BackOffRearUpDegrees;
    mode->UI = ui;
    mode->CarsContainer = cars;
    mode->Env = env;
    mode->CCam = cams;
    mode->CMove = move;
    mode->RouletteCTR = modeObj->AddComponent<CombatRouletteCTR>();
    auto* rateUs = modeObj->AddComponent<KordanRateUsController>();
    // The canvas is the parent, so a rating panel opened later lands on top of what has been built
    // here.
    rateUs->RateUsPanelParent = canvas;
    rateUs->UIInfoPanelRef = RateUsPanelAddress;
    rateUs->StoreUrl = Settings().StoreUrl;
    // From here the combat can start, so whatever the mode reads from its fields has to be
    // assigned above this line.
    modeObj->SetActive(true);

    AddSceneAudio(SoundSet::Combat);
}

}  // namespace Kordan::Content
