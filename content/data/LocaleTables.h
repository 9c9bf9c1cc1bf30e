// The language tables: text resources "Locale_<lang>" are the files
// assets/locale/Locale_<lang>.json.
#pragma once
#include <string>

namespace Kordan::Content {
// Folder of the tables under the asset root.
inline constexpr const char* LocaleFolder = "locale";
// Makes the addresses "Locale_<lang>" answer their table file. Safe to call again.
void RegisterLocaleTables();
}  // namespace Kordan::Content
