/*
 * Turns SDL events and injected input into queues and per-frame state, all held in one InputState.
 * HandleSdlEvent translates an event into the Push calls; Push checks pointer actions against the
 * map of pointers that are down and queues what remains. The pointer and scroll queues empty when
 * they are taken, while keys, back and text wait in pending fields until BeginFrame makes them
 * this frame's. The first push or Attach registers a system with the Runtime that calls BeginFrame
 * before updates and Reset on a reset.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"

namespace Engine {
namespace {
// Caps three streams: entries in the pointer queue, entries in the scroll queue and bytes of
// pending text.
constexpr std::size_t kMaxQueued = 4096;

struct InputState {
    std::vector<PointerInput> pointerQueue;
    std::vector<ScrollInput> scrollQueue;
    std::map<int, Vec2> down;  // pointer id -> last position
    Vec2 lastPosition;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our pointer id
    // A press goes into both the pending and the held set, a release leaves only the held one. A
    // key tapped between two frames is therefore still seen by GetKeyDown, though GetKey says
    // false.
    std::set<std::string> keysPending, keysThisFrame, keysHeld;
    bool backPending = false, backThisFrame = false;
    std::string textPending, textThisFrame, composition;
    bool textInput = false;
};
InputState& St() {
    static InputState s;
    return s;
}

class InputSystem final : public System {
public:
    void BeforeUpdate() override { Input::BeginFrame(); }
    void OnReset() override { Input::Reset(); }
};
void EnsureSystem() {
    static bool added = false;
    // The flag alone is not enough: if the Runtime no longer has the system, it is added again.
    if (added && Runtime::Get().FindSystem<InputSystem>()) return;
    if (!Runtime::Get().FindSystem<InputSystem>()) Runtime::Get().AddSystem(std::make_shared<InputSystem>());
    added = true;
}

void Queue(const PointerInput& in) {
    auto& q = St().pointerQueue;
    if (q.size() >= kMaxQueued) q.erase(q.begin());
    q.push_back(in);
}

// Window coordinates (points, y down) to screen pixels (y up).
Vec2 FromWindow(Uint32 windowId, float x, float y) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // An unknown or zero-sized window keeps the scale at 1, which also avoids a division by
        // zero.
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Display::Width()) / ww;
            sy = static_cast<float>(Display::Height()) / wh;
        }
    }
    // A 640x360 window over a 1280x720 drawing area has scale 2, so the point (100, 50) becomes
    // (200, 620).
    return {x * sx, static_cast<float>(Display::Height()) - y * sy};
}
int MouseId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return -1;
    }
}
Uint32 MaskOf(int id) { return id == -2 ? SDL_BUTTON_RMASK : id == -3 ? SDL_BUTTON_MMASK : SDL_BUTTON_LMASK; }
int FingerId(SDL_FingerID f, bool create) {
    auto& m = St().fingers;
    if (auto it = m.find(f); it != m.end()) return it->second;
    // -100 means an unknown finger; it cannot clash with the mouse's -1 to -3 or with finger ids,
    // which start at 0.
    if (!create) return -100;
    std::set<int> used;
    for (auto& [k, v] : m) used.insert(v);
    // Takes the lowest free id: with 0 and 2 in use, a new finger becomes 1.
    int id = 0;
    while (used.count(id)) ++id;
    m[f] = id;
    return id;
}
bool IsBackKey(std::string_view name) { return name == "Escape" || name == "AC Back"; }
bool IsEnterKey(std::string_view name) { return name == "Return" || name == "Keypad Enter"; }
// Text streams are bounded like the pointer queue: a stuck frame cannot grow them forever.
void AppendText(std::string_view t) {
    auto& q = St().textPending;
    // Text that does not fit is dropped whole, so the cap never cuts a UTF-8 character in two.
    if (q.size() + t.size() <= kMaxQueued) q.append(t);
}
}  // namespace

void Input::Push(const PointerInput& in) {
    EnsureSystem();
    auto& s = St();
    bool isDown = s.down.count(in.pointerId) > 0;
    switch (in.action) {
        case PointerAction::Down:
            // The cancel carries the old press's last position, so it is queued before that
            // position is overwritten.
            if (isDown) Queue({in.pointerId, PointerAction::Cancel, s.down[in.pointerId]});
            s.down[in.pointerId] = in.position;
            break;
        case PointerAction::Move:
            // Fingers only move while down; the mouse also hovers.
            if (!isDown && in.pointerId >= 0) return;
            // Keeps the stored position current, since CancelAll ends the press there.
            if (isDown) s.down[in.pointerId] = in.position;
            break;
        case PointerAction::Up:
        case PointerAction::Cancel:
            // A release without a press is dropped, such as the real button release that arrives
            // after CancelAll has already ended the press.
            if (!isDown) return;
            s.down.erase(in.pointerId);
            break;
    }
    // Only accepted events get here, so a move from a finger that is not down does not shift
    // PointerPosition.
    s.lastPosition = in.position;
    Queue(in);
}

void Input::PushScroll(const ScrollInput& in) {
    EnsureSystem();
    auto& q = St().scrollQueue;
    if (q.size() >= kMaxQueued) q.erase(q.begin());
    q.push_back(in);
}

void Input::PushKey(std::string_view keyName, bool down) {
    EnsureSystem();
    auto& s = St();
    std::string k(keyName);
    if (down) {
        if (keyName == "Backspace") AppendText("\b");
        if (IsEnterKey(keyName)) AppendText("\n");
        s.keysPending.insert(k);
        s.keysHeld.insert(k);
        if (IsBackKey(keyName)) s.backPending = true;
    } else {
        s.keysHeld.erase(k);
    }
}

void Input::PushText(std::string_view utf8) {
    EnsureSystem();
    AppendText(utf8);
    // Typed text takes the place of what was being composed; otherwise both would be reported at
    // once.
    St().composition.clear();
}

void Input::SetComposition(std::string_view utf8) { St().composition = std::string(utf8); }

void Input::SetTextInput(bool on) {
    auto& s = St();
    if (s.textInput == on) return;
    s.textInput = on;
    if (!on) s.composition.clear();
    // Without SDL video, as in a headless run, only the flag changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool Input::TextInputOn() { return St().textInput; }

void Input::CancelAll() {
    // Works on a copy because each Push erases its pointer from the live map, which would
    // invalidate the loop.
    auto downs = St().down;
    for (auto& [id, pos] : downs) Push({id, PointerAction::Cancel, pos});
    // Fingers still resting on the screen lose their ids, so their later motion and release are
    // ignored until they touch again.
    St().fingers.clear();
}

bool Input::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
            Vec2 p = FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Push(
                {MouseId(e.button.button), e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up, p});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Vec2 p = FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            bool anyDown = false;
            // Each held button is its own pointer, so with left and right both down one motion
            // queues two moves.
            for (int id : {-1, -2, -3}) {
                if (!IsPointerDown(id)) continue;
                if (!(e.motion.state & MaskOf(id))) {
                    Push({id, PointerAction::Up, p});  // its release never came
                } else {
                    Push({id, PointerAction::Move, p});
                    anyDown = true;
                }
            }
            // With no button left down, the motion counts as a hover of the left pointer id.
            if (!anyDown) Push({-1, PointerAction::Move, p});
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // The scroll is placed at the last accepted pointer position.
            PushScroll({St().lastPosition, {e.wheel.preciseX, e.wheel.preciseY}});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // mouse made into touch
            // SDL gives finger positions as fractions of the window, so no window size is needed:
            // (0.25, 0.25) on 1280x720 becomes (320, 540).
            Vec2 p{e.tfinger.x * Display::Width(), (1.f - e.tfinger.y) * Display::Height()};
            if (e.type == SDL_FINGERDOWN) {
                Push({FingerId(e.tfinger.fingerId, true), PointerAction::Down, p});
            } else {
                int id = FingerId(e.tfinger.fingerId, false);
                // Still reported as input, although nothing is queued for it.
                if (id == -100) return true;
                if (e.type == SDL_FINGERUP) {
                    Push({id, PointerAction::Up, p});
                    // The id is freed only after its release is queued; the next finger may then
                    // reuse it.
                    St().fingers.erase(e.tfinger.fingerId);
                } else {
                    Push({id, PointerAction::Move, p});
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Repeats skip PushKey, so holding a key does not make GetKeyDown true again on later
            // frames.
            if (!e.key.repeat)
                PushKey(SDL_GetKeyName(e.key.keysym.sym), true);
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                AppendText("\b");  // held, it goes on deleting
            return true;
        case SDL_TEXTINPUT:
            PushText(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            SetComposition(e.edit.text);
            return true;
        case SDL_KEYUP:
            PushKey(SDL_GetKeyName(e.key.keysym.sym), false);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelAll();
                // Releases made while another window has the focus may never arrive here, and the
                // keys would stay held.
                St().keysHeld.clear();
                return true;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return true;
        default:
            return false;
    }
}

void Input::Attach(Application& app) {
    EnsureSystem();
    // The earlier hook is copied into the new one and runs first. Attach once per application: a
    // second call would handle each event twice.
    auto previous = app.EventHook;
    app.EventHook = [previous](const void* e) {
        if (previous) previous(e);
        Input::HandleSdlEvent(e);
    };
}

std::vector<PointerInput> Input::TakePointerEvents() {
    std::vector<PointerInput> out;
    // The swap hands over the whole queue and leaves an empty one behind, so no event is taken
    // twice.
    out.swap(St().pointerQueue);
    return out;
}
std::vector<ScrollInput> Input::TakeScrollEvents() {
    std::vector<ScrollInput> out;
    out.swap(St().scrollQueue);
    return out;
}

void Input::BeginFrame() {
    auto& s = St();
    // The swap leaves last frame's keys in the pending set, so the clear after it is needed to
    // keep them from coming back next frame. The text below works the same way.
    s.keysThisFrame.swap(s.keysPending);
    s.keysPending.clear();
    s.backThisFrame = s.backPending;
    s.backPending = false;
    s.textThisFrame.swap(s.textPending);
    s.textPending.clear();
}

Vec2 Input::PointerPosition() { return St().lastPosition; }
bool Input::IsPointerDown(int id) { return St().down.count(id) > 0; }
bool Input::AnyPointerDown() { return !St().down.empty(); }
std::vector<int> Input::PointersDown() {
    std::vector<int> ids;
    for (auto& [id, p] : St().down) ids.push_back(id);
    return ids;
}
bool Input::GetKeyDown(std::string_view k) { return St().keysThisFrame.count(std::string(k)) > 0; }
bool Input::GetKey(std::string_view k) { return St().keysHeld.count(std::string(k)) > 0; }
bool Input::BackPressed() { return St().backThisFrame; }
const std::string& Input::TextThisFrame() { return St().textThisFrame; }
const std::string& Input::Composition() { return St().composition; }

void Input::Reset() {
    // Must come before the state is replaced: it needs the old flag to know that SDL's text input
    // is on. With a fresh state it would return early and leave it running.
    SetTextInput(false);
    auto& s = St();
    // Queued events and pointers that are down vanish without a Cancel being queued.
    s = InputState{};
}

}  // namespace Engine
