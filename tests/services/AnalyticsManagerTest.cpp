/*
 * Checks the exact text of the analytics events the manager sends, read back from a temporary
 * directory. SetUp points the manager's static data directory there before a test builds the
 * object, Make assembles it with or without a reporter, and Lines returns what was recorded so
 * far. The tests compare whole lines in order, so a changed key order or an extra event fails them
 * too.
 */
#include "services/AnalyticsManager.h"

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace Engine;
using Kordan::AnalyticsManager;

namespace {

class AnalyticsManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AnalyticsManager::SetDataDirectory(dir.path.string());
    }
    void TearDown() override {
        // The directory setting is static and would outlast dir, which goes with the fixture.
        AnalyticsManager::SetDataDirectory("");
        EngineFixture::TearDown();
    }
    AnalyticsManager* Make(bool withReporter) {
        auto* g = GameObject::Create("Analytics");
        if (withReporter) g->AddComponent<AnalyticsReporter>();
        auto* m = g->AddComponent<AnalyticsManager>();
        // The step lets the components start; without a reporter the error is already logged when
        // Make returns.
        Step();
        return m;
    }
    std::vector<std::string> Lines() { return TestSupport::AnalyticsEvents(dir); }
    TestSupport::TempDir dir;
};

TEST_F(AnalyticsManagerTest, LevelEventsCarryTheLevelAndTheResult) {
    auto* m = Make(true);
    m->StartLevel(0);
    m->EndLevel(0, "win");
    m->StartLevel(2);
    m->EndLevel(2, "left");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"(level_start {"lvl":0})",
                           R"(level_end {"lvl":0,"result":"win"})",
                           R"(level_start {"lvl":2})",
                           R"(level_end {"lvl":2,"result":"left"})",
                       }));
    // Make adds no Attribution, so finding a started one shows that the components it did add
    // brought it along.
    EXPECT_TRUE(m->gameObject()->GetComponent<Attribution>()->IsStarted());
}

TEST_F(AnalyticsManagerTest, VideoEventsCarryTheAdAttributesAndErrorsTheirDefaults) {
    auto* m = Make(true);
    m->Ads_EventOnVideoAvailable({"speed_up", true, "available"});
    m->Ads_EventOnVideoStarted({"combat_lootbox", false, "unknown"});
    m->Ads_EventOnVideoShown({"speed_up", true, "watched"});
    // Absent fields are still written: the network as "unknown", the message and the load failure
    // info as the text "NULL".
    m->Ads_EventOnDisplayError({std::nullopt, std::nullopt, std::string("NO_FILL"), std::nullopt, "roulette_play"});
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            R"(video_ads_available {"ad_type":"rewarded","placement":"speed_up","connection":true,"result":"available"})",
            R"(video_ads_started {"ad_type":"rewarded","placement":"combat_lootbox","connection":false,"result":"unknown"})",
            R"(video_ads_watch {"ad_type":"rewarded","placement":"speed_up","connection":true,"result":"watched"})",
            R"(ad_display_error {"network":"unknown","error_message":"NULL","error_code":"NO_FILL","ad_load_failure_info":"NULL","placement":"roulette_play"})",
        }));
}

TEST_F(AnalyticsManagerTest, WithoutAReporterTheErrorIsLoggedAndNothingIsSent) {
    auto* m = Make(false);
    EXPECT_TRUE(Logged(LogLevel::Error, "Analytics service is not initialized!"));
    EXPECT_FALSE(m->HasReporter());
    m->StartLevel(0);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
