// Holds the library order: every quoted #include of a source folder names a
// file of its own folder or of a folder below it (cmake/layers.txt).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace {

using Table = QHash<QString, QSet<QString>>;

Table readTable(const QString& path) {
    Table t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return t;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        QSet<QString>& below = t[line.left(colon).trimmed()];
        for (const QString& name : line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts)) below.insert(name);
    }
    return t;
}

// The top folder of a path relative to the root ("ui/main/x.h" -> "ui").
QString topFolder(const QString& relative) { return relative.section(u'/', 0, 0); }

// "file:line: text" for every include that runs against the order.
QStringList violations(const QString& root, const Table& table) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"));
    const QDir top(root);
    QStringList found;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString& folder = it.key();
        QDirIterator files(top.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = top.relativeFilePath(path);
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << relative.toStdString();
            QTextStream in(&f);
            int number = 0;
            while (!in.atEnd()) {
                const QString line = in.readLine();
                ++number;
                const auto m = include.match(line);
                if (!m.hasMatch()) continue;
                QString target = m.captured(1);
                if (!target.contains(u'/')) continue;  // a file beside it
                if (target.startsWith(QLatin1String("../")) || target.startsWith(QLatin1String("./")))
                    target = top.relativeFilePath(QDir::cleanPath(QFileInfo(path).absolutePath() + u'/' + target));
                const QString used = topFolder(target);
                if (used == folder || it.value().contains(used)) continue;
                if (!table.contains(used) && !QFileInfo::exists(top.filePath(used))) continue;  // a library's own path
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(number).arg(line.trimmed());
            }
        }
    }
    found.sort();
    return found;
}

} // namespace

TEST(IncludeOrder, FixtureTreeNamesEachWrongInclude) {
    const QString root = QStringLiteral(VX_FIXTURE_DIR);
    const Table table = readTable(root + QStringLiteral("/layers.txt"));
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(violations(root, table),
              (QStringList{QStringLiteral("core/a2.h:2: #include \"geometry/b.h\""),
                           QStringLiteral("geometry/b.h:3: #  include \"drive/c.h\"")}));
}

TEST(IncludeOrder, SourceTreeFollowsTheLibraryOrder) {
    const QString root = QStringLiteral(VX_SOURCE_DIR);
    const Table table = readTable(root + QStringLiteral("/cmake/layers.txt"));
    for (const char* folder : {"platform", "helperlib", "controls", "core", "geometry", "drive", "view3d", "tools", "app", "ui"})
        EXPECT_TRUE(table.contains(QString::fromLatin1(folder))) << folder << " is missing from cmake/layers.txt";
    const QStringList wrong = violations(root, table);
    EXPECT_TRUE(wrong.isEmpty()) << "includes against the library order:\n" << wrong.join(u'\n').toStdString();
}
