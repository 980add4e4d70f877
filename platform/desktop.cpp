/*
 * Passes web addresses and local files to the desktop, or to a replacement function held in one
 * static slot. Files become file URLs and take the same path, so the replacement sees both.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace vx::desktop {

namespace {
std::function<bool(const QString&)>& opener() {
    static std::function<bool(const QString&)> o;
    return o;
}
} // namespace

// Passing an empty function brings the desktop back.
void setOpener(std::function<bool(const QString& url)> o) { opener() = std::move(o); }

bool openUrl(const QString& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(QUrl(url));
}

bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path).toString()); }

} // namespace vx::desktop
