#include "progfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vx::folder {

namespace {
QString g_forced;
QString g_current;
QString g_cached;

bool writableDir(const QString& dir) {
    QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

void copyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists()) return;
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + fi.fileName();
        if (fi.isDir()) copyTree(fi.filePath(), target);
        else if (!QFile::exists(target)) QFile::copy(fi.filePath(), target);
    }
}
} // namespace

QString executable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object: /proc/self/exe.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString program() {
    if (!g_forced.isEmpty()) return g_forced;
    const QByteArray env = qgetenv("VORLIX_HOME");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    if (!g_cached.isEmpty()) return g_cached;
    const QString exe = executable();
    if (writableDir(exe)) {
        g_cached = exe;
        return g_cached;
    }
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString user = data + QStringLiteral("/vorlix");
    QDir().mkpath(user);
    // First start: the installed language files and default settings.
    copyTree(exe + QStringLiteral("/Lang"), user + QStringLiteral("/Lang"));
    const QString ini = findNoCase(exe, QStringLiteral("VORLIX.INI"));
    if (QFile::exists(ini) && !QFile::exists(user + QStringLiteral("/VORLIX.INI")))
        QFile::copy(ini, user + QStringLiteral("/VORLIX.INI"));
    g_cached = user;
    return g_cached;
}

void setProgram(const QString& dir) {
    g_forced = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
    g_cached.clear();
}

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
void setCurrent(const QString& dir) { g_current = dir; }

QString fromStored(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return QDir::toNativeSeparators(p);
}

QString resolve(const QString& name) {
    const QString p = fromStored(name);
    if (p.isEmpty()) return p;
    if (QFileInfo(p).isAbsolute()) return p;
    return QDir(current()).filePath(p);
}

} // namespace vx::folder
