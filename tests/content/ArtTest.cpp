// The shipped art covers what the shipped data names: a combat picture and an inventory
// icon for every catalogue part, a picture for every loot box kind, the arena backgrounds;
// and every picture is one the game's picture loader draws, with its recolour mask found
// beside it and the same size as the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Sprite.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The two paths below are built from this one. Globals of one source file are initialised in the
// order they are written, so kAssets has to stay first.
const fs::path kAssets = fs::path(KORDAN_ASSET_DIR);
const fs::path kArt = kAssets / "art";
const fs::path kConfig = kAssets / "config";

// Indexed by a catalogue row's MyType in CatalogueParts, so the order is the mapping: 0 gives
// PILOT, 3 gives WEAPON. The range check there uses the literal 5 and must change together with
// this list. The words also appear in picture file names.
const char* const kKinds[] = {"PILOT", "WHEEL", "ARMOR", "WEAPON", "FORCE"};
const char* const kRarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY"};

// A file that cannot be opened yields an empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// With exceptions turned off, missing or malformed text gives a discarded value. It is neither
// object nor array, so callers test the type before reading from it.
json ReadJson(const fs::path& p) { return json::parse(ReadText(p), nullptr, false); }

// The catalogue file the configuration template names ("Config/AllSpares" -> AllSpares.json),
// or empty when none ships.
fs::path CataloguePath() {
    std::string name = "AllSpares";
    json configs = ReadJson(kConfig / "Configs.json");
    if (configs.is_object() && configs.contains("AllSpares") && configs["AllSpares"].is_string())
        name = fs::path(configs["AllSpares"].get<std::string>()).stem().string();
    // A configured name whose file is absent falls back to AllSpares.json. When the template names
    // nothing usable, both entries are the same.
    for (const auto& n : {name, std::string("AllSpares")})
        if (fs::is_regular_file(kConfig / (n + ".json"))) return kConfig / (n + ".json");
    return {};
}

// Ordered by type and then uid, so the same uid under two types counts as two parts.
struct PartKey {
    std::string type, uid;
    bool operator<(const PartKey& o) const { return std::tie(type, uid) < std::tie(o.type, o.uid); }
};

// A bad row is reported as a failure and left out, so the remaining rows are still checked.
// Repeated rows collapse in the set.
std::set<PartKey> CatalogueParts(const fs::path& file) {
    std::set<PartKey> out;
    json doc = ReadJson(file);
    // The rows may sit under "Data" or be the document itself. This is a reference into doc, which
    // must outlive it.
    const json& rows = doc.is_object() && doc.contains("Data") ? doc["Data"] : doc;
    EXPECT_TRUE(rows.is_array()) << file;
    if (!rows.is_array()) return out;
    for (const auto& r : rows) {
        // A row without MyType gets -1, which the range check below rejects.
        int t = r.value("MyType", -1);
        std::string uid = r.value("UID", "");
        EXPECT_TRUE(t >= 0 && t < 5 && !uid.empty()) << r.dump();
        if (t >= 0 && t < 5 && !uid.empty()) out.insert({kKinds[t], uid});
    }
    return out;
}

// Every loot box kind a configuration file can name: box records (they carry opening
// conditions), slots, rewards of type "LootBox" and gacha tables' box ids.
void CollectBoxes(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        auto uid = j.find("UID");
        // contains() has to come before the comparison, because operator[] on a const json must
        // not be given a missing key.
        bool isBox = j.contains("OpenConditions") || (j.contains("Type") && j["Type"] == "LootBox");
        // Empty ids are passed over here and below. Otherwise a blank slot would demand a picture
        // called "T_LootBox_.svg".
        if (isBox && uid != j.end() && uid->is_string() && !uid->get<std::string>().empty())
            out.insert(uid->get<std::string>());
        if (auto b = j.find("BoxUID"); b != j.end() && b->is_string() && !b->get<std::string>().empty())
            out.insert(b->get<std::string>());
        if (auto slots = j.find("Slots"); slots != j.end() && slots->is_array())
            for (const auto& s : *slots)
                if (s.is_object() && s.contains("UID") && s["UID"].is_string() && !s["UID"].get<std::string>().empty())
                    out.insert(s["UID"].get<std::string>());
        // Descends into every member, including the slots just read. Meeting an id twice does no
        // harm, since the result is a set.
        for (const auto& [k, v] : j.items()) CollectBoxes(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectBoxes(v, out);
    }
}

// Width and height stay 0 when loading fails, and the tests take a zero width as that sign.
struct Picture {
    int w = 0, h = 0;
    bool drawn = false;   // some pixel is not fully transparent
    bool masked = false;  // the loader found a recolour mask beside it
    std::string error;
};

// Loads a file the way the game does (rasterised once, mask looked up beside it).
Picture Rasterise(const fs::path& p) {
    Picture pic;
    // The root must be set before loading, because LoadFile is given a path relative to it, such
    // as "art/arena/Border.svg".
    Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
    auto sprite = Engine::Sprites::LoadFile(fs::relative(p, kAssets).generic_string(), {}, &pic.error);
    if (!sprite) return pic;
    pic.w = sprite->Width();
    pic.h = sprite->Height();
    pic.masked = sprite->HasMask();
    // The break leaves only the inner loop. The test of pic.drawn in the outer condition ends the
    // scan at the first visible pixel.
    for (int y = 0; y < pic.h && !pic.drawn; ++y)
        for (int x = 0; x < pic.w; ++x)
            if (sprite->PixelAt(x, y).a > 0) {
                pic.drawn = true;
                break;
            }
    return pic;
}

bool IsMask(const fs::path& p) {
    const std::string n = p.filename().string();
    // The suffix ".mask.svg" is 9 characters long. Asking for more than 9 demands a name before it
    // and keeps the subtraction from wrapping. "Border.mask.svg" has 15, so the comparison starts
    // at 6.
    return n.size() > 9 && n.compare(n.size() - 9, 9, ".mask.svg") == 0;
}

// Masks are included, since extension() sees only the last part of "Border.mask.svg". The order of
// the result is unspecified.
std::vector<fs::path> AllSvgs() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kArt))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    return out;
}

TEST(ArtTest, EveryCataloguePartHasItsCombatPictureAndIcon) {
    fs::path catalogue = CataloguePath();
    if (catalogue.empty()) GTEST_SKIP() << "no part catalogue ships yet";
    auto parts = CatalogueParts(catalogue);
    ASSERT_FALSE(parts.empty()) << catalogue;
    for (const auto& [type, uid] : parts) {
        const std::string stem = type + "_" + uid;
        EXPECT_TRUE(fs::is_regular_file(kArt / "parts" / (stem + ".svg"))) << "combat picture of " << stem;
        // The icon address "T_Icons_SpareParts[T_Icon_<TYPE>_<UID>]" is a sprite of the atlas folder.
        EXPECT_TRUE(fs::is_regular_file(kArt / "T_Icons_SpareParts" / ("T_Icon_" + stem + ".svg")))
            << "icon of " << stem;
    }
}

TEST(ArtTest, TheGeometryTableListsTheCataloguePartsAndNamesExistingPictures) {
    json table = ReadJson(kArt / "parts" / "Parts.json");
    ASSERT_TRUE(table.is_object() && table["Parts"].is_array());
    EXPECT_EQ(table.value("PixelsPerUnit", 0), 128);
    std::set<PartKey> listed;
    for (const auto& p : table["Parts"]) {
        listed.insert({p.value("Type", ""), p.value("UID", "")});
        // A missing key becomes an empty name here, which the loop over files below reports as a
        // failure.
        std::vector<std::string> files = {p.value("Body", ""), p.value("Icon", "")};
        for (const auto& piece : p["Pieces"]) {
            files.push_back(piece.value("Picture", ""));
            ASSERT_TRUE(piece["Pivot"].is_array() && piece["Anchor"].is_array() && piece["Size"].is_array())
                << piece.dump();
            // A pivot is a fraction of the piece, with both ends allowed.
            for (double v : piece["Pivot"]) EXPECT_TRUE(v >= 0 && v <= 1) << piece.dump();
        }
        if (p.value("Type", "") == "PILOT") {
            ASSERT_TRUE(p.contains("Moods")) << p.value("UID", "");
            for (const char* mood : {"Normal", "Courage", "Sad", "Dead"}) files.push_back(p["Moods"].value(mood, ""));
        }
        for (const auto& f : files) EXPECT_TRUE(!f.empty() && fs::is_regular_file(kArt / f)) << "'" << f << "'";
    }
    fs::path catalogue = CataloguePath();
    // Without a catalogue the table's own checks above still count; only the cross-check is
    // dropped.
    if (catalogue.empty()) return;
    auto parts = CatalogueParts(catalogue);
    // Equal sizes plus every catalogue part being listed make the two sets identical. If the table
    // has A, B, C and the catalogue A, B, the loop below passes and only this line fails.
    EXPECT_EQ(listed.size(), parts.size()) << "the table lists a part the catalogue lacks";
    for (const auto& k : parts) EXPECT_TRUE(listed.count(k)) << k.type << "_" << k.uid;
}

TEST(ArtTest, EveryLootBoxKindOfTheConfigurationHasItsPicture) {
    // These kinds need a picture even when no configuration file names them; the files can only
    // add more.
    std::set<std::string> boxes(std::begin(kRarities), std::end(kRarities));
    boxes.insert("SUPPLY");
    boxes.insert("ADS");
    for (const auto& e : fs::directory_iterator(kConfig))
        if (e.path().extension() == ".json") {
            json j = ReadJson(e.path());
            // A file that does not parse ends the test, as its boxes would otherwise go unnoticed.
            ASSERT_FALSE(j.is_discarded()) << e.path();
            CollectBoxes(j, boxes);
        }
    for (const auto& uid : boxes)
        EXPECT_TRUE(fs::is_regular_file(kArt / "lootboxes" / ("T_LootBox_" + uid + ".svg"))) << uid;
}

TEST(ArtTest, ArenaBackgroundsAreNumberedFromOneWithTheirGround) {
    // Counts up to the first gap: with backgrounds 1, 2 and 4 present, n stops at 2 and the
    // minimum of 3 fails.
    int n = 0;
    while (fs::is_regular_file(kArt / "arena" / ("T_BattleZone_" + std::to_string(n + 1) + ".svg"))) ++n;
    EXPECT_GE(n, 3);
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(fs::is_regular_file(kArt / "arena" / ("Ground_" + std::to_string(i) + ".svg"))) << i;
    for (const char* f : {"Border.svg", "Spikes.svg"}) EXPECT_TRUE(fs::is_regular_file(kArt / "arena" / f)) << f;
}

TEST(ArtTest, EveryPictureIsDrawnByTheGamesReaderAndItsMaskMatchesIt) {
    auto files = AllSvgs();
    // Guards against passing with nothing to check, as the loops below would on an empty folder.
    ASSERT_GT(files.size(), 100u);
    std::set<std::string> pictures;
    // Pictures are gathered in a pass of their own because a mask may be listed before the picture
    // it belongs to.
    for (const auto& f : files)
        if (!IsMask(f)) pictures.insert(f.string());
    for (const auto& f : files) {
        const std::string text = ReadText(f);
        // Constructs the reader ignores or draws wrongly stay out of the art.
        for (const char* bad : {"<text", "<filter", "<mask", "<clipPath", "<style", "style=", "<image", "<use"})
            EXPECT_EQ(text.find(bad), std::string::npos) << f << " uses " << bad;
        if (IsMask(f)) {
            std::string base = f.string();
            // Turns "Border.mask.svg" into "Border.svg", the key under which its picture was
            // collected.
            base.replace(base.size() - 9, 9, ".svg");
            EXPECT_TRUE(pictures.count(base)) << f << " masks no picture";
        }
    }
    for (const auto& name : pictures) {
        fs::path f(name);
        Picture pic = Rasterise(f);
        EXPECT_GT(pic.w, 0) << f << ": " << pic.error;
        // A picture that failed to load is already reported, so the rest of its checks are skipped
        // and the next one is tried.
        if (pic.w == 0) continue;
        EXPECT_TRUE(pic.drawn) << f << " draws nothing";
        fs::path mask = f;
        // Only the last extension is replaced, so "Border.svg" becomes "Border.mask.svg".
        mask.replace_extension(".mask.svg");
        // Checked in both directions: the loader must find a mask that exists and must not report
        // one that does not.
        EXPECT_EQ(pic.masked, fs::is_regular_file(mask)) << f;
        if (fs::is_regular_file(mask)) {
            Picture m = Rasterise(mask);
            EXPECT_EQ(m.w, pic.w) << mask;
            EXPECT_EQ(m.h, pic.h) << mask;
            EXPECT_TRUE(m.drawn) << mask << " is empty";
        }
    }
}

// Sizes are measured on the rasterised pictures, so the table's units and the drawn pixels have to
// agree.
TEST(ArtTest, PartPicturesAreOneCellAtTheirScaleAndIconsAreSquare) {
    json table = ReadJson(kArt / "parts" / "Parts.json");
    ASSERT_TRUE(table.is_object());
    const int ppu = table.value("PixelsPerUnit", 128);
    for (const auto& p : table["Parts"]) {
        Picture body = Rasterise(kArt / p.value("Body", ""));
        EXPECT_EQ(body.w, ppu) << p.value("Body", "");
        EXPECT_EQ(body.h, ppu) << p.value("Body", "");
        Picture icon = Rasterise(kArt / p.value("Icon", ""));
        EXPECT_EQ(icon.w, icon.h) << p.value("Icon", "");
        EXPECT_GE(icon.w, ppu) << p.value("Icon", "");
        for (const auto& piece : p["Pieces"]) {
            Picture pp = Rasterise(kArt / piece.value("Picture", ""));
            // Size is in units. At 128 pixels per unit, 0.5 must give about 64 pixels; 0.3 gives
            // 38.4, so the tolerance of one pixel accepts 38 or 39.
            EXPECT_NEAR(pp.w, piece["Size"][0].get<double>() * ppu, 1.0) << piece.dump();
            EXPECT_NEAR(pp.h, piece["Size"][1].get<double>() * ppu, 1.0) << piece.dump();
        }
    }
}

}  // namespace
