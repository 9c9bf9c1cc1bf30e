/*
 * Asks the desktop platform opened on the data directory for its scheduled entries and prints a
 * row for each, or a single line when there are none.
 */
#include "content/NotificationList.h"

#include <fmt/format.h>

#include "engine/platform/DesktopPlatform.h"

namespace Kordan::Content {

int PrintScheduledNotifications(const std::string& dataDir, std::ostream& out) {
    Engine::DesktopPlatform desktop(Engine::DesktopPlatformOptions{dataDir, {}});
    const auto scheduled = desktop.ScheduledNotifications();
    if (scheduled.empty()) {
        out << "No notifications scheduled\n";
        return 0;
    }
    for (const auto& n : scheduled) {
        // Works on a copy: line breaks in the body text become spaces, so they don't split the
        // entry's row.
        std::string text = n.text;
        for (auto& c : text)
            if (c == '\n') c = ' ';
        out << fmt::format("{:>3}  {} local  [{}] {}: {}\n", n.id, n.fireTime.ToLocalTime().Format("yyyy-MM-dd HH:mm"),
                           n.channel, n.title, text);
    }
    return 0;
}

}  // namespace Kordan::Content
