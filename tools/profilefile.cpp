#include "tools/profilefile.h"

#include "tools/numformat.h"

#include "core/windowhelpers.h"

#include "platform/keyfilters.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace vx::tools {

std::optional<std::pair<QString, QString>> splitPointLine(const QString& line) {
    const QString t = line.trimmed();
    int blank = t.indexOf(u' ');
    if (blank > 0) {
        int next = blank;
        while (next < t.size() && t[next] == u' ') ++next;
        return std::pair{t.left(blank), t.mid(next)};
    }
    blank = line.indexOf(u' ');
    if (blank < 0) return std::nullopt;
    return std::pair{line.left(blank), line.mid(blank + 1)};
}

std::optional<Points> readProfilePoints(const QString& path) {
    const auto lines = textfile::readLines(path);
    if (!lines) return std::nullopt;
    Points points;
    for (const QString& line : *lines) {
        if (!line.contains(u'.') || line.trimmed().isEmpty()) continue;
        const auto parts = splitPointLine(line);
        if (!parts) return std::nullopt;
        points.push_back({round7(num::leading(parts->first)), num::leading(parts->second)});
    }
    if (points.empty()) return std::nullopt;
    return points;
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
