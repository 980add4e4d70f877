/*
 * Decides which folder the program keeps its files in and finds names inside it. program() takes a
 * forced folder first, then VORLIX_HOME, then the cached result of chosen(), which stays beside
 * the executable when it can and otherwise fills a folder of the user with what is lacking there.
 * Names go through findNoCase(), so a file is found whatever the case of its name, while resolve()
 * starts from current(), which falls back to program().
 */
#include "progfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::folder {

namespace {
QString g_forced;
QString g_current;
QString g_cached;

bool writableDir(const QString& dir) {
    QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

// A copy the user can change, even of a read-only installed file; a file of
// that name in any case is kept as it is.
void copyFile(const QString& from, const QString& to) {
    const QFileInfo target(to);
    if (QFileInfo::exists(findNoCase(target.path(), target.fileName())) || !QFile::copy(from, to)) return;
    // The copy takes over the permissions of its source, so one made from a read-only file could
    // not be edited without this.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Copies what `to` lacks of the tree `from`; files already there, in any
// case of their names, are kept.
void copyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists()) return;
    // Comes after the test above, so a missing source leaves no empty folder behind.
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Gives the spelling already in use: if `to` holds "lang", the contents of "Lang" are
        // merged into it rather than put beside it.
        const QString target = findNoCase(to, fi.fileName());
        if (fi.isDir()) copyTree(fi.filePath(), target);
        else copyFile(fi.filePath(), target);
    }
}

QString userFolder() {
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/vorlix"));
}

// Where the installed data and libraries sit from the installed bin folder.
#ifndef VX_DATA_FROM_BIN
#define VX_DATA_FROM_BIN "../share/vorlix"
#endif
#ifndef VX_LIBS_FROM_BIN
#define VX_LIBS_FROM_BIN "../lib/vorlix"
#endif
} // namespace

QString executable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object: /proc/self/exe.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString installedData(const QString& exeDir) {
    // From /usr/bin the default gives /usr/share/vorlix.
    const QString data = QDir::cleanPath(exeDir + u'/' + QStringLiteral(VX_DATA_FROM_BIN));
    // The Lang folder is the mark of an installed layout. Callers take an empty result to mean
    // that the program runs from a folder of its own.
    return QFileInfo(data + QStringLiteral("/Lang")).isDir() ? data : QString();
}

QString libraries() {
    const QString exe = executable();
    if (installedData(exe).isEmpty()) return exe;
    return QDir::cleanPath(exe + u'/' + QStringLiteral(VX_LIBS_FROM_BIN));
}

// Files already in the user's folder are kept, so running this at each start preserves the user's
// changes and adds only what is new.
QString chosen(const QString& exeDir) {
    const QString data = installedData(exeDir);
    if (data.isEmpty() && writableDir(exeDir)) return exeDir;
    const QString user = userFolder();
    QDir().mkpath(user);
    if (!data.isEmpty()) {
        copyTree(data, user);
    } else {
        // The folder also holds the executable here, so only the language files and the settings
        // are taken, not the whole tree.
        copyTree(exeDir + QStringLiteral("/Lang"), user + QStringLiteral("/Lang"));
        const QString ini = findNoCase(exeDir, QStringLiteral("VORLIX.INI"));
        // findNoCase() returns a path even when nothing matches, hence the test.
        if (QFile::exists(ini)) copyFile(ini, user + QStringLiteral("/VORLIX.INI"));
    }
    return user;
}

QString program() {
    if (!g_forced.isEmpty()) return g_forced;
    const QByteArray env = qgetenv("VORLIX_HOME");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    // Cached because chosen() may create folders and copy files, which should not happen at each
    // lookup.
    if (g_cached.isEmpty()) g_cached = chosen(executable());
    return g_cached;
}

void setProgram(const QString& dir) {
    g_forced = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    // With an empty `dir` the next program() works the folder out afresh.
    g_cached.clear();
}

// An exact match wins, then the first entry that differs only in case. With neither, the exact
// path comes back, so that the caller can create the file. The case is ignored in the last part
// only, so `name` should hold no folder.
QString findNoCase(const QString& dir, const QString& name) {
    const QString exact = QDir(dir).filePath(name);
    if (QFileInfo::exists(exact)) return exact;
    QDir d(dir);
    for (const QString& entry : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(entry);
    return exact;
}

QString inProgram(const QString& name) { return findNoCase(program(), name); }

QString langFolder() { return inProgram(QStringLiteral("Lang")); }

QString current() { return g_current.isEmpty() ? program() : g_current; }
// An empty `dir` makes current() follow program() again.
void setCurrent(const QString& dir) { g_current = dir; }

// Stored paths may use backslashes: "Lang\a.txt" becomes "Lang/a.txt".
QString fromStored(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return QDir::toNativeSeparators(p);
}

QString resolve(const QString& name) {
    const QString p = fromStored(name);
    // Joined to the folder, an empty name would give the folder itself.
    if (p.isEmpty()) return p;
    if (QFileInfo(p).isAbsolute()) return p;
    return QDir(current()).filePath(p);
}

} // namespace vx::folder
