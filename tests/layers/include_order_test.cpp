// Holds the library order: every quoted #include of a source folder names a
// file of its own folder or of a folder below it (cmake/layers.txt); and in
// the folders that the line "acyclic:" names, no file reaches itself again
// through what it includes (a header and its source count as one file); and
// no file of the folders that a line "keep-out HEADER:" names reaches that
// header, directly or through the headers it includes.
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

// The folders of the line "acyclic:", taken out of the table.
QSet<QString> takeAcyclic(Table& t) { return t.take(QStringLiteral("acyclic")); }

// The lines "keep-out HEADER: folders...", taken out of the table: header ->
// the folders that never reach it.
Table takeKeepOut(Table& t) {
    Table rules;
    const QStringList keys = t.keys();
    for (const QString& key : keys) {
        if (!key.startsWith(QLatin1String("keep-out "))) continue;
        rules.insert(key.mid(9).trimmed(), t.take(key));
    }
    return rules;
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

// "a -> b -> a" for every loop of includes among the files of `folders`: a
// file is named without its ending, so that x.h and x.cpp are one; each loop
// is named once, from its first file in name order, along a shortest way.
QStringList loops(const QString& root, const QSet<QString>& folders) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"));
    const QDir top(root);
    QHash<QString, QSet<QString>> uses;  // file -> the files it includes
    for (const QString& folder : folders) {
        QDirIterator files(top.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = top.relativeFilePath(path);
            const QString self = relative.left(relative.lastIndexOf(u'.'));
            QSet<QString>& used = uses[self];
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << relative.toStdString();
            QTextStream in(&f);
            while (!in.atEnd()) {
                const auto m = include.match(in.readLine());
                if (!m.hasMatch()) continue;
                QString target = m.captured(1);
                if (!target.contains(u'/') || target.startsWith(QLatin1String("../")) ||
                    target.startsWith(QLatin1String("./")))
                    target = top.relativeFilePath(QDir::cleanPath(QFileInfo(path).absolutePath() + u'/' + target));
                target = target.left(target.lastIndexOf(u'.'));
                if (target != self) used.insert(target);
            }
        }
    }
    // From each file, the shortest way back to it; a loop is named from the
    // first of its files only.
    QStringList names = uses.keys();
    names.sort();
    QSet<QString> named;
    QStringList found;
    for (const QString& start : names) {
        if (named.contains(start)) continue;
        QHash<QString, QString> from;  // file -> the file that reached it first
        QStringList queue{start};
        bool back = false;
        for (qsizetype i = 0; i < queue.size() && !back; ++i) {
            QStringList next = uses.value(queue[i]).values();
            next.sort();
            for (const QString& n : next) {
                if (!uses.contains(n) || from.contains(n)) continue;
                from.insert(n, queue[i]);
                if (n == start) {
                    back = true;
                    break;
                }
                queue << n;
            }
        }
        if (!back) continue;
        QStringList way{start};
        for (QString at = from.value(start); at != start; at = from.value(at)) way.prepend(at);
        way.prepend(start);
        bool first = true;
        for (const QString& n : way) first = first && (n == start || !named.contains(n));
        for (const QString& n : way) named.insert(n);
        if (first) found << way.join(QStringLiteral(" -> "));
    }
    found.sort();
    return found;
}

// The files that a file names in its quoted includes, relative to the root:
// a name is looked for beside the file first, then from the root; a name
// found in neither place (a library's own header) is left out.
QStringList includedFiles(const QDir& top, const QString& relative) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"));
    QStringList found;
    QFile f(top.filePath(relative));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return found;
    QTextStream in(&f);
    const QString folder = QFileInfo(relative).path();
    while (!in.atEnd()) {
        const auto m = include.match(in.readLine());
        if (!m.hasMatch()) continue;
        const QString name = m.captured(1);
        const QString beside = QDir::cleanPath(folder + u'/' + name);
        if (!beside.startsWith(QLatin1String("../")) && QFileInfo::exists(top.filePath(beside)))
            found << beside;
        else if (QFileInfo::exists(top.filePath(QDir::cleanPath(name))))
            found << QDir::cleanPath(name);
    }
    return found;
}

// "file -> header -> ... -> kept-out header" for every file of the folders
// of each rule that reaches the header the rule keeps out, along a shortest
// way.
QStringList reachingKeptOut(const QString& root, const Table& rules) {
    const QDir top(root);
    QHash<QString, QStringList> includes;  // file -> the files it includes, read once
    auto includesOf = [&](const QString& file) -> const QStringList& {
        auto it = includes.find(file);
        if (it == includes.end()) it = includes.insert(file, includedFiles(top, file));
        return *it;
    };
    QStringList found;
    for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule) {
        const QString& header = rule.key();
        for (const QString& folder : rule.value()) {
            QDirIterator files(top.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString start = top.relativeFilePath(files.next());
                QHash<QString, QString> from{{start, QString()}};
                QStringList queue{start};
                bool reached = false;
                for (qsizetype i = 0; i < queue.size() && !reached; ++i) {
                    for (const QString& n : includesOf(queue[i])) {
                        if (from.contains(n)) continue;
                        from.insert(n, queue[i]);
                        if (n == header) {
                            reached = true;
                            break;
                        }
                        queue << n;
                    }
                }
                if (!reached) continue;
                QStringList way;
                for (QString at = header; !at.isEmpty(); at = from.value(at)) way.prepend(at);
                found << way.join(QStringLiteral(" -> "));
            }
        }
    }
    found.sort();
    return found;
}

} // namespace

TEST(IncludeOrder, FixtureTreeNamesEachWrongInclude) {
    const QString root = QStringLiteral(VX_FIXTURE_DIR);
    Table table = readTable(root + QStringLiteral("/layers.txt"));
    takeAcyclic(table);
    takeKeepOut(table);
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(violations(root, table),
              (QStringList{QStringLiteral("core/a2.h:2: #include \"geometry/b.h\""),
                           QStringLiteral("geometry/b.h:3: #  include \"drive/c.h\"")}));
}

TEST(IncludeOrder, FixtureTreeNamesEachLoopOfTheFoldersNamed) {
    // drive/d.cpp includes e.h, drive/e.cpp includes d.h: a loop through
    // their sources; geometry/f.h and g.h include each other, but geometry
    // is not named acyclic.
    const QString root = QStringLiteral(VX_FIXTURE_DIR);
    Table table = readTable(root + QStringLiteral("/layers.txt"));
    const QSet<QString> acyclic = takeAcyclic(table);
    EXPECT_EQ(acyclic, (QSet<QString>{QStringLiteral("core"), QStringLiteral("drive")}));
    EXPECT_EQ(loops(root, acyclic), QStringList{QStringLiteral("drive/d -> drive/e -> drive/d")});
    EXPECT_EQ(loops(root, {QStringLiteral("geometry")}),
              QStringList{QStringLiteral("geometry/f -> geometry/g -> geometry/f")});
}

TEST(IncludeOrder, FixtureTreeNamesEachFileThatReachesAKeptOutHeader) {
    // drive/k.cpp includes core/w.h itself, geometry/h.cpp through core/x.h;
    // core/x.h may (core is not named), and drive/e.h only names it in a
    // comment.
    const QString root = QStringLiteral(VX_FIXTURE_DIR);
    Table table = readTable(root + QStringLiteral("/layers.txt"));
    takeAcyclic(table);
    const Table rules = takeKeepOut(table);
    EXPECT_EQ(rules, (Table{{QStringLiteral("core/w.h"), {QStringLiteral("geometry"), QStringLiteral("drive")}}}));
    EXPECT_EQ(reachingKeptOut(root, rules),
              (QStringList{QStringLiteral("drive/k.cpp -> core/w.h"),
                           QStringLiteral("geometry/h.cpp -> core/x.h -> core/w.h")}));
}

TEST(IncludeOrder, SourceTreeFollowsTheLibraryOrder) {
    const QString root = QStringLiteral(VX_SOURCE_DIR);
    Table table = readTable(root + QStringLiteral("/cmake/layers.txt"));
    const QSet<QString> acyclic = takeAcyclic(table);
    const Table keptOut = takeKeepOut(table);
    for (const char* folder : {"platform", "helperlib", "controls", "core", "geometry", "drive", "view3d", "tools", "app", "ui"})
        EXPECT_TRUE(table.contains(QString::fromLatin1(folder))) << folder << " is missing from cmake/layers.txt";
    const QStringList wrong = violations(root, table);
    EXPECT_TRUE(wrong.isEmpty()) << "includes against the library order:\n" << wrong.join(u'\n').toStdString();
    for (const char* folder : {"platform", "core", "geometry", "drive", "view3d", "tools", "app", "ui"})
        EXPECT_TRUE(acyclic.contains(QString::fromLatin1(folder))) << folder << " is missing from the line acyclic:";
    const QStringList round = loops(root, acyclic);
    EXPECT_TRUE(round.isEmpty()) << "includes that come back to their file:\n" << round.join(u'\n').toStdString();
    // The kernel never looks up a form's field nor opens a dialog.
    const QSet<QString> kernel{QStringLiteral("geometry"), QStringLiteral("drive"), QStringLiteral("tools"),
                               QStringLiteral("view3d")};
    for (const char* header : {"core/formmodel.h", "platform/dialogs.h"})
        EXPECT_TRUE(keptOut.value(QString::fromLatin1(header)).contains(kernel)) << header << " is not kept out of the kernel";
    const QStringList reaching = reachingKeptOut(root, keptOut);
    EXPECT_TRUE(reaching.isEmpty()) << "files that reach a header kept out of their folder:\n"
                                    << reaching.join(u'\n').toStdString();
}
