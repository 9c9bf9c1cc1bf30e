// AudioDevice: the one sound output (SDL2_mixer). It opens on first use; when no device can
// be opened (headless machines, CI; SDL_AUDIODRIVER=dummy is a device that discards) the
// failure is logged once as a warning and every play goes into nothing, without error.
#pragma once
#include <string>

namespace Engine {

class AudioDevice {
public:
    static constexpr int Channels = 32;  // voices that can sound at once

    // Opens the output unless it is open, disabled or failed before. True when open.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // Disabled, the device is never opened (and closes when open): silent runs.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Why the last open failed; empty when it did not.
    static const std::string& LastError();
    // Pauses or resumes every voice (the app went to the background or came back).
    static void Pause(bool paused);
    // Counts openings; a clip's device copy is made for one opening.
    static int Generation();
};

}  // namespace Engine
