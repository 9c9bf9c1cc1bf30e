/*
 * Compares the English and Russian text tables with each other and with the ids the game needs.
 * SetUp loads both through the asset system and keeps them by id and in file order. The needed ids
 * come from three places: quoted literals found by scanning sources and configuration, ids put
 * together from part and loot box UIDs, and lists written out in the tests. ExpectInBoth then
 * looks each one up in both languages.
 */
#include "content/data/LocaleTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "car/FSparePart.h"
#include "core/Locale.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using Plumora::LocaleData;

namespace {

// The project folder, taken as the parent of the asset folder. The scans below reach sources as
// well as assets from it.
const fs::path kRoot = fs::path(KORDAN_ASSET_DIR).parent_path();

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In UTF-8 the lead bytes D0 and D1 cover U+0400 to U+047F, which includes the whole Russian
// alphabet. A lead byte needs one more byte after it, so the last byte is not tested.
bool HasCyrillic(const std::string& s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0xD0 || c == 0xD1) return true;
    }
    return false;
}
// Every byte above ASCII counts as a letter, so a text such as "50%" has none while one with a
// long dash does.
bool HasLetter(const std::string& s) {
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80)) return true;
    return false;
}

// Every text id written out in the game's code and configuration: quoted "SID_..." in
// src/, content/ and app/ sources, and string values in assets/config. Quoted prefixes
// ("SID_LB_", "SID_") are composed with data and checked from that data.
std::set<std::string> IdsUsedByTheGame() {
    std::set<std::string> ids;
    // The quotes belong to the pattern, so an id mentioned without them, as in a plain comment, is
    // not picked up.
    std::regex quoted("\"(SID_[A-Za-z0-9_]*)\"");
    auto scan = [&](const fs::path& dir, std::initializer_list<const char*> exts) {
        // A folder that does not exist adds no ids; the recursive iterator would throw on it.
        if (!fs::exists(dir)) return;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            auto ext = e.path().extension().string();
            if (std::find_if(exts.begin(), exts.end(), [&](const char* x) { return ext == x; }) == exts.end()) continue;
            std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
                std::string id = (*it)[1];
                // The capture holds at least "SID_", so back() has a character to read. A trailing
                // underscore marks a prefix, which is no id by itself.
                if (id.back() != '_') ids.insert(id);
            }
        }
    };
    for (auto* dir : {"src", "content", "app"}) scan(kRoot / dir, {".h", ".cpp"});
    scan(kRoot / "assets" / "config", {".json"});
    return ids;
}

// Ids composed from the configuration: "SID_SP_DESC_" + the UID of every catalogue part
// (arrays "Data" of records with "MyType" and "UID") and "SID_LB_" + the UID of every loot
// box (arrays "LootBoxes" and "Slots").
struct ComposedIds {
    std::set<std::string> parts, boxes;
};
ComposedIds IdsComposedFromConfiguration() {
    ComposedIds out;
    // A std::function, because the lambda has to call itself by name to go down through nested
    // values.
    std::function<void(const Engine::Json&)> walk = [&](const Engine::Json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                if (it->is_array())
                    for (auto& e : *it) {
                        // Entries that are not records with a text UID are passed over, since
                        // lists of other shapes can use the same key.
                        if (!e.is_object() || !e.contains("UID") || !e["UID"].is_string()) continue;
                        std::string uid = e["UID"].get<std::string>();
                        // A part with the UID WheelBasic gives SID_SP_DESC_WheelBasic. MyType
                        // tells parts from blueprints, whose lists are called Data as well.
                        if (key == "Data" && e.contains("MyType")) out.parts.insert("SID_SP_DESC_" + uid);
                        // A slot may be empty and then has no UID, so it needs no text.
                        if ((key == "LootBoxes" || key == "Slots") && !uid.empty()) out.boxes.insert("SID_LB_" + uid);
                    }
                // The walk goes on into each value, whatever its key, so the lists are found at
                // any depth.
                walk(*it);
            }
        } else if (j.is_array()) {
            for (auto& e : j) walk(e);
        }
    };
    auto dir = kRoot / "assets" / "config";
    if (fs::exists(dir))
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json") walk(Engine::Json::parse(ReadFile(e.path())));
    return out;
}

// The tables are loaded afresh for each test, so a broken or unregistered table fails them all in
// SetUp.
class LocaleTablesTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Kordan::Content::RegisterLocaleTables();
        for (auto* code : {"en", "ru"}) {
            // Through the address, as the game reads them.
            auto req = Engine::Assets::LoadAsync<Plumora::TextResource>(std::string("Locale_") + code);
            // One step is enough for the request to finish; a load that needed more would fail the
            // next line.
            Step();
            ASSERT_TRUE(req.Succeeded()) << req.Error();
            auto j = Engine::Json::parse(req.Result()->Text);
            tables[code] = j.get<LocaleData>();
            auto& t = texts[code];
            for (auto& e : tables[code].Data) {
                // emplace refuses an id it already holds, which is how a repeated id within one
                // table is noticed.
                EXPECT_TRUE(t.emplace(e.SID, e.LString).second) << code << " repeats " << e.SID;
                order[code].push_back(e.SID);
            }
        }
    }
    std::map<std::string, LocaleData> tables;
    std::map<std::string, std::map<std::string, std::string>> texts;
    // The file's own order has to be kept apart, because the maps above sort by id.
    std::map<std::string, std::vector<std::string>> order;

    void ExpectInBoth(const std::string& id) {
        for (auto* code : {"en", "ru"}) EXPECT_TRUE(texts[code].count(id)) << code << " lacks " << id;
    }
};

TEST_F(LocaleTablesTest, BothTablesHoldTheSameIdsWithRealTexts) {
    EXPECT_EQ(tables["en"].LanguageCode, "en");
    EXPECT_EQ(tables["ru"].LanguageCode, "ru");
    // Comparing the sequences covers missing ids, extra ids and a different order in one step.
    EXPECT_EQ(order["en"], order["ru"]);
    for (auto& [id, en] : texts["en"]) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id.rfind("SID_", 0), 0u);
        // An id missing from the Russian table gives an empty text here, which the check for
        // emptiness then reports.
        const std::string& ru = texts["ru"][id];
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ru.empty());
        EXPECT_FALSE(HasCyrillic(en));
        // A text of digits and signs alone is the same in both languages, so it is left out of the
        // translation check.
        if (HasLetter(ru)) {
            EXPECT_TRUE(HasCyrillic(ru)) << ru;  // translated, not copied
        }
    }
}

TEST_F(LocaleTablesTest, EveryIdTheGameUsesIsInBothTables) {
    auto used = IdsUsedByTheGame();
    EXPECT_FALSE(used.empty());
    for (auto& id : used) ExpectInBoth(id);
}

TEST_F(LocaleTablesTest, ComposedIdsAreInBothTables) {
    // "SID_" + rarity, "SID_" + information pop-up kind, "SID_SKILL_" + part stat.
    using R = Kordan::FSparePart::ERarity;
    // Counts through the enum values one by one, so a rarity added between these two is covered
    // without a change here.
    for (int r = static_cast<int>(R::NONE); r <= static_cast<int>(R::LEGENDARY); ++r)
        ExpectInBoth(std::string("SID_") + Kordan::ToString(static_cast<R>(r)));
    for (auto* k : {"NO_ADS", "NO_INTERNET", "COMING_SOON", "ERROR", "NO_LEVELS", "NO_RES"})
        ExpectInBoth(std::string("SID_") + k);
    for (auto* s : {"Health", "Damage", "Force", "MotorSpeed"}) ExpectInBoth(std::string("SID_SKILL_") + s);
    // The fixed ids the code composes texts from.
    for (auto* id :
         {"SID_TIME_FORMAT", "SID_YOU_WIN", "SID_YOU_LOSE", "SID_COMBAT", "SID_PARTS", "SID_OPENS_IN", "SID_BUY",
          "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D", "SID_NOTIF_DAY2_T", "SID_NOTIF_DAY2_D", "SID_NOTIF_DAY3_T",
          "SID_NOTIF_DAY3_D", "SID_NOTIF_DAY7_T", "SID_NOTIF_DAY7_D", "SID_NOTIF_CHEST_T", "SID_NOTIF_CHEST_D"})
        ExpectInBoth(id);
}

TEST_F(LocaleTablesTest, EveryCataloguePartAndLootBoxHasItsText) {
    auto ids = IdsComposedFromConfiguration();
    // Without parts or boxes there is nothing to compare, and the search for leftover descriptions
    // would report every one of them.
    if (ids.parts.empty() || ids.boxes.empty()) GTEST_SKIP() << "no part catalogue or loot box configuration";
    for (auto& id : ids.parts) ExpectInBoth(id);
    for (auto& id : ids.boxes) ExpectInBoth(id);
    // And no description is left over from a part that is gone.
    for (auto& [id, text] : texts["en"])
        if (id.rfind("SID_SP_DESC_", 0) == 0) {
            EXPECT_TRUE(ids.parts.count(id)) << id << " names no catalogue part";
        }
}

TEST_F(LocaleTablesTest, FormattedTextsKeepTheirShape) {
    for (auto* code : {"en", "ru"}) {
        SCOPED_TRACE(code);
        auto& t = texts[code];
        std::string time = t["SID_TIME_FORMAT"];
        // Three commas split the text into four pieces, so a translator may change the pieces but
        // not their number.
        EXPECT_EQ(std::count(time.begin(), time.end(), ','), 3) << time;  // four unit suffixes
        // The placeholder must survive translation, or there is no place to put the value in.
        EXPECT_NE(t["SID_NOTIF_CHEST_T"].find("{0}"), std::string::npos);
        // With no '|' at either end and no two in a row, splitting the text at '|' never gives an
        // empty piece.
        std::string body = t["SID_NOTIF_CHEST_D"];
        EXPECT_EQ(body.find("||"), std::string::npos);
        EXPECT_NE(body.front(), '|');
        EXPECT_NE(body.back(), '|');
        // Followed directly by a duration: the text ends in a space.
        EXPECT_EQ(t["SID_OPENS_IN"].back(), ' ');
    }
}

}  // namespace
