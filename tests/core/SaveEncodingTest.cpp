// The saved records are written straight to text; these tests hold that text to the bytes the
// library's dump of the same record gives, so stored files and the compare-before-write stay
// exactly as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "car/FCarShort.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "engine/core/Json.h"
#include "engine/core/JsonWriter.h"
#include "lootbox/FLootBox.h"
#include "profile/CarBlueprintsProvider.h"
#include "profile/User.h"
#include "progression/FTask.h"
#include "support/GameFixture.h"

using namespace Kordan;
using Plumora::Persistence;

namespace {
// The reference side: the record is first turned into the library's JSON tree and then dumped.
template <class T>
std::string Dumped(const T& v) {
    return Engine::JsonText(Engine::Json(v));
}
// The side under test: the writer appends straight to a string without the tree. Any difference
// from Dumped, even in the digits of a float, would make an unchanged record look changed when
// compared with the stored text.
template <class T>
std::string Written(const T& v) {
    std::string out;
    Engine::WriteJsonText(out, v);
    return out;
}

// Random records of every saved kind, with the awkward values a save can hold: odd floats
// (tiny, huge, not finite), texts with quotes, control characters and broken UTF-8, absent
// lists and records.
class RecordMaker {
public:
    // One seed gives the same records in the same build, so a failure can be replayed from the
    // seed in its message. Another standard library or compiler may give other records, since the
    // float distribution and the order in which call arguments draw are not fixed by the language.
    explicit RecordMaker(unsigned seed) : rng_(seed) {}

    // Uses the full 32 bits, so about half the values are negative: 4294967295 becomes -1.
    int Int() { return static_cast<int>(rng_()); }
    // The remainder runs from 0 to 99, so Chance(20) is true for 0 to 19.
    bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
    float Float() {
        switch (rng_() % 6) {
            case 0:
                return static_cast<float>(rng_() % 360);
            case 1:
                return std::uniform_real_distribution<float>(-1000, 1000)(rng_);
            case 2: {
                // Any bit pattern may come up, including NaN, infinities and denormals. The copy
                // through memcpy reads the bits as a float without breaking the aliasing rules.
                const auto bits = static_cast<std::uint32_t>(rng_());
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            case 3:
                return std::numeric_limits<float>::quiet_NaN();
            case 4:
                // 1e-40 lies below the smallest normal float, about 1.18e-38, so it is stored as a
                // denormal with fewer exact digits.
                return Chance(50) ? std::numeric_limits<float>::infinity() : 1e-40f;
            default:
                // Tenths mostly have no exact binary form, so they show whether both sides choose
                // the same shortest digits.
                return 0.1f * static_cast<float>(rng_() % 100);
        }
    }
    std::string Text() {
        // The lone bytes ff and c3 are not valid UTF-8. No piece starts with a continuation byte,
        // so c3 stays broken whatever follows it. Zero to four pieces are joined, so the text may
        // also be empty.
        static const char* pieces[] = {"ARMOR_", "Part", "\"",   "\\", "\n", "\t", "\x01", "é",
                                       "🚗",      "\xff", "\xc3", "_",  "42", " ",  "/"};
        std::string t;
        for (int n = static_cast<int>(rng_() % 5); n > 0; --n) t += pieces[rng_() % std::size(pieces)];
        return t;
    }
    Plumora::ItemPtr Item() {
        if (Chance(5)) return nullptr;
        return Plumora::Item::Make(Text(), Text(), Int(), Int());
    }
    SparePartPtr Part(int x, int y) {
        auto p = std::make_shared<FSparePart>();
        p->UID = Text();
        p->MyType = static_cast<FSparePart::EType>(rng_() % 6);
        p->Rarity = static_cast<FSparePart::ERarity>(rng_() % 6);
        p->Slot = {x, y};
        // One part in five keeps its list absent, and a present list may still have no entries.
        // The text must keep null and [] apart.
        if (Chance(80)) {
            p->Stats.emplace();
            for (int n = static_cast<int>(rng_() % 4); n > 0; --n) p->Stats->push_back(Item());
        }
        if (Chance(80)) p->Connectors = std::vector<FSparePart::ESide>{FSparePart::ESide::LEFT, FSparePart::ESide::TOP};
        p->Rotation = Float();
        p->bFlipHorizontally = Chance(50);
        return p;
    }
    FUserData User() {
        FUserData d;
        d.UserCar.UID = Text();
        // About 60 percent of the grid cells get a part, so used and unused cells are mixed.
        for (int x = 0; x < FCar::GridWidth; ++x)
            for (int y = 0; y < FCar::GridHeight; ++y)
                if (Chance(60)) d.UserCar.AddPart(Part(x, y));
        if (Chance(90))
            for (int n = static_cast<int>(rng_() % 40); n > 0; --n)
                d.Inv.Add(Plumora::Item::Make(Text(), Text(), 1 + static_cast<int>(rng_() % 9), 0), true);
        return d;
    }
    Plumora::FStats Stats() {
        Plumora::FStats s;
        // The added "k" keeps each name from being empty, since FStats refuses an empty name and
        // stores nothing. Without any entry the map stays absent and is written as null.
        if (Chance(90))
            for (int n = static_cast<int>(rng_() % 10); n > 0; --n) s.SetFloatStat(Text() + "k", Float());
        if (Chance(90))
            for (int n = static_cast<int>(rng_() % 5); n > 0; --n) s.SetStringStat(Text() + "k", Text());
        return s;
    }
    Engine::DateTime Time() {
        // Whole seconds plus 0 to 999 thousandths, so the fractional part of a time is tested too.
        return Engine::DateTime::FromUnixSeconds(static_cast<double>(rng_() % 2000000000u) + 0.001 * (rng_() % 1000));
    }
    FLootBoxStore Boxes() {
        FLootBoxStore s;
        s.SimultaneousOpeningBoxesCount = Int();
        for (int n = static_cast<int>(rng_() % 5); n > 0; --n) {
            // Null slots are kept in the list, so an empty place must be written as null and not
            // dropped.
            if (Chance(20)) {
                s.Slots.push_back(nullptr);
                continue;
            }
            auto b = std::make_shared<FLootBox>();
            b->UID = Text();
            b->OpenConditions = Item();
            b->GACHAuid = Text();
            b->State = static_cast<FLootBox::EState>(rng_() % 5);
            b->TimeLabel = Time();
            b->RewardAmount = Int();
            s.Slots.push_back(b);
        }
        return s;
    }
    Plumora::FUserTasks Tasks() {
        Plumora::FUserTasks t;
        for (int n = static_cast<int>(rng_() % 6); n > 0; --n) {
            auto task = std::make_shared<Plumora::FTask>();
            task->Index = Int();
            task->UID = Text();
            task->ImplUID = Text();
            task->State = static_cast<Plumora::FTask::EState>(rng_() % 5);
            task->Difficulty = static_cast<Plumora::FTask::EDifficulty>(rng_() % 4);
            task->Progress = Item();
            task->Reward = Item();
            t.Data.push_back(Chance(10) ? nullptr : task);
        }
        t.Created = Time();
        return t;
    }
    FCarBlueprintsSaveData Blueprints() {
        FCarBlueprintsSaveData b;
        b.MaxAmount = Int();
        b.CurrentIndex = Int();
        if (Chance(90)) {
            b.UsersCarHistory.emplace();
            for (int n = static_cast<int>(rng_() % 4); n > 0; --n) {
                auto car = std::make_shared<FCarShort>();
                car->UID = Text();
                if (Chance(90)) {
                    car->PartsShort.emplace();
                    for (int k = static_cast<int>(rng_() % 12); k > 0; --k) {
                        auto p = std::make_shared<FSparePartShort>();
                        p->MyType = static_cast<FSparePart::EType>(rng_() % 6);
                        p->UID = Text();
                        p->Slot = {static_cast<int>(rng_() % 8), static_cast<int>(rng_() % 6)};
                        p->Rotation = Float();
                        car->PartsShort->push_back(p);
                    }
                }
                b.UsersCarHistory->push_back(car);
            }
        }
        return b;
    }

private:
    // Each draw moves this one engine on, so adding or reordering a draw changes the records that
    // follow for the same seed.
    std::mt19937 rng_;
};
}  // namespace

TEST(SaveEncodingTest, EverySavedRecordIsWrittenAsTheLibraryDumpsIt) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // A new maker per seed makes each round independent of the ones before. ASSERT stops at
        // the first mismatch, since later seeds would mostly repeat the same difference.
        RecordMaker make(seed);
        const FUserData user = make.User();
        ASSERT_EQ(Written(user), Dumped(user)) << "profile, seed " << seed;
        const auto stats = make.Stats();
        ASSERT_EQ(Written(stats), Dumped(stats)) << "stats, seed " << seed;
        const auto boxes = make.Boxes();
        ASSERT_EQ(Written(boxes), Dumped(boxes)) << "loot boxes, seed " << seed;
        const auto tasks = make.Tasks();
        ASSERT_EQ(Written(tasks), Dumped(tasks)) << "tasks, seed " << seed;
        const auto blueprints = make.Blueprints();
        ASSERT_EQ(Written(blueprints), Dumped(blueprints)) << "blueprints, seed " << seed;
    }
    // Absent pieces as the records hold them.
    FUserData bare;
    bare.UserCar.Parts.reset();
    bare.Inv.Data.reset();
    EXPECT_EQ(Written(bare), Dumped(bare));
    // Comparing the two sides alone would still pass if both changed together, so the text itself
    // is spelled out here.
    EXPECT_EQ(Written(bare), R"({"UserCar":{"UID":"","Parts":null},"Inv":{"Data":null}})");
    EXPECT_EQ(Written(Plumora::FStats{}), R"({"FloatData":null,"StringData":null})");
}

class SaveEncodingGameTest : public TestSupport::GameFixture {};

// The records a real game stores from its first start, read back, give the same text again
// through the library: the files are what they were.
TEST_F(SaveEncodingGameTest, TheGamesStoredRecordsAreTheLibrarysText) {
    Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
    Boot();
    ASSERT_TRUE(StepUntilScene(Constants::Scenes::Lobby));
    Step(30);
    auto stored = [](const std::string& key) {
        return Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString(key + "_cr"), Persistence::CryptoKey());
    };
    int checked = 0;
    // The pointer only carries the type from which T is deduced; it is never read, so callers pass
    // a typed null. The record and its copy are both tried, and a key that was not stored is
    // skipped.
    auto check = [&]<class T>(const std::string& key, T*) {
        for (const std::string& k : {key, Persistence::CopyKey(key)}) {
            if (!Engine::Prefs::HasKey(k + "_cr")) continue;
            const std::string text = stored(k);
            // Parsing the text into the record and dumping it again gives the same text only if no
            // member is lost, reordered or written with other digits.
            EXPECT_EQ(Dumped(Engine::Json::parse(text).get<T>()), text) << k;
            ++checked;
        }
    };
    check(Constants::SaveKeys::FUserDataKey, static_cast<FUserData*>(nullptr));
    check(Constants::SaveKeys::StatsKey, static_cast<Plumora::FStats*>(nullptr));
    check(Constants::SaveKeys::LootBoxesKey, static_cast<FLootBoxStore*>(nullptr));
    check(Constants::SaveKeys::TaskMasterKey, static_cast<Plumora::FUserTasks*>(nullptr));
    // Skipped keys do not fail on their own, so this lower bound keeps the test from passing with
    // little or nothing compared.
    EXPECT_GE(checked, 4);
}
