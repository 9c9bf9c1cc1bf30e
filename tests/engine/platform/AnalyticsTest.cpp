/*
 * Checks that reported events end up as one JSON object per line in a file under a chosen
 * directory, that reporting is refused until initialisation succeeds, and that attribution can be
 * started twice. The output directory is static state of the reporter, so the fixture resets it
 * after each test. The times in the file come from the fixture's clock, which a test advances by
 * hand.
 */
#include "engine/platform/Analytics.h"

#include <fstream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Parses every line on its own, so an event spread over two lines would not read back. A missing
// file gives an empty list.
std::vector<Json> ReadLines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

class AnalyticsTest : public TestSupport::EngineFixture {
protected:
    // The directory outlives the reporter; left set, it would point later tests at this test's
    // temporary folder.
    void TearDown() override {
        AnalyticsReporter::SetOutputDirectory("");
        EngineFixture::TearDown();
    }
    TestSupport::TempDir dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithParametersInOrder) {
    AnalyticsReporter::SetOutputDirectory(dir.path.string());
    auto* r = GameObject::Create("Analytics")->AddComponent<AnalyticsReporter>();
    ASSERT_TRUE(r->Initialize());
    EXPECT_TRUE(r->ReportEvent("level_end", {{"lvl", 2}, {"result", std::string("left")}, {"connection", true}}));
    clock->Advance(5);
    EXPECT_TRUE(r->ReportEvent("level_start", {{"lvl", 3}}));

    auto lines = ReadLines(dir.File(AnalyticsReporter::FileName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_end");
    EXPECT_EQ(lines[0]["time"], "2026-12-23T10:00:00.0000000Z");
    // Comparing the text and not the values also pins the order of the keys.
    EXPECT_EQ(JsonText(lines[0]["params"]), R"({"lvl":2,"result":"left","connection":true})");
    EXPECT_EQ(lines[1]["event"], "level_start");
    EXPECT_EQ(lines[1]["time"], "2026-12-23T10:00:05.0000000Z");
    EXPECT_EQ(lines[1]["params"]["lvl"], 3);
}

TEST_F(AnalyticsTest, AReporterReportsOnlyOnceInitialisedAndWritesNowhereWithoutADirectory) {
    auto* r = GameObject::Create("Analytics")->AddComponent<AnalyticsReporter>();
    EXPECT_FALSE(r->ReportEvent("level_start", {{"lvl", 0}}));
    ASSERT_TRUE(r->Initialize());
    EXPECT_TRUE(r->ReportEvent("level_start", {{"lvl", 0}}));
    EXPECT_EQ(AnalyticsReporter::OutputPath(), "");
}

TEST_F(AnalyticsTest, AnUnwritableDirectoryFailsInitialisationWithAReason) {
    // A plain file where the directory should be.
    std::ofstream(dir.File("blocked")) << "x";
    // The parent of "sub" is a plain file, so no directory can be made there.
    AnalyticsReporter::SetOutputDirectory(dir.File("blocked") + "/sub");
    auto* r = GameObject::Create("Analytics")->AddComponent<AnalyticsReporter>();
    EXPECT_FALSE(r->Initialize());
    EXPECT_FALSE(r->ReportEvent("level_start", {{"lvl", 0}}));
    // The failed Initialize and the refused report log one error between them.
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(AnalyticsTest, AttributionStartsOnce) {
    auto* a = GameObject::Create("Analytics")->AddComponent<Attribution>();
    EXPECT_FALSE(a->IsStarted());
    EXPECT_TRUE(a->StartService());
    EXPECT_TRUE(a->StartService());
    EXPECT_TRUE(a->IsStarted());
}

}  // namespace
