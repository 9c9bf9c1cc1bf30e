/*
 * Turns a text script into timed pointer events and feeds them to Engine::Input. The parser
 * rejects the whole script at the first bad line and keeps the times from going back. That order
 * lets the player walk the steps with one index and stop at the first that is not yet due.
 */
#include "content/GestureScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace Kordan::Content {

std::optional<std::vector<GestureStep>> ParseGestureScript(std::istream& in, std::string& error) {
    std::vector<GestureStep> steps;
    std::string line;
    // Counts blank and comment lines too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = fmt::format("line {}: {}", number, why);
            return std::nullopt;
        };
        GestureStep step;
        std::istringstream time(first);
        // The eof test refuses leftovers: "1.5s" reads as 1.5 but leaves "s".
        if (!(time >> step.At) || !time.eof() || !std::isfinite(step.At) || step.At < 0)
            return fail("the time is not a number of seconds, 0 or more");
        // Equal times are allowed; such steps play in script order.
        if (!steps.empty() && step.At < steps.back().At) return fail("the time goes back");
        std::string action;
        words >> action;
        if (action == "down")
            step.Action = Engine::PointerAction::Down;
        else if (action == "move")
            step.Action = Engine::PointerAction::Move;
        else if (action == "up")
            step.Action = Engine::PointerAction::Up;
        else
            return fail("the action is not down, move or up");
        if (!(words >> step.X >> step.Y) || !std::isfinite(step.X) || !std::isfinite(step.Y))
            return fail("the position is not two numbers");
        if (std::string rest; words >> rest) {
            std::istringstream pointer(rest);
            if (!(pointer >> step.Pointer) || !pointer.eof() || step.Pointer < -3)
                return fail("the pointer is not a finger (0, 1, ...) or a mouse button (-1, -2, -3)");
            if (words >> rest) return fail("more than five words");
        }
        steps.push_back(step);
    }
    return steps;
}

std::optional<std::vector<GestureStep>> LoadGestureScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto steps = ParseGestureScript(in, error);
    if (!steps) error = path + ", " + error;
    return steps;
}

void GesturePlayer::PlayUntil(double seconds, int screenHeight) {
    // The index survives between calls, so a step is pushed once, and a long frame pushes all the
    // steps it passed, in order.
    for (; next_ < steps_.size() && steps_[next_].At <= seconds; ++next_) {
        const auto& s = steps_[next_];
        // With a height of 720, a script Y of 100 becomes 620.
        Engine::Input::Push({s.Pointer, s.Action, {s.X, static_cast<float>(screenHeight) - s.Y}});
    }
}

}  // namespace Kordan::Content
