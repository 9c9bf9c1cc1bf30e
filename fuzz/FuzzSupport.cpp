/*
 * Gives a fuzz target a repeatable starting state and a place to put its input. Init builds a
 * scratch folder once per process, Fresh resets the runtime, preferences, random seed and asset
 * root, and PutInScratch writes the input and moves the root to the scratch folder. They are
 * called in that order: Fresh after PutInScratch would point the root away from the input again.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "engine/Engine.h"

namespace KordanFuzz {
namespace {
std::filesystem::path& Scratch() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Log::SetConsoleEnabled(false);
    Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
    Kordan::Content::ApplySettings();
    Kordan::Content::RegisterAll();
    // The scratch root: every shipped folder linked in, the input written beside them.
    Scratch() = std::filesystem::temp_directory_path() / ("kordan-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so leftovers of an earlier process
    // with the same id go while the shipped folders they point at stay.
    std::filesystem::remove_all(Scratch(), ec);
    std::filesystem::create_directories(Scratch() / "fuzz");
    for (auto& e : std::filesystem::directory_iterator(KORDAN_ASSET_DIR))
        if (e.path().filename() != "config")
            std::filesystem::create_directory_symlink(e.path(), Scratch() / e.path().filename(), ec);
    // Config files are copied, so a target may replace one without touching the shipped one.
    std::filesystem::copy(std::filesystem::path(KORDAN_ASSET_DIR) / "config", Scratch() / "config",
                          std::filesystem::copy_options::recursive, ec);
}

void Fresh() {
    Engine::Runtime::Get().Reset();
    Engine::Prefs::Use(std::make_unique<Engine::MemoryPrefsStore>());
    Engine::Random::Seed(1);
    Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
}

// rel has to lie under fuzz/ or config/, which are real directories in the scratch root; through a
// linked folder the write would land in the shipped assets.
void PutInScratch(const std::string& rel, const std::uint8_t* data, std::size_t size) {
    auto path = Scratch() / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Assets::SetRoot(Scratch().string());
}

}  // namespace KordanFuzz
