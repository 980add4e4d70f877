#include "platform/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& p) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

void writeBytes(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Runs `body` in a child process whose files may not grow beyond `limit`
// bytes (a full disk, as far as the writer can tell); SIGXFSZ is ignored so
// that the write fails with EFBIG instead of ending the process. Returns the
// child's exit code.
template <typename F>
int withFileSizeLimit(rlim_t limit, F&& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

QStringList leftovers(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(TextFile, SplitsEveryLineEnd) {
    EXPECT_EQ(vx::textfile::splitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(vx::textfile::splitLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(vx::textfile::splitLines(QString()).isEmpty());
}

TEST(TextFile, AtomicWriteKeepsOldFileOnFailure) {
    QTemporaryDir dir;
    const QString p = dir.filePath("x.txt");
    ASSERT_TRUE(vx::textfile::writeAtomic(p, QStringLiteral("first")));
    EXPECT_EQ(*vx::textfile::read(p), QStringLiteral("first"));
    QString reason;
    EXPECT_FALSE(vx::textfile::writeAtomic(dir.filePath("no/such/dir/x.txt"), QStringLiteral("x"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(*vx::textfile::read(p), QStringLiteral("first"));
    EXPECT_EQ(leftovers(dir), QStringList{"x.txt"});
}

// A disk that fills up during the save: the old file stays byte for byte,
// no temporary file is left, and the failure comes back with the system's
// reason. A small file that fits is still saved under the same limit.
TEST(TextFile, FullDiskLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString p = dir.filePath("project.cvb");
    const QByteArray old = "[Aile]\r\nCorde Emplanture=200\r\n";
    writeBytes(p, old);
    const QByteArray big(64 * 1024, 'x');

    const int code = withFileSizeLimit(4096, [&] {
        QString reason;
        if (vx::textfile::writeAtomicBytes(p, big, &reason)) return 1;
        if (reason != qt_error_string(EFBIG)) return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(p), old);
    EXPECT_EQ(leftovers(dir), QStringList{"project.cvb"});

    EXPECT_EQ(withFileSizeLimit(4096, [&] { return vx::textfile::writeAtomicBytes(p, "small", nullptr) ? 0 : 1; }), 0);
    EXPECT_EQ(bytesOf(p), QByteArray("small"));
}

TEST(TextFile, SeveralFilesAreReplacedTogetherOrNotAtAll) {
    QTemporaryDir dir;
    const QString a = dir.filePath("ROOTe.dat"), b = dir.filePath("ROOTs.dat");
    writeBytes(a, "old a");
    writeBytes(b, "old b");
    // The second file does not fit: neither is replaced.
    const int code = withFileSizeLimit(4096, [&] {
        QString failed;
        const bool ok = vx::textfile::writeAtomicAll({{a, "new a"}, {b, QByteArray(64 * 1024, 'y')}}, &failed);
        return ok ? 1 : failed == b ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(a), QByteArray("old a"));
    EXPECT_EQ(bytesOf(b), QByteArray("old b"));
    EXPECT_EQ(leftovers(dir).size(), 2);

    ASSERT_TRUE(vx::textfile::writeAtomicAll({{a, "new a"}, {b, "new b"}}));
    EXPECT_EQ(bytesOf(a), QByteArray("new a"));
    EXPECT_EQ(bytesOf(b), QByteArray("new b"));
}

TEST(TextFile, ReplacedFileKeepsItsPermissionsAndALinkItsTarget) {
    QTemporaryDir dir;
    const QString p = dir.filePath("VORLIX.INI");
    writeBytes(p, "a");
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(vx::textfile::writeAtomicBytes(p, "b"));
    EXPECT_EQ(QFile::permissions(p), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);

    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(p, link));
    ASSERT_TRUE(vx::textfile::writeAtomicBytes(link, "c"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(p), QByteArray("c"));
}

TEST(TextFile, ReadFailureGivesTheReason) {
    QString reason;
    EXPECT_FALSE(vx::textfile::readLines(QStringLiteral("/nonexistent-folder/a.cut"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(vx::textfile::readFailureText(QStringLiteral("/x/a.cut"), reason).contains(QStringLiteral("/x/a.cut")));
}

TEST(TextFile, Utf8BomDropped) {
    EXPECT_EQ(vx::textfile::decode(QByteArray("\xEF\xBB\xBFok")), QStringLiteral("ok"));
}

TEST(TextFile, Windows1252BothWays) {
    const QString text = QString::fromUtf8("Découpe € œ");
    const auto bytes = vx::textfile::encodeWindows1252(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray("D\xE9" "coupe \x80 \x9C"));
    EXPECT_EQ(vx::textfile::decodeWindows1252(*bytes), text);
    EXPECT_FALSE(vx::textfile::encodeWindows1252(QString::fromUtf8("α")));
}

// A save killed half-way leaves its hidden temporary file: the next save of
// the same file removes the program's own leftovers of that file, and only
// those (another file's, or a name of another pattern, stay).
TEST(TextFile, ASaveRemovesTheStaleTemporariesOfItsFile) {
    QTemporaryDir dir;
    const QString p = dir.filePath("wing.cvb");
    writeBytes(p, "old");
    const QStringList stale = {".wing.cvb.1a2b3c4d.tmp", ".wing.cvb.0.tmp"};
    const QStringList kept = {".other.cvb.1a2b3c4d.tmp", ".wing.cvb.notes.tmp", ".wing.cvb.1A2B.tmp", "wing.cvb.1a2b.tmp"};
    for (const QString& n : stale + kept) writeBytes(dir.filePath(n), "x");
    ASSERT_TRUE(vx::textfile::writeAtomic(p, QStringLiteral("new")));
    EXPECT_EQ(bytesOf(p), QByteArray("new"));
    QStringList expected = kept;
    expected << "wing.cvb";
    expected.sort();
    QStringList left = leftovers(dir);
    left.sort();
    EXPECT_EQ(left, expected);
}

// The words of a failure come from the layer that knows the language; left
// empty, the built-in words stand.
TEST(TextFile, FailureWordsAreGivenFromAbove) {
    using vx::textfile::Failure;
    vx::textfile::setFailureWording([](Failure f) { return f == Failure::Write ? QStringLiteral("Cannot save:") : QString(); });
    EXPECT_EQ(vx::textfile::writeFailureText(QStringLiteral("/a/b.cvb"), QStringLiteral("Disk full")),
              QStringLiteral("Cannot save:\n/a/b.cvb\nDisk full"));
    EXPECT_EQ(vx::textfile::readFailureText(QStringLiteral("/a/b.cvb"), QString()), QStringLiteral("Lecture impossible :\n/a/b.cvb"));
    vx::textfile::setFailureWording({});
    EXPECT_EQ(vx::textfile::writeFailureText(QStringLiteral("/a/b.cvb"), QString()),
              QStringLiteral("Enregistrement impossible :\n/a/b.cvb"));
}

namespace {

void makeOld(const QString& p) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
}

// At start the program removes what killed saves left in a folder: the
// temporaries of our own pattern, of any file or of one file, once they
// are older than a given age (a newer one may be another copy's save).
TEST(TextFile, StaleTemporariesOfAFolderAreRemoved) {
    QTemporaryDir dir;
    const QStringList old = {".VORLIX.INI.1a2b3c4d.tmp", ".MATERIAUX.RES.ff.tmp", ".wing.cvb.0.tmp"};
    const QStringList kept = {".other.1A2B.tmp", "VORLIX.INI.1a2b.tmp", ".VORLIX.INI.tmp", ".notes.odt.xyz.tmp"};
    for (const QString& n : old + kept) {
        writeBytes(dir.filePath(n), "x");
        makeOld(dir.filePath(n));
    }
    writeBytes(dir.filePath(".VORLIX.INI.99.tmp"), "x");   // being written now

    vx::textfile::removeStaleTemporaries(dir.path(), QStringLiteral("wing.cvb"), 60);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".wing.cvb.0.tmp")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(".MATERIAUX.RES.ff.tmp")));

    vx::textfile::removeStaleTemporaries(dir.path(), QString(), 60);
    QStringList expected = kept;
    expected << ".VORLIX.INI.99.tmp";
    expected.sort();
    QStringList left = leftovers(dir);
    left.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
