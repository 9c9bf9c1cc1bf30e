// The balance tournament: every pair of blueprints of the general list fights K times in the
// combat scene on its own (both cars on autopilot), each fight in a process of its own forked
// from a clean start, as many at once as there are jobs. The results make a win matrix written
// as CSV and as a picture, and a throughput line.
//
// Why processes and not threads: the engine keeps one world per process (the Runtime, the scene
// manager, Time, Random, the asset and sprite caches, the physics system and the renderer
// registries are process-wide singletons), and the game's managers are reached through static
// instances too. Forking a fresh copy of the ready process per fight gives every fight its own
// world with nothing left over from another fight, so a fight's result depends only on its own
// seed: the same seed gives the same matrix whatever the number of jobs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Kordan::Content {

struct TournamentOptions {
    std::vector<std::string> Blueprints;  // UIDs of the general list; empty = all of it
    int Rounds = 2;                       // fights per pair, sides swapped every other fight
    std::uint64_t Seed = 1;
    int Jobs = 0;                  // fights at once; 0 = every core
    std::string OutDir = ".";      // tournament.csv and tournament.png go there
    double MaxFightSeconds = 300;  // game seconds before a fight counts as a draw
    std::FILE* Out = stdout;
    bool ProgressBar = true;  // on stderr, when it is a terminal
};

struct TournamentFight {
    int A = 0, B = 0;  // indices into the blueprint list; A drives the player's side
    int Winner = -1;   // the index of the winner, -1 for a draw
    float Seconds = 0;
};

struct TournamentResult {
    std::vector<std::string> Blueprints;
    std::vector<TournamentFight> Fights;
    // Wins[a][b]: fights a won against b.
    std::vector<std::vector<int>> Wins;
    double WallSeconds = 0, GameSeconds = 0;
};

// The seed of one fight, from the tournament's seed and the fight's place in the schedule.
std::uint64_t FightSeed(std::uint64_t seed, int fightIndex);
// Plays the tournament (the session must be started, nothing else run yet). False with a
// message on stderr for a bad blueprint name or a list of fewer than two.
bool PlayTournament(const TournamentOptions& options, TournamentResult& result);
// Plays, writes tournament.csv and tournament.png and prints the matrix and the throughput.
// Returns the process exit code.
int RunTournament(const TournamentOptions& options);

}  // namespace Kordan::Content
