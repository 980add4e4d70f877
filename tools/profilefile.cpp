#include "tools/profilefile.h"

#include "tools/numformat.h"

#include "core/windowhelpers.h"

#include "geometry/profiles.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

namespace vx::tools {

std::optional<Points> readProfilePoints(const QString& path, QString* refus) {
    const auto lines = textfile::readLines(path);
    if (!lines) return std::nullopt;
    // The lines as the main window reads them.
    // A number beyond the range of a double is refused by the reading or by
    // its table, as the main window refuses it.
    try {
        const geometry::DatReading r = geometry::readDat(*lines);
        if (r.points.rowCount() < 1) return std::nullopt;
        Points points;
        points.reserve(std::size_t(r.points.rowCount()));
        for (int i = 1; i <= r.points.rowCount(); ++i) points.push_back({r.points.number(i, 1), r.points.number(i, 2)});
        return points;
    } catch (const VxError& e) {
        if (refus && e.number() == geometry::kErrorInvalidFormat) *refus = e.text();
        return std::nullopt;
    }
}

std::optional<QStringList> profileLines(const std::vector<std::pair<QString, QString>>& rows) {
    QStringList out;
    for (const auto& [x, y] : rows) {
        const auto px = keys::setPointDecimal(x), py = keys::setPointDecimal(y);
        if (!px || !py) return std::nullopt;
        out << *px + u' ' + *py;
    }
    return out;
}

QString profileSavePath(const QString& chosen) {
    const QString t = chosen.trimmed();
    if (t.isEmpty()) return QString();
    if (!Nom_Fichier(t).contains(u'.')) return t + QStringLiteral(".DAT");
    return t;
}

} // namespace vx::tools
