#pragma once
// Files and pages handed to the desktop: a document in its default
// application, a web page in the browser. Never through a shell string.
#include <QString>
#include <functional>

namespace vx::desktop {

// Opens a local file (an absolute path) in the desktop's default application
// for it, without waiting. False when the desktop refused.
bool openFile(const QString& path);
// Opens a web address in the desktop's browser. False when refused.
bool openUrl(const QString& url);

// Replaces the desktop while set (tests and the probe): it receives the file
// URL or the web address and says whether it was opened.
void setOpener(std::function<bool(const QString& url)> opener);

} // namespace vx::desktop
