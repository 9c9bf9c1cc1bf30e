/*
 * Checks how a blueprint list is indexed by UID and by size class, and what a lookup answers when
 * nothing fits. A test fills Data and calls InitDataTables before it queries; the last one shows
 * that a single car can also be added without that call.
 */
#include <gtest/gtest.h>

#include <set>

#include "car/CarBlueprintsConfig.h"
#include "support/CarParts.h"
#include "support/EngineFixture.h"

using namespace Kordan;
using EType = FSparePart::EType;
using Engine::LogLevel;
using TestSupport::MakeBlueprint;
using TestSupport::MakeShort;

class CarBlueprintsConfigTest : public TestSupport::EngineFixture {
protected:
    // Fills rows of eight cells, so no two parts share one: the part with i = 9 lands on (1, 1).
    static CarShortPtr WithParts(const std::string& uid, int n) {
        std::vector<SparePartShortPtr> parts;
        for (int i = 0; i < n; ++i) parts.push_back(MakeShort(EType::ARMOR, "A", {i % 8, i / 8}));
        return MakeBlueprint(uid, parts);
    }
};

TEST_F(CarBlueprintsConfigTest, SizeClasses) {
    // Fewer than 10 parts is class 0, then each five more go one class up until 35, where class 6
    // takes the rest.
    struct Case {
        int parts, size;
    } cases[] = {{-3, 0}, {0, 0},  {9, 0},  {10, 1}, {14, 1}, {15, 2}, {19, 2}, {20, 3},
                 {24, 3}, {25, 4}, {29, 4}, {30, 5}, {34, 5}, {35, 6}, {48, 6}, {1000, 6}};
    for (auto& c : cases) EXPECT_EQ(CarBlueprintsConfig::GetIndexByPartsCount(c.parts), c.size) << c.parts;
}

TEST_F(CarBlueprintsConfigTest, IndexesAndDuplicates) {
    CarBlueprintsConfig c;
    // The second Small, with 20 parts, would be alone in class 3, so that class must stay absent.
    // Mid and Mid2 share class 1 with the 11 asked for below.
    c.Data = CarShortList{WithParts("Small", 3), WithParts("Mid", 12), WithParts("Small", 20), WithParts("Mid2", 14)};
    c.InitDataTables();
    EXPECT_EQ(log->Count(LogLevel::Error, "Duplicated Car blueprint UID! Small -> Skip..."), 1);
    EXPECT_EQ(c.Get("Small")->PartsCount(), 3);
    EXPECT_EQ(c.TableByPartsCount->count(3), 0u);  // the duplicate is in neither table
    auto mid = c.GetAvailableByPartsCount(11);
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_EQ(mid[0]->UID, "Mid");
    EXPECT_EQ(c.GetAvailableByPartsCount(40).size(), 4u);  // an empty class answers the whole list

    std::set<std::string> seen;
    // Both an empty and an unknown name pick at random, so 100 rounds give many different pairs.
    for (int i = 0; i < 100; ++i) seen.insert(c.Get("")->UID + "@" + std::to_string(c.Get("nope")->PartsCount()));
    EXPECT_GE(seen.size(), 3u);  // random picks over the whole list
}

TEST_F(CarBlueprintsConfigTest, EmptyListsBuildNothing) {
    for (auto data : {std::optional<CarShortList>{}, std::optional<CarShortList>{CarShortList{}}}) {
        CarBlueprintsConfig c;
        c.Data = data;
        c.InitDataTables();
        EXPECT_FALSE(c.TableByPartsCount.has_value());
        EXPECT_EQ(c.Get(""), nullptr);
        EXPECT_EQ(c.Get("x"), nullptr);
        EXPECT_TRUE(c.GetAvailableByPartsCount(3).empty());
    }
    CarBlueprintsConfig c;
    // Adding to a table that does not exist yet creates it; a null car is passed over.
    c.AddPartsByPartsCount(WithParts("Late", 30));
    EXPECT_EQ(c.TableByPartsCount->at(5).size(), 1u);
    c.AddPartsByPartsCount(nullptr);
}
