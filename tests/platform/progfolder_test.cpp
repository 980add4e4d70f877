#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text);
}

// A prefix with bin/ and the data of an installed program, and an empty
// per-user data folder named by XDG_DATA_HOME.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        bin = tmp.filePath(QStringLiteral("usr/bin"));
        share = tmp.filePath(QStringLiteral("usr/share/vorlix"));
        user = tmp.filePath(QStringLiteral("home/.local/share/vorlix"));
        QDir().mkpath(bin);
        oldXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("home/.local/share")).toLocal8Bit());
    }
    void TearDown() override {
        if (oldXdg.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldXdg);
    }
    void install() {
        write(share + "/VORLIX.INI", "[General]\r\nLangue=FRANCAIS\r\n");
        write(share + "/Lang/FRANCAIS.LNG", "[Main]\r\n1=Fichier\r\n");
        write(share + "/Lang/ANGLAIS.LNG", "[Main]\r\n1=File\r\n");
        write(share + "/VORLIX.html", "<html></html>");
        write(share + "/TUBE.FUS", "TUBE\r\n");
    }

    QTemporaryDir tmp;
    QString bin, share, user;
    QByteArray oldXdg;
};

TEST_F(ProgramFolder, InstalledProgramFillsTheUserFolderOnceAndKeepsTheUsersFiles) {
    install();
    // bin/ is writable here, as it is for root: still not the program folder.
    ASSERT_TRUE(QFileInfo(bin).isWritable());
    EXPECT_EQ(vx::folder::installedData(bin), QDir::cleanPath(share));
    EXPECT_EQ(vx::folder::chosen(bin), QDir::cleanPath(user));
    for (const char* name : {"VORLIX.INI", "Lang/FRANCAIS.LNG", "Lang/ANGLAIS.LNG", "VORLIX.html", "TUBE.FUS"})
        EXPECT_EQ(readAll(user + '/' + name), readAll(share + '/' + name)) << name;
    EXPECT_FALSE(QFile::exists(bin + "/VORLIX.INI"));

    // The user changes the settings and a language file and removes a sample;
    // a newer installation brings other defaults and a new language.
    write(user + "/VORLIX.INI", "[General]\r\nLangue=ANGLAIS\r\n");
    write(user + "/Lang/ANGLAIS.LNG", "[Main]\r\n1=My file\r\n");
    QFile::remove(user + "/TUBE.FUS");
    write(share + "/VORLIX.INI", "[General]\r\nLangue=ESPAGNOL\r\n");
    write(share + "/Lang/ESPAGNOL.LNG", "[Main]\r\n1=Archivo\r\n");

    EXPECT_EQ(vx::folder::chosen(bin), QDir::cleanPath(user));
    EXPECT_EQ(readAll(user + "/VORLIX.INI"), "[General]\r\nLangue=ANGLAIS\r\n");
    EXPECT_EQ(readAll(user + "/Lang/ANGLAIS.LNG"), "[Main]\r\n1=My file\r\n");
    EXPECT_EQ(readAll(user + "/Lang/ESPAGNOL.LNG"), "[Main]\r\n1=Archivo\r\n");
    EXPECT_EQ(readAll(user + "/TUBE.FUS"), "TUBE\r\n");
}

TEST_F(ProgramFolder, UserFilesInAnotherCaseAreKeptAndCopiesOfReadOnlyDefaultsAreWritable) {
    install();
    QFile::setPermissions(share + "/VORLIX.INI", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    write(user + "/lang/francais.lng", "[Main]\r\n1=Mon fichier\r\n");

    EXPECT_EQ(vx::folder::chosen(bin), QDir::cleanPath(user));
    EXPECT_TRUE(QFileInfo(user + "/VORLIX.INI").permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(user + "/lang/francais.lng"), "[Main]\r\n1=Mon fichier\r\n");
    EXPECT_FALSE(QFile::exists(user + "/lang/FRANCAIS.LNG"));
    EXPECT_FALSE(QFile::exists(user + "/Lang/FRANCAIS.LNG"));
}

TEST_F(ProgramFolder, BuildOrPortableCopy) {
    // No installed data beside it: a writable folder is its own program folder.
    write(bin + "/VORLIX.INI", "[General]\r\n");
    write(bin + "/Lang/FRANCAIS.LNG", "[Main]\r\n");
    EXPECT_EQ(vx::folder::installedData(bin), QString());
    EXPECT_EQ(vx::folder::chosen(bin), bin);
    EXPECT_FALSE(QFileInfo::exists(user));
    // A share/vorlix without Lang/ is not an installation.
    write(share + "/VORLIX.INI", "[General]\r\n");
    EXPECT_EQ(vx::folder::chosen(bin), bin);

    // Read-only (root may write anywhere): the user folder gets its Lang/ and
    // VORLIX.INI, and nothing else of the program's folder.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder is writable for root";
    write(bin + "/libVX_DLL.so", "ELF");
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(vx::folder::chosen(bin), QDir::cleanPath(user));
    QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(user + "/VORLIX.INI"), "[General]\r\n");
    EXPECT_EQ(readAll(user + "/Lang/FRANCAIS.LNG"), "[Main]\r\n");
    EXPECT_FALSE(QFile::exists(user + "/libVX_DLL.so"));
}

} // namespace
