// The source tree is a one-way stack: every include points down it. The table below is the
// stack, top first; folders of one level sit side by side and never include each other, so no
// include can close a cycle. A new folder must be placed in the table before it builds here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Folder (relative to the source root) -> level; an include must reach a lower level.
const std::map<std::string, int>& Levels() {
    static const std::map<std::string, int> levels = {
        {"app", 100},
        // content/: scene builders above the data and template factories they use.
        {"content", 90},
        {"content/scenes", 85},
        {"content/showcase", 85},
        {"content/data", 80},
        {"content/templates", 75},
        {"content/ui", 75},
        // src/: the game's top, the features, shared pieces, records, services, core.
        {"src/game", 60},
        {"src/garage", 55},
        {"src/combat", 55},
        {"src/lootbox", 50},
        {"src/progression", 50},
        {"src/ui", 45},
        {"src/vehicle", 45},
        {"src/profile", 40},
        {"src/car", 35},
        {"src/services", 30},
        {"src/core", 25},
        // engine/: the umbrella header on top, the platform and the core at the bottom.
        {"engine", 20},
        {"engine/anim", 18},
        {"engine/debug", 18},
        {"engine/tween", 18},
        {"engine/ui", 16},
        {"engine/audio", 14},
        {"engine/physics", 14},
        {"engine/render", 12},
        {"engine/platform", 10},
        {"engine/core", 5},
    };
    return levels;
}

const fs::path& Root() {
    static const fs::path root = fs::path(KORDAN_SOURCE_DIR);
    return root;
}

// The folder a file belongs to: "src/car", "engine/core", "content" (for content's own top
// files), "app".
std::string FolderOf(const fs::path& relative) {
    auto it = relative.begin();
    std::string top = it->string();
    if (++it == relative.end()) return top;
    fs::path rest(*it);
    if (++it == relative.end()) return top;  // a file directly in the top folder
    return top + "/" + rest.string();
}

// Where a quoted include lands, relative to the root; empty when it is not ours.
fs::path Resolve(const fs::path& includer, const std::string& include) {
    const fs::path candidates[] = {fs::path(include), fs::path("src") / include, includer.parent_path() / include};
    for (const auto& c : candidates)
        if (fs::exists(Root() / c)) return c.lexically_normal();
    return {};
}

struct Violation {
    std::string where, what;
};

std::vector<Violation> UpwardIncludes() {
    static const std::regex includeLine(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<Violation> found;
    for (const char* top : {"app", "content", "src", "engine"}) {
        for (const auto& entry : fs::recursive_directory_iterator(Root() / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const fs::path file = fs::relative(entry.path(), Root());
            const std::string from = FolderOf(file);
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, includeLine)) continue;
                const fs::path target = Resolve(file, m[1].str());
                if (target.empty()) continue;
                const std::string to = FolderOf(target);
                if (to == from) continue;
                const std::string where = file.string() + ":" + std::to_string(number);
                auto a = Levels().find(from), b = Levels().find(to);
                if (a == Levels().end() || b == Levels().end()) {
                    found.push_back({where, "folder " + (a == Levels().end() ? from : to) +
                                                " has no place in the stack; add it to the table"});
                } else if (b->second >= a->second) {
                    found.push_back({where, from + " includes " + m[1].str() + ", which is in " + to +
                                                (b->second == a->second ? ", beside it" : ", above it")});
                }
            }
        }
    }
    return found;
}

TEST(LayeringTest, EveryIncludePointsDownTheStack) {
    for (const auto& v : UpwardIncludes()) ADD_FAILURE() << v.where << ": " << v.what;
}

// The check itself: an upward include and one between neighbours are caught, a downward one
// and a library header are not.
TEST(LayeringTest, TheTableOrdersTheFolders) {
    EXPECT_EQ(FolderOf("src/car/FCar.h"), "src/car");
    EXPECT_EQ(FolderOf("content/Autoplay.cpp"), "content");
    EXPECT_EQ(FolderOf("engine/Engine.h"), "engine");
    EXPECT_EQ(FolderOf("app/main.cpp"), "app");
    EXPECT_EQ(Resolve("src/car/FCar.cpp", "core/Item.h"), fs::path("src/core/Item.h"));
    EXPECT_EQ(Resolve("src/car/FCar.cpp", "engine/core/Log.h"), fs::path("engine/core/Log.h"));
    EXPECT_TRUE(Resolve("src/car/FCar.cpp", "nlohmann/json.hpp").empty());
    const auto& L = Levels();
    EXPECT_LT(L.at("src/core"), L.at("src/car"));
    EXPECT_LT(L.at("src/combat"), L.at("src/game"));
    EXPECT_EQ(L.at("src/combat"), L.at("src/garage"));  // side by side: neither may include the other
    EXPECT_LT(L.at("engine/platform"), L.at("engine/render"));
    EXPECT_LT(L.at("engine"), L.at("src/core"));
    EXPECT_LT(L.at("src/game"), L.at("content/templates"));
}

}  // namespace
