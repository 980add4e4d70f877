#pragma once
// The application services the profile routines use: numbered messages in
// the current language and single texts of the language file.
#include <QString>

namespace vx::geometry {

// Message n of the section "Messages" of the current language file, with
// `insert` put where its text holds "**".
void showNumberedMessage(int n, const QString& insert = QString());

// The text of a key of the current language file ("0" when missing).
QString languageText(const QString& section, const QString& key);

} // namespace vx::geometry
