/*
 * Plays a round robin of car blueprints and reports it. PlayTournament builds the schedule and
 * forks a child per fight; the child writes its outcome into shared memory at the fight's own
 * index, while the parent counts exits until all are in. The parent then turns those slots into
 * winners, a win matrix and totals, which RunTournament writes as a table, a picture and a summary
 * line. Seeds come from a fight's index in the schedule, so the order in which children finish
 * doesn't matter.
 */
#include "content/Tournament.h"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "combat/CombatGameMode.h"
#include "content/scenes/CombatArena.h"
#include "core/Constants.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/PngFile.h"

namespace Kordan::Content {
namespace {

// A fixed step of game time per frame, independent of how fast the machine runs it.
constexpr double Dt = 1.0 / 60.0;
constexpr const char* GeneralBlueprintsFile = "config/CarBPs.json";

std::vector<std::string> GeneralBlueprintUIDs() {
    std::vector<std::string> out;
    std::ifstream in(Engine::Assets::PathOf(GeneralBlueprintsFile));
    // Parsing is told not to throw: a missing or malformed file comes back discarded and gives an
    // empty list, which PlayTournament then refuses.
    const auto j = Engine::Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("Data") || !j["Data"].is_array()) return out;
    for (auto& bp : j["Data"])
        if (bp.contains("UID") && bp["UID"].is_string()) out.push_back(bp["UID"].get<std::string>());
    return out;
}

// What a fight's process hands back through the shared page.
struct Slot {
    // Plain values only, because the slot crosses from one process to another; a string or pointer
    // would refer to memory of the child alone.
    std::int32_t winner;  // 0 the player's side, 1 the enemy's, -1 a draw, -2 not played
    float seconds;
};

// Runs in the fight's own process: the combat scene on its own with the two blueprints.
Slot PlayFight(const std::string& user, const std::string& enemy, std::uint64_t seed, double maxSeconds) {
    Engine::Runtime::Get().Reset();
    // Seeded before the scene loads, so anything drawn during loading already follows the fight's
    // seed.
    Engine::Random::Seed(seed);
    SetTestCars(user, enemy);
    Engine::SceneManager::LoadScene(Constants::Scenes::Combat);
    // The limit is in game time: 300 s at 60 frames a second is about 18000 frames.
    const int maxFrames = static_cast<int>(maxSeconds / Dt);
    for (int i = 0; i < maxFrames; ++i) {
        Engine::Runtime::Get().Frame(Dt);
        if (CombatGameMode::Exist() && CombatGameMode::I()->IsCombatOver()) {
            auto* mode = CombatGameMode::I();
            return {mode->CED.bWin ? 0 : 1, mode->CombatLength()};
        }
    }
    // Out of time: a draw that lasted the full limit.
    return {-1, static_cast<float>(maxSeconds)};
}

void DrawProgress(int done, int total, double seconds) {
    constexpr int Width = 40;
    // Integer division, so 10 of 30 fights fill 13 of the 40 places. A total of 0 shows a full bar
    // instead of dividing by zero.
    const int filled = total ? done * Width / total : Width;
    std::fprintf(stderr, "\r[%s%s] %d/%d fights, %.1f s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(Width - filled), '.').c_str(), done, total, seconds);
    std::fflush(stderr);
}

// Red for a row that loses every fight against the column, green for one that wins them all.
std::vector<unsigned char> MatrixPicture(const TournamentResult& r, int cell, int& size) {
    const int n = static_cast<int>(r.Blueprints.size());
    size = n * cell;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            const int played = r.Wins[a][b] + r.Wins[b][a];
            // Grey stays for the diagonal and for pairs without a decided fight.
            unsigned char red = 128, green = 128, blue = 128;
            if (a != b && played > 0) {
                // Draws are in neither count: 3 wins and 1 loss give 0.75, hence red 64 and green
                // 191.
                const double rate = double(r.Wins[a][b]) / played;
                red = static_cast<unsigned char>(std::lround(255 * (1 - rate)));
                green = static_cast<unsigned char>(std::lround(255 * rate));
                blue = 40;
            }
            for (int y = a * cell + 1; y < (a + 1) * cell - 1; ++y)
                for (int x = b * cell + 1; x < (b + 1) * cell - 1; ++x) {
                    unsigned char* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                    p[0] = red, p[1] = green, p[2] = blue, p[3] = 255;
                }
        }
    return rgba;
}

}  // namespace

// Depends on nothing but its two arguments, and the unsigned arithmetic may wrap. The 1 added to
// the index matters: without it seed 0 and fight 0 would stay 0 through all the mixing.
std::uint64_t FightSeed(std::uint64_t seed, int fightIndex) {
    // SplitMix64 of the pair: neighbouring fights get unrelated streams.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(fightIndex) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool PlayTournament(const TournamentOptions& options, TournamentResult& result) {
    const std::vector<std::string> shipped = GeneralBlueprintUIDs();
    result = {};
    // This order fixes the indices used by the fights, the matrix, the table and the picture.
    result.Blueprints = options.Blueprints.empty() ? shipped : options.Blueprints;
    for (auto& uid : result.Blueprints)
        if (std::find(shipped.begin(), shipped.end(), uid) == shipped.end()) {
            std::fprintf(stderr, "kordan: no blueprint %s in %s\n", uid.c_str(), GeneralBlueprintsFile);
            return false;
        }
    const int n = static_cast<int>(result.Blueprints.size());
    if (n < 2) {
        std::fprintf(stderr, "kordan: a tournament needs two blueprints or more\n");
        return false;
    }
    // The schedule: every pair, K fights, the sides swapped every other fight.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int k = 0; k < options.Rounds; ++k)
                result.Fights.push_back(k % 2 ? TournamentFight{b, a} : TournamentFight{a, b});
    // That is n(n-1)/2 pairs times Rounds: 4 blueprints with 2 rounds make 12 fights. With 3
    // rounds a pair plays as (a,b), (b,a), (a,b).
    const int total = static_cast<int>(result.Fights.size());

    // One shared page of results, written by the fights' processes.
    const std::size_t bytes = sizeof(Slot) * static_cast<std::size_t>(std::max(total, 1));
    // Has to be mapped before the first fork, and as shared: with a private mapping the children's
    // writes would never reach the parent. The size is at least one slot because mmap refuses a
    // length of zero.
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::fprintf(stderr, "kordan: no shared memory for the results\n");
        return false;
    }
    auto* slots = static_cast<Slot*>(shared);
    // The mark for "not played" survives if a child dies before it writes, which is how the tally
    // below recognises such a fight.
    for (int i = 0; i < total; ++i) slots[i] = {-2, 0};

    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    int jobs = options.Jobs > 0 ? options.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, std::max(total, 1));
    const bool bar = options.ProgressBar && isatty(STDERR_FILENO);
    const auto t0 = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };

    std::fflush(nullptr);  // nothing buffered is written twice by the children
    int next = 0, running = 0, done = 0;
    // Each turn starts children up to the job limit, then blocks until one of them exits.
    while (done < total) {
        while (running < jobs && next < total) {
            const int i = next++;
            const pid_t pid = fork();
            if (pid == 0) {
                const auto& f = result.Fights[static_cast<std::size_t>(i)];
                // A child writes to its own index only, so the slots need no lock.
                slots[i] = PlayFight(result.Blueprints[static_cast<std::size_t>(f.A)],
                                     result.Blueprints[static_cast<std::size_t>(f.B)], FightSeed(options.Seed, i),
                                     options.MaxFightSeconds);
                // Leaves without running the exit handlers and static destructors copied from the
                // parent, and without returning into the scheduling loop. The result is already in
                // shared memory.
                _exit(0);
            }
            if (pid < 0) {
                // No process to spare: play it here in a later round of the loop.
                --next;
                break;
            }
            ++running;
        }
        int status = 0;
        // An exit counts as done whatever its status, so a crashed fight can't stall the loop. If
        // a fork failed and no child is left to wait for, the branch below gives up.
        if (running > 0 && waitpid(-1, &status, 0) > 0) {
            --running;
            ++done;
        } else if (running == 0 && next < total) {
            std::fprintf(stderr, "kordan: no process could be started for a fight\n");
            munmap(shared, bytes);
            return false;
        }
        if (bar) DrawProgress(done, total, elapsed());
    }
    if (bar) std::fprintf(stderr, "\n");
    result.WallSeconds = elapsed();

    result.Wins.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    for (int i = 0; i < total; ++i) {
        auto& f = result.Fights[static_cast<std::size_t>(i)];
        const Slot s = slots[i];
        f.Seconds = s.seconds;
        // Turns a side into a blueprint index: in a swapped fight with A = 3 and B = 0, winner 1
        // means blueprint 0. A draw and a fight without a result both become -1.
        f.Winner = s.winner == 0 ? f.A : s.winner == 1 ? f.B : -1;
        if (s.winner == -2) Engine::Log::Error(fmt::format("Tournament fight {} ended without a result", i));
        if (f.Winner >= 0)
            ++result.Wins[static_cast<std::size_t>(f.Winner)][static_cast<std::size_t>(f.Winner == f.A ? f.B : f.A)];
        result.GameSeconds += s.seconds;
    }
    munmap(shared, bytes);
    return true;
}

// The code is 2 when the tournament could not be played and 1 when the table or picture could not
// be written; the matrix is still printed in the latter case.
int RunTournament(const TournamentOptions& options) {
    TournamentResult r;
    if (!PlayTournament(options, r)) return 2;
    const int n = static_cast<int>(r.Blueprints.size());
    std::error_code ec;
    // The error_code overload doesn't throw; a folder that can't be made shows up when the files
    // are written.
    std::filesystem::create_directories(options.OutDir, ec);
    const std::string csvPath = (std::filesystem::path(options.OutDir) / "tournament.csv").string();
    const std::string pngPath = (std::filesystem::path(options.OutDir) / "tournament.png").string();

    // Row a, column b: fights a won against b, then a's share of their decided fights.
    std::string csv = "wins";
    for (auto& uid : r.Blueprints) csv += "," + uid;
    csv += ",win rate\n";
    for (int a = 0; a < n; ++a) {
        csv += r.Blueprints[static_cast<std::size_t>(a)];
        int won = 0, decided = 0;
        for (int b = 0; b < n; ++b) {
            // The diagonal gets an empty cell, which keeps the columns aligned with the header.
            csv += a == b ? std::string(",") : fmt::format(",{}", r.Wins[a][b]);
            won += r.Wins[a][b];
            decided += r.Wins[a][b] + r.Wins[b][a];
        }
        // 3 wins in 4 decided fights print 0.750; a row with no decided fight prints 0.000.
        csv += fmt::format(",{:.3f}\n", decided ? double(won) / decided : 0.0);
    }
    int code = 0;
    if (std::ofstream out(csvPath, std::ios::binary); out << csv) {
    } else {
        std::fprintf(stderr, "kordan: %s couldn't be written\n", csvPath.c_str());
        code = 1;
    }
    int size = 0;
    const auto picture = MatrixPicture(r, 48, size);
    if (!Engine::SavePng(pngPath, size, size, picture)) code = 1;

    int draws = 0;
    for (auto& f : r.Fights) draws += f.Winner < 0 ? 1 : 0;
    std::fputs(csv.c_str(), options.Out);
    // The real-time factor divides game seconds summed over all fights by wall time, so parallel
    // jobs raise it: 600 game seconds in 20 s is 30x.
    std::fprintf(
        options.Out,
        "tournament: %zu fights of %d blueprints, %d draws, %.1f s wall, %.2f fights/s, %.0fx real time; %s, %s\n",
        r.Fights.size(), n, draws, r.WallSeconds, r.WallSeconds > 0 ? double(r.Fights.size()) / r.WallSeconds : 0.0,
        r.WallSeconds > 0 ? r.GameSeconds / r.WallSeconds : 0.0, csvPath.c_str(), pngPath.c_str());
    std::fflush(options.Out);
    return code;
}

}  // namespace Kordan::Content
