#include "uiservices.h"

#include "platform/dialogs.h"

namespace vx::geometry {

// Stand-ins until the language services are in place.
void showNumberedMessage(int n, const QString& insert) {
    dialogs().info(QString::number(n) + u' ' + insert);
}

QString languageText(const QString&, const QString&) { return QStringLiteral("0"); }

} // namespace vx::geometry
