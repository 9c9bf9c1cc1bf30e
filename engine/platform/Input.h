// Input: pointers (mouse and touch) and keys, from the window's SDL events or injected by
// tests through the very same entry, Push. Screen points are pixels from the lower-left
// corner of the drawing area.
//
// Pointer ids: the mouse buttons are -1 (left), -2 (right), -3 (middle); fingers are 0, 1, ...
// in the order they touched. Pointer events queue up and the UI event system takes them,
// in order, at the start of the next frame, so a press, a move and a release that all came
// within one frame still make a press, a drag and a release.
//
// Faults of the platform are mended here: a press for a pointer that is already down first
// cancels the old press; a window that loses focus cancels every pointer that is down; a
// motion that reports no button held ends a press whose release was lost.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Application;

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerInput {
    int pointerId = -1;
    PointerAction action = PointerAction::Move;
    Vec2 position;
};

struct ScrollInput {
    Vec2 position;
    Vec2 delta;  // wheel steps, y up
};

class Input {
public:
    // The one entry of pointer input (the SDL path and tests alike).
    static void Push(const PointerInput& input);
    static void PushScroll(const ScrollInput& input);
    // Key names as SDL names them ("Escape", "AC Back", "F3", "Space").
    static void PushKey(std::string_view keyName, bool down);
    // Typed text (UTF-8, from SDL_TEXTINPUT or a test); a Backspace press (repeats too) adds
    // '\b' and Return or Enter adds '\n' to the same stream, so edits keep their order.
    static void PushText(std::string_view utf8);
    // The text being composed by an input method (SDL_TEXTEDITING), not yet typed.
    static void SetComposition(std::string_view utf8);
    // Asks the platform for text (a phone's keyboard, an input method) or stops asking.
    static void SetTextInput(bool on);
    static bool TextInputOn();
    // Cancels every pointer that is down (focus lost, app paused).
    static void CancelAll();

    // Converts one SDL_Event; returns whether it was input.
    static bool HandleSdlEvent(const void* sdlEvent);
    // Feeds the application's window events into Input (keeping any earlier hook).
    static void Attach(Application& app);

    // Queue, taken by the event system once per frame.
    static std::vector<PointerInput> TakePointerEvents();
    static std::vector<ScrollInput> TakeScrollEvents();
    // Frame loop: moves the keys pressed since the last frame into this frame's set.
    static void BeginFrame();

    // State for game code.
    static Vec2 PointerPosition();  // last known position of any pointer
    static bool IsPointerDown(int pointerId);
    static bool AnyPointerDown();
    static std::vector<int> PointersDown();
    static bool GetKeyDown(std::string_view keyName);  // pressed this frame
    static bool GetKey(std::string_view keyName);      // held
    static const std::string& TextThisFrame();         // typed since the last frame
    static const std::string& Composition();
    // The Android back button or Escape, this frame.
    static bool BackPressed();

    static void Reset();
};

}  // namespace Engine
