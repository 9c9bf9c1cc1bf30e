// One-line descriptions of the player's profile: the plain summary headless runs print and
// the lobby's line in the player's language.
#pragma once
#include <string>

namespace Kordan {
class User;

// e.g. "new profile, car 7 parts, 5 items, 0 combats, 0 wins".
std::string ProfileSummary(const User& Profile);
// The lobby's line: fights, wins and items held, from "SID_LOBBY_STATS".
std::string ProfileLine(const User& Profile);

}  // namespace Kordan
