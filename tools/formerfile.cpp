/*
 * Converts between the bytes of a former file, its points with their limits, and the text lines
 * for saving, and derives a save path and a list name from a path. Reading is all or nothing: the
 * first refused line ends it with an error and no content. The functions share no state, so they
 * can be called in any order.
 */
#include "tools/formerfile.h"

#include "tools/numformat.h"

#include "core/windowhelpers.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/textfile.h"
#include "platform/vxerror.h"

#include <cfloat>
#include <cmath>

namespace vx::tools {

namespace {

// NaN and infinity fail here too. The test has to come before the casts to float, which have no
// defined result for a larger double.
bool inSingleRange(double v) { return std::isfinite(v) && std::abs(v) <= double(FLT_MAX); }

} // namespace

FormerRead readFormerBytes(const QByteArray& bytes) {
    FormerRead r;
    const QStringList lines = textfile::splitLines(textfile::decode(bytes));
    if (lines.isEmpty()) {
        r.error = {err::SubscriptRange, QStringLiteral("Subscript out of range"), 0};
        return r;
    }
    FormerContent c;
    c.points.reserve(std::size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // An empty or all-blank line is one blank: the point (0, 0).
        bool blankOnly = true;
        for (QChar ch : line)
            if (ch != u' ') {
                blankOnly = false;
                break;
            }
        if (blankOnly) line = QStringLiteral(" ");
        // The split is at the first blank: "1.5 2.25" gives blank = 3, X "1.5" and Y "2.25". A tab
        // does not count as a blank.
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0) {
            r.error = {err::InvalidCall, QStringLiteral("Invalid procedure call or argument"), i + 1};
            return r;
        }
        const double x = num::leading(QStringView(line).left(blank));
        const double y = num::leading(QStringView(line).mid(blank + 1));
        if (!inSingleRange(x) || !inSingleRange(y)) {
            r.error = {err::Overflow, QStringLiteral("Overflow"), i + 1};
            return r;
        }
        // The limits start at 0, so X values from 2 to 5 give xmin 0 and xmax 5. They take the
        // value before round7, unlike the stored point.
        c.xmin = std::min(c.xmin, float(x));
        c.xmax = std::max(c.xmax, float(x));
        c.ymin = std::min(c.ymin, float(y));
        c.ymax = std::max(c.ymax, float(y));
        c.points.push_back({round7(x), round7(y)});
    }
    r.content = std::move(c);
    return r;
}

std::optional<QStringList> formerLines(const std::vector<std::pair<QString, QString>>& rows) {
    QStringList out;
    for (const auto& [x, y] : rows) {
        // One bad text drops the whole result, so a caller never gets a partial list; no rows give
        // an empty list, not nullopt.
        const auto px = keys::setPointDecimal(x.trimmed()), py = keys::setPointDecimal(y.trimmed());
        if (!px || !py) return std::nullopt;
        out << *px + u' ' + *py;
    }
    return out;
}

QString formerSavePath(const QString& chosen) {
    const QString t = chosen.trimmed();
    if (t.isEmpty()) return QString();
    if (!Nom_Fichier(t).contains(u'.')) return t + QStringLiteral(".FUS");
    return t;
}

QString formerListName(const QString& path) {
    if (!path.contains(u'.')) return QString();
    QString name = Nom_Fichier(path);
    const qsizetype dot = name.indexOf(u'.');
    // With a "." only in a folder, as in "a.b/wing", nothing is cut and the name is "wing".
    if (dot >= 0) name.truncate(dot);
    return name;
}

} // namespace vx::tools
