// GestureScript: pointer input for a headless run, read from a text file, so a whole game can be
// played by a script through the very entry a player's finger uses (Engine::Input).
//
// One step a line: SECONDS ACTION X Y [POINTER]
//   SECONDS  from the moment the lobby takes input (reached, the scene-change cover gone)
//   ACTION   down, move or up
//   X Y      pixels from the top-left corner of the picture, as a --screenshot shows them
//   POINTER  0, 1, ... a finger (default 0); -1 the left mouse button, -2 the right one
// Blank lines and lines starting with # are skipped; the times never go back.
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace Kordan::Content {

struct GestureStep {
    double At = 0;
    Engine::PointerAction Action = Engine::PointerAction::Move;
    float X = 0, Y = 0;  // from the top-left corner
    int Pointer = 0;
};

// The steps of a script, or nullopt with error set to "line N: why".
std::optional<std::vector<GestureStep>> ParseGestureScript(std::istream& in, std::string& error);
// The same from a file; a file that cannot be read says so in error.
std::optional<std::vector<GestureStep>> LoadGestureScript(const std::string& path, std::string& error);

// Plays the steps into Engine::Input as their times come.
class GesturePlayer {
public:
    explicit GesturePlayer(std::vector<GestureStep> steps) : steps_(std::move(steps)) {}
    // Pushes every step due by `seconds` (since the lobby took input); screenHeight turns the
    // script's top-left pixels into the input's lower-left ones.
    void PlayUntil(double seconds, int screenHeight);
    bool Done() const { return next_ >= steps_.size(); }
    // When the last step is due.
    double Length() const { return steps_.empty() ? 0 : steps_.back().At; }
    std::size_t Played() const { return next_; }

private:
    std::vector<GestureStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace Kordan::Content
