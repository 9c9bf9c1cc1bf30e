// The reminders a desktop run left scheduled, as the command line prints them.
#pragma once
#include <ostream>
#include <string>

namespace Kordan::Content {

// Prints every notification scheduled in the data directory with its local delivery time;
// 0 even when none is scheduled or the file is unreadable (that is logged).
int PrintScheduledNotifications(const std::string& dataDir, std::ostream& out);

}  // namespace Kordan::Content
