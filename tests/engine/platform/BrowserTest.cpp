/*
 * Checks that headless requests to open an address are only recorded, and that the record is
 * bounded.
 */
#include <gtest/gtest.h>

#include "engine/platform/Browser.h"

using namespace Engine;

TEST(BrowserTest, HeadlessRequestsAreRecordedNotOpened) {
    Browser::ClearOpened();
    EXPECT_FALSE(Browser::OpenURL(""));
    EXPECT_TRUE(Browser::OpenURL("https://example.org"));
    ASSERT_EQ(Browser::Opened().size(), 1u);
    for (int i = 0; i < 100; ++i) Browser::OpenURL("u" + std::to_string(i));
    // 101 addresses were accepted; 64 stay, with the newest last.
    EXPECT_EQ(Browser::Opened().size(), 64u);
    EXPECT_EQ(Browser::Opened().back(), "u99");
}
